// The window programs on a desktop, under a virtual X server with a small window manager
// (openbox): the pointer counts only while the window has the focus, closing the window in the
// player asks about letters not saved, the start without a display, the display lost at any
// moment, a maximised window filled with even glyph rows, a paste through the clipboard, and the
// monochrome palettes.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "test_support/file_contents.h"
#include "test_support/temp_dir.h"
#include "window/x_close.h"
#include "window/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kPlayer = std::string(GLYPHO_BIN_DIR) + "/xglyphoplay";
const std::string kEditor = std::string(GLYPHO_BIN_DIR) + "/xglypho";
using Env = std::vector<std::pair<std::string, std::string>>;
// Under the sanitizers: the libraries' own leaks left out, and not listed on standard error.
constexpr const char* kLeakOptions =
    "suppressions=" GLYPHO_SOURCE_DIR "/tests/window/third_party_leaks.supp:print_suppressions=0";

// How much longer than on an idle machine a wait may take here: the load per processor, at
// least 1 and at most 5.
double MachineSlowness() {
  double load[1] = {0};
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  if (getloadavg(load, 1) != 1 || processors < 1) return 1;
  return std::clamp(load[0] / double(processors), 1.0, 5.0);
}

int ScaledMs(int ms) {
  return static_cast<int>(ms * MachineSlowness());
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The row of the pick list whose entry is highlighted (yellow on red), 0 for none.
int HighlightedRow(const WindowProgram& program) {
  for (int row = 6; row <= 16; ++row)
    if (program.Cell(40, row).bg == 4) return row;
  return 0;
}

// Runs a shell command, giving its output and its status.
std::string Output(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = WindowTestsCannotRun();
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(MakeSamplePuzzleFile(dir.path().string()));
  }

  // An X server of that size, with openbox when asked (the test is skipped without it).
  void StartServer(bool windowManager, int width = 1024, int height = 768) {
    if (windowManager && std::system("command -v openbox >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "needs openbox (package openbox)";
    server = std::make_unique<XServer>(width, height, windowManager);
    ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
    if (windowManager) {
      ASSERT_TRUE(server->windowManagerRuns())
          << "openbox did not start: " << server->windowManagerLog();
    }
  }

  std::unique_ptr<WindowProgram> Start(const std::string& path, Env env = {},
                                       bool pictureAtScale1 = true) {
    int ignored = 0;
    if (pictureAtScale1) {
      env.emplace_back("GLYPHO_PIXELS", "square");
      env.emplace_back("GLYPHO_SCALE", "1");
    }
    if (std::none_of(env.begin(), env.end(),
                     [](const auto& setting) { return setting.first == "SDL_AUDIODRIVER"; }))
      env.emplace_back("SDL_AUDIODRIVER", "dummy");
    env.emplace_back("LSAN_OPTIONS", kLeakOptions);
    // SDL waits without a bound for the window manager to map a new window; now and then
    // (about once in a hundred starts here) an openbox started a moment before never does. Such
    // a start is ended and made again, once.
    auto program = std::make_unique<WindowProgram>(
        server->display(), path, std::vector<std::string>{"/nl"}, dir.path().string(), env);
    if (server->windowManagerRuns() && !program->WaitForWindow(ScaledMs(5000))) {
      std::printf("no window after 5 s: started again\n");
      program = std::make_unique<WindowProgram>(
          server->display(), path, std::vector<std::string>{"/nl"}, dir.path().string(), env);
    }
    EXPECT_TRUE(program->WaitForWindow(20000))
        << "no window appeared: " << program->ErrorText()
        << Output("ps -o stat=,pcpu= -p " + std::to_string(program->pid()), ignored)
        << (server->Answers() ? "the server answers a client now" : "the server answers no client");
    return program;
  }

  // From the main menu to the list of Glyphograms of SAMPLE.
  void OpenTheList(WindowProgram& program) {
    ASSERT_TRUE(program.WaitForText("F1 Play GLYPHO", 10000)) << program.ScreenText();
    program.Xdotool("key F1");
    ASSERT_TRUE(program.WaitForText("SAMPLE", 5000)) << program.ScreenText();
    program.Xdotool("key Return");
    ASSERT_TRUE(program.WaitForText("and contains 28 Glyphogram(s).", 5000))
        << program.ScreenText();
    program.Xdotool("key space");
    ASSERT_TRUE(program.WaitForText("Choose a Glyphogram", 5000)) << program.ScreenText();
  }

  // On to the board of the first Glyphogram.
  void OpenTheBoard(WindowProgram& program) {
    OpenTheList(program);
    program.Xdotool("key Return");
    ASSERT_TRUE(program.WaitForText("F9-Save", 5000)) << program.ScreenText();
  }

  ScopedTempDir dir;
  std::unique_ptr<XServer> server;
};

// The window that has the keyboard focus now.
unsigned long FocusedWindow() {
  int status = 0;
  return std::strtoul(Output("xdotool getwindowfocus 2>/dev/null", status).c_str(), nullptr, 10);
}

TEST_F(DesktopTest, ThePointerMovesNothingWhileAnotherWindowHasTheFocus) {
  StartServer(true);
  if (IsSkipped() || HasFatalFailure()) return;
  auto program = Start(kPlayer);
  OpenTheList(*program);
  ASSERT_EQ(HighlightedRow(*program), 6);

  // Another program's window takes the focus; the pointer then crosses ours, up and down.
  OtherWindow other(server->display(), 760, 20, 200, 200);
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (FocusedWindow() == program->window() && Clock::now() < deadline) SleepMs(50);
  ASSERT_NE(FocusedWindow(), program->window()) << "the other window did not take the focus";
  program->Xdotool("mousemove --window " + std::to_string(program->window()) + " 360 100");
  for (int i = 0; i < 10; ++i) program->Xdotool("mousemove_relative -- 0 20");
  for (int i = 0; i < 10; ++i) program->Xdotool("mousemove_relative -- 0 -20");
  program->Xdotool("click 4");  // the wheel
  SleepMs(ScaledMs(500));
  ASSERT_TRUE(program->Screenshot());
  EXPECT_EQ(HighlightedRow(*program), 6) << program->ScreenText();

  // A click on the window gives it the focus back, and is no Enter for the list.
  program->Xdotool("mousemove --window " + std::to_string(program->window()) + " 360 200 click 1");
  deadline = Clock::now() + std::chrono::seconds(5);
  while (FocusedWindow() != program->window() && Clock::now() < deadline) SleepMs(50);
  ASSERT_EQ(FocusedWindow(), program->window());
  SleepMs(ScaledMs(500));
  ASSERT_TRUE(program->Screenshot());
  EXPECT_NE(program->ScreenText().find("Choose a Glyphogram"), std::string::npos)
      << program->ScreenText();
  EXPECT_EQ(HighlightedRow(*program), 6) << program->ScreenText();

  // With the focus, the motion counts again: two rows' worth is one move down.
  program->Xdotool("mousemove_relative -- 0 16");
  deadline = Clock::now() + std::chrono::seconds(5);
  while (HighlightedRow(*program) != 7 && Clock::now() < deadline) program->Screenshot();
  EXPECT_EQ(HighlightedRow(*program), 7) << program->ScreenText();
}

// Closing the window while the player shows letters not saved asks first: F9 saves and ends,
// Esc ends without saving, another key goes back to the board (and a second close with Esc
// ends). With nothing unsaved the close ends at once. Every end is status 0.
TEST_F(DesktopTest, ClosingThePlayerAsksAboutLettersNotSaved) {
  const std::string kQuestion = "The position is not saved.";
  enum class Answer { Save, Leave, Stay, NothingUnsaved };
  for (Answer answer : {Answer::Save, Answer::Leave, Answer::Stay, Answer::NothingUnsaved}) {
    SCOPED_TRACE(int(answer));
    StartServer(true);
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string original = ReadText(dir.path() / "SAMPLE.glp");
    auto program = Start(kPlayer);
    OpenTheBoard(*program);
    if (answer != Answer::NothingUnsaved) {
      const std::string letter(1, "tao"[int(answer)]);
      auto Es = [&] {
        const std::string text = program->ScreenText();
        return std::count(text.begin(), text.end(), std::toupper(letter[0]));
      };
      ASSERT_TRUE(program->Screenshot());
      const auto before = Es();
      program->Xdotool("key " + letter);
      auto deadline = Clock::now() + std::chrono::seconds(5);
      while (Clock::now() < deadline && program->Screenshot() && Es() <= before) SleepMs(50);
      ASSERT_GT(Es(), before) << program->ScreenText();
    }
    program->SendClose();
    int status = 0;
    if (answer == Answer::NothingUnsaved) {
      ASSERT_TRUE(program->WaitForExit(ScaledMs(5000), status));
    } else {
      ASSERT_TRUE(program->WaitForText(kQuestion, 5000)) << program->ScreenText();
      EXPECT_NE(program->ScreenText().find("F9 saves and quits, Esc quits, other keys stay."),
                std::string::npos);
      EXPECT_EQ(program->Cell(10, 6).fg, 14);  // yellow on red
      EXPECT_EQ(program->Cell(10, 6).bg, 4);
      if (answer == Answer::Stay) {
        program->Xdotool("key Down");
        ASSERT_TRUE(program->WaitForTextGone(kQuestion, 5000)) << program->ScreenText();
        EXPECT_NE(program->ScreenText().find("F9-Save"), std::string::npos);
        SleepMs(ScaledMs(300));
        EXPECT_EQ(program->WaitForExit(0, status), false) << "ended though told to stay";
        program->SendClose();
        ASSERT_TRUE(program->WaitForText(kQuestion, 5000)) << program->ScreenText();
      }
      program->Xdotool(answer == Answer::Save ? "key F9" : "key Escape");
      ASSERT_TRUE(program->WaitForExit(ScaledMs(5000), status)) << program->ScreenText();
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string after = ReadText(dir.path() / "SAMPLE.glp");
    if (answer == Answer::Save) {
      EXPECT_NE(after, original) << "F9 did not save";
      EXPECT_EQ(after.size(), original.size());
    } else {
      EXPECT_EQ(after, original);
    }
    server.reset();
  }
}

TEST_F(DesktopTest, WithoutAReachableDisplayTheProgramSaysSoAndEndsAtOnce) {
  // A display number that was free a moment ago: its server has ended.
  std::string gone;
  {
    XServer ended;
    gone = ended.display();
  }
  ASSERT_FALSE(gone.empty());
  struct Case {
    const char* what;
    std::string environment;
    std::string says;
  };
  const Case cases[] = {
      {"no DISPLAY", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
       "no display to open the window on (DISPLAY is not set)"},
      {"a display that does not answer",
       "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + gone,
       "cannot reach the display " + gone},
      {"a video driver that shows no window",
       "env -u WAYLAND_DISPLAY DISPLAY=" + gone + " SDL_VIDEODRIVER=offscreen",
       "the video driver offscreen shows no window (SDL_VIDEODRIVER)"},
  };
  for (const Case& c : cases) {
    auto started = Clock::now();
    int status = 0;
    std::string out = Output(
        c.environment + " LSAN_OPTIONS=" + kLeakOptions + " " + kEditor + " /nl 2>&1", status);
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.what << ": " << status;
    EXPECT_EQ(out, "xglypho: " + c.says + "\n") << c.what;
    EXPECT_LT(seconds, 2.0 * MachineSlowness()) << c.what;
  }
}

// The X server killed at moments all through a run of the player: each time the program ends
// within a second, dying of a hangup, and the puzzle file is as it was.
TEST_F(DesktopTest, LosingTheDisplayEndsTheProgramWithinASecond) {
  const std::string original = ReadText(dir.path() / "SAMPLE.glp");
  const char* steps[] = {"", "key F1", "key --delay 20 F1 Return",
                         "key --delay 20 F1 Return space"};
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    StartServer(run % 4 == 1);
    if (IsSkipped() || HasFatalFailure()) return;
    auto program = Start(kPlayer);
    ASSERT_TRUE(program->WaitForText("F1 Play GLYPHO", 10000)) << program->ScreenText();
    if (*steps[run % 4] != '\0') program->Xdotool(steps[run % 4]);
    SleepMs(run * 15);
    const auto killed = Clock::now();
    server.reset();
    int status = 0;
    ASSERT_TRUE(program->WaitForExit(ScaledMs(1000), status)) << "still running after 1 s";
    const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_LT(seconds, 1.0 * MachineSlowness());
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
    EXPECT_EQ(ReadText(dir.path() / "SAMPLE.glp"), original);
  }
}

// The light of the two strokes of a double horizontal line (═) in a column of the window,
// found as the two bright runs down it.
std::vector<double> StrokeLight(const WindowShot& shot, int x, int yFrom, int yTo) {
  std::vector<double> strokes;
  bool inStroke = false;
  for (int y = yFrom; y < yTo; ++y) {
    uint32_t pixel = shot.Pixel(x, y);
    double light = (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
    if (light > 30) {
      if (!inStroke) strokes.push_back(0);
      strokes.back() += light;
    }
    inStroke = light > 30;
  }
  return strokes;
}

// Maximised on a 1920 x 1080 desktop, the 4:3 picture fills the window's height, and the two
// strokes of the main menu's double frame carry the same light at every column tried.
TEST_F(DesktopTest, AMaximisedWindowShowsTheScreenLargeWithEvenGlyphRows) {
  StartServer(true, 1920, 1080);
  if (IsSkipped() || HasFatalFailure()) return;
  auto program = Start(kEditor, {}, false);
  MaximiseWindow(server->display(), program->window());
  WindowShot shot;
  int width = 0, height = 0;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  do {
    SleepMs(200);
    WindowSize(server->display(), program->window(), width, height);
  } while (width < 1900 && Clock::now() < deadline);
  ASSERT_GE(width, 1900) << "the window was not maximised";
  // Drawn once the picture stays the same.
  WindowShot last;
  deadline = Clock::now() + std::chrono::seconds(10);
  do {
    last = shot;
    SleepMs(ScaledMs(300));
    ASSERT_TRUE(program->ShootWhole(shot));
  } while ((shot.rgb != last.rgb || shot.width != width) && Clock::now() < deadline);
  // The picture: the columns and rows that are not all black.
  int left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (shot.Pixel(x, y) != 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0);
  std::printf("window %d x %d, picture %d x %d\n", shot.width, shot.height, right - left + 1,
              bottom - top + 1);
  RecordProperty("picture_width", std::to_string(right - left + 1));
  EXPECT_GE(right - left + 1, 1400);
  // Rows 1 to 3 hold the banner's double frame: its top edge (row 1) is two strokes of ═, the
  // first lit pixels of the picture; half a cell's height from there holds both and nothing else.
  const double cellHeight = (right - left + 1) * 0.75 / 25.0;
  for (int column : {5, 20, 40, 60, 75}) {
    int x = left + static_cast<int>((column - 0.5) * (right - left + 1) / 80.0);
    const int yTo = top + static_cast<int>(cellHeight / 2);
    std::vector<double> strokes = StrokeLight(shot, x, top, yTo);
    std::string down;
    for (int y = top; y < yTo; ++y) down += std::to_string(shot.Pixel(x, y) & 0xFF) + " ";
    ASSERT_EQ(strokes.size(), 2u) << "column " << column << ": " << down;
    EXPECT_NEAR(strokes[0] / strokes[1], 1.0, 0.05) << "column " << column;
  }
}

TEST_F(DesktopTest, FiveHundredCharactersPastedFromTheClipboardAllArrive) {
  if (std::system("command -v xclip >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs xclip (package xclip)";
  StartServer(true);
  if (IsSkipped() || HasFatalFailure()) return;
  auto program = Start(kEditor);
  ASSERT_TRUE(program->WaitForText("F4 Quit", 10000)) << program->ScreenText();
  program->Xdotool("key F1");
  ASSERT_TRUE(program->WaitForText("Enter filename :", 5000)) << program->ScreenText();
  program->Xdotool("type paste");
  program->Xdotool("key Return");
  ASSERT_TRUE(program->WaitForText("Author's Name :", 5000)) << program->ScreenText();
  program->Xdotool("type Tester");
  program->Xdotool("key F10");
  ASSERT_TRUE(program->WaitForText("Add", 5000)) << program->ScreenText();
  program->Xdotool("type a");
  ASSERT_TRUE(program->WaitForText("Quotation :", 5000)) << program->ScreenText();

  // Ten lines of 50 letters, each ending in a line end (Enter: the other row). As in the test
  // of keys typed ahead, every row ends with the five letters of each line written on it last.
  std::string text;
  std::string rows[2] = {std::string(50, ' '), std::string(50, ' ')};
  int letter = 0;
  for (int line = 0; line < 10; ++line) {
    std::string part;
    for (int i = 0; i < 50 - 5 * (line / 2); ++i) {
      part += static_cast<char>('a' + letter);
      letter = (letter + 1 + i % 2) % 26;
    }
    rows[line % 2].replace(0, part.size(), part);
    text += part + "\n";
  }
  const std::filesystem::path file = dir.path() / "clip.txt";
  {
    std::ofstream out(file);
    out << text;
  }
  ASSERT_EQ(
      std::system(("xclip -selection clipboard -i " + file.string() + " >/dev/null 2>&1").c_str()),
      0);
  program->Xdotool("key shift+ctrl+v");
  bool arrived = false;
  auto deadline = Clock::now() + std::chrono::seconds(20);
  while (!arrived && Clock::now() < deadline) {
    program->Screenshot();
    arrived = program->RowText(10).substr(18, 50) == rows[0] &&
              program->RowText(12).substr(18, 50) == rows[1];
  }
  EXPECT_TRUE(arrived) << program->ScreenText() << "want\n" << rows[0] << "\n" << rows[1];
  EXPECT_GE(text.size(), 400u);
}

// A monochrome palette (chosen, or by NO_COLOR) draws with black and two intensities of its one
// colour only, and the highlight that red marks on the colour screen is underlined.
TEST_F(DesktopTest, MonochromePalettesUseBlackAndTwoIntensitiesOfOneColour) {
  struct Case {
    const char* what;
    Env env;
    std::set<uint32_t> allowed;
  };
  const Case cases[] = {
      {"mono", {{"GLYPHO_PALETTE", "mono"}}, {0x000000, 0xAAAAAA, 0xFFFFFF}},
      {"NO_COLOR", {{"NO_COLOR", "1"}}, {0x000000, 0xAAAAAA, 0xFFFFFF}},
      {"green", {{"GLYPHO_PALETTE", "green"}}, {0x000000, 0x00A800, 0x00FC00}},
      {"amber", {{"GLYPHO_PALETTE", "amber"}}, {0x000000, 0xA87000, 0xFCA800}},
  };
  StartServer(false);
  if (IsSkipped() || HasFatalFailure()) return;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto program = Start(kPlayer, c.env);
    // The main menu is drawn once the picture holds its three colours and stays the same.
    WindowShot shot, last;
    std::set<uint32_t> colours;
    auto deadline = Clock::now() + std::chrono::seconds(10);
    do {
      last = shot;
      SleepMs(300);
      ASSERT_TRUE(program->ShootWhole(shot));
      colours.clear();
      for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) colours.insert(shot.Pixel(x, y));
    } while ((colours.size() < 3 || shot.rgb != last.rgb) && Clock::now() < deadline);
    for (uint32_t colour : colours) EXPECT_TRUE(c.allowed.count(colour) == 1) << std::hex << colour;
    EXPECT_EQ(colours.size(), 3u);
    program->SendClose();
    int status = 0;
    ASSERT_TRUE(program->WaitForExit(ScaledMs(5000), status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

TEST_F(DesktopTest, BadSettingsAreReportedOnceAndTheSoundCanBeTurnedOff) {
  StartServer(false);
  if (IsSkipped() || HasFatalFailure()) return;
  auto program = Start(kPlayer,
                       {{"GLYPHO_PALETTE", "purple"},
                        {"GLYPHO_SOUND", "loud"},
                        {"GLYPHO_PIXELS", "round"},
                        {"GLYPHO_MOUSE", "maybe"}},
                       false);
  ASSERT_TRUE(program->WaitForWindow(5000));
  SleepMs(ScaledMs(500));
  program->SendClose();
  int status = 0;
  ASSERT_TRUE(program->WaitForExit(ScaledMs(5000), status));
  EXPECT_EQ(program->ErrorText(),
            "xglyphoplay: GLYPHO_PIXELS=round is not one of square, 4:3; ignored\n"
            "xglyphoplay: GLYPHO_PALETTE=purple is not one of vga, mono, green, amber; ignored\n"
            "xglyphoplay: GLYPHO_SOUND=loud is not one of off, on; ignored\n"
            "xglyphoplay: GLYPHO_MOUSE=maybe is not one of off, on; ignored\n");
}

// The error tone where the sound system has no card: what its library would print about that
// stays off the terminal (standard error), and the tone's time passes all the same.
TEST_F(DesktopTest, TheSoundSystemsMessagesStayOffTheTerminal) {
  StartServer(false);
  if (IsSkipped() || HasFatalFailure()) return;
  auto program = Start(kPlayer, {{"SDL_AUDIODRIVER", "alsa"}});
  OpenTheBoard(*program);
  program->Xdotool("key F5");  // practice: a wrong letter sounds the tone
  program->Xdotool("key --delay 300 q x z");
  SleepMs(ScaledMs(1500));
  program->Xdotool("key Escape");
  ASSERT_TRUE(program->WaitForText("Choose a Glyphogram", 5000)) << program->ScreenText();
  program->SendClose();
  int status = 0;
  ASSERT_TRUE(program->WaitForExit(ScaledMs(5000), status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(program->ErrorText(), "");
}

}  // namespace
