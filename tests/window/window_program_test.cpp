// The window player end to end under a virtual X server: the main menu, idle without using the
// processor, a Glyphogram chosen, a letter typed, the mouse moved, F9, and the way out; closing
// the window, like a kill or losing the display, after an add in the editor; the start with a
// font file that is refused; the programs' names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "test_support/file_contents.h"
#include "test_support/temp_dir.h"
#include "window/x_session.h"

namespace {

const std::string kPlayer = std::string(GLYPHO_BIN_DIR) + "/xglyphoplay";

int Count(const std::string& text, char c) {
  int n = 0;
  for (char t : text) n += t == c;
  return n;
}

// The row of the pick list whose entry is highlighted (yellow on red), 0 for none.
int HighlightedRow(const WindowProgram& program) {
  for (int row = 6; row <= 16; ++row) {
    ShotCell cell = program.Cell(40, row);
    if (cell.bg == 4) return row;
  }
  return 0;
}

class WindowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = WindowTestsCannotRun();
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(MakeSamplePuzzleFile(dir.path().string()));
    server = std::make_unique<XServer>();
    ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
  }

  std::unique_ptr<WindowProgram> Start(const std::string& path = kPlayer,
                                       const std::string& printer = "") {
    std::vector<std::pair<std::string, std::string>> env = {
        {"GLYPHO_PIXELS", "square"},
        {"GLYPHO_SCALE", "1"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"LSAN_OPTIONS", "suppressions=" GLYPHO_SOURCE_DIR "/tests/window/third_party_leaks.supp"}};
    if (!printer.empty()) env.emplace_back("GLYPHO_PRINTER", printer);
    auto program = std::make_unique<WindowProgram>(
        server->display(), path, std::vector<std::string>{"/nl"}, dir.path().string(), env);
    EXPECT_TRUE(program->WaitForWindow(20000)) << "no window appeared";
    return program;
  }

  // From the main menu to the board of the second Glyphogram, moving down by the mouse.
  void OpenSecondGlyphogram(WindowProgram& program) {
    ASSERT_TRUE(program.WaitForText("F1 Play GLYPHO", 10000)) << program.ScreenText();
    program.Xdotool("key F1");
    ASSERT_TRUE(program.WaitForText("SAMPLE", 5000)) << program.ScreenText();
    program.Xdotool("key Return");
    ASSERT_TRUE(program.WaitForText("and contains 28 Glyphogram(s).", 5000))
        << program.ScreenText();
    program.Xdotool("key space");
    ASSERT_TRUE(program.WaitForText("Choose a Glyphogram", 5000)) << program.ScreenText();
    EXPECT_EQ(HighlightedRow(program), 6);
    EXPECT_EQ(program.Cell(20, 6).fg, 14);  // yellow on red
    // Two rows' worth of motion (16 pixels) is one move down.
    program.Xdotool("mousemove_relative -- 0 16");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (HighlightedRow(program) != 7 && std::chrono::steady_clock::now() < deadline)
      program.Screenshot();
    EXPECT_EQ(HighlightedRow(program), 7) << program.ScreenText();
    program.Xdotool("key Return");
    ASSERT_TRUE(program.WaitForTextGone("Choose a Glyphogram", 5000)) << program.ScreenText();
  }

  ScopedTempDir dir;
  std::unique_ptr<XServer> server;
};

TEST_F(WindowProgramTest, PlaysAGlyphogramWithKeysAndMouseSavesItAndQuits) {
  std::string original = ReadText(dir.path() / "SAMPLE.glp");
  auto program = Start();
  ASSERT_TRUE(program->WaitForText("F1 Play GLYPHO", 10000)) << program->ScreenText();
  program->SavePng(std::string(GLYPHO_BIN_DIR) + "/window-menu.png");

  // Idle at the main menu: the processor time of all the program's threads over 5 s.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  uint64_t cpuBefore = program->CpuNanoseconds();
  uint64_t wakeupsBefore = program->Wakeups();
  std::this_thread::sleep_for(std::chrono::seconds(5));
  double idleMs = (program->CpuNanoseconds() - cpuBefore) / 1e6;
  uint64_t wakeups = program->Wakeups() - wakeupsBefore;
  RecordProperty("idle_cpu_ms_over_5s", std::to_string(idleMs));
  RecordProperty("idle_wakeups_over_5s", std::to_string(wakeups));
  std::printf("idle at the main menu for 5 s: %.3f ms of processor time, %llu wake-ups\n", idleMs,
              static_cast<unsigned long long>(wakeups));
  EXPECT_LE(idleMs, 5.0);

  OpenSecondGlyphogram(*program);
  ASSERT_TRUE(program->Screenshot());
  std::string before = program->ScreenText();
  program->Xdotool("key e");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Count(program->ScreenText(), 'E') <= Count(before, 'E') &&
         std::chrono::steady_clock::now() < deadline)
    program->Screenshot();
  // The letter shows in the key list and on every board cell of its symbol.
  EXPECT_GE(Count(program->ScreenText(), 'E'), Count(before, 'E') + 2) << program->ScreenText();
  program->SavePng(std::string(GLYPHO_BIN_DIR) + "/window-board.png");

  program->Xdotool("key F9");
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ReadText(dir.path() / "SAMPLE.glp") == original &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string saved = ReadText(dir.path() / "SAMPLE.glp");
  EXPECT_NE(saved, original) << "F9 did not save";
  EXPECT_EQ(saved.size(), original.size());

  program->Xdotool("key Escape");
  ASSERT_TRUE(program->WaitForText("Choose a Glyphogram", 5000)) << program->ScreenText();
  program->Xdotool("key Escape");
  ASSERT_TRUE(program->WaitForText("F1 Play GLYPHO", 5000)) << program->ScreenText();
  program->Xdotool("key F3");
  int status = 0;
  ASSERT_TRUE(program->WaitForExit(10000, status)) << program->ScreenText();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Closing the window, a kill, or losing the display ends the editor through the end of a run
// cut short: after an add, the puzzle file is rebuilt as Quit would rebuild it before the
// program ends, with status 0 for the close, or dies of the kill's own signal, or of a hangup
// for the lost display.
TEST_F(WindowProgramTest, ClosingTheWindowOrLosingTheDisplayAfterAnAddFinishesTheEditorsPair) {
  enum class Ending { Closed, Killed, Lost };
  for (const Ending ending : {Ending::Closed, Ending::Killed, Ending::Lost}) {
    const std::string base = ending == Ending::Closed   ? "CLOSED"
                             : ending == Ending::Killed ? "KILLED"
                                                        : "LOST";
    SCOPED_TRACE(base);
    auto program = Start(std::string(GLYPHO_BIN_DIR) + "/xglypho");
    ASSERT_TRUE(program->WaitForText("F1 Create Glyphograms", 10000)) << program->ScreenText();
    program->Xdotool("key F1");
    ASSERT_TRUE(program->WaitForText("Enter filename :", 5000)) << program->ScreenText();
    program->Xdotool("type " + base);
    program->Xdotool("key Return");
    ASSERT_TRUE(program->WaitForText("Author's Name :", 5000)) << program->ScreenText();
    program->Xdotool("type Tester");
    program->Xdotool("key F10");
    ASSERT_TRUE(program->WaitForText("and contains 0 Glyphogram(s).", 5000))
        << program->ScreenText();
    program->Xdotool("key a");
    ASSERT_TRUE(program->WaitForText("ENTER THE QUOTATION", 5000)) << program->ScreenText();
    program->Xdotool("type 'Look before you leap.'");
    program->Xdotool("key F10");
    ASSERT_TRUE(program->WaitForText("Description :", 5000)) << program->ScreenText();
    program->Xdotool("type Proverb");
    program->Xdotool("key F10");
    ASSERT_TRUE(program->WaitForText("Abandon", 5000)) << program->ScreenText();
    program->Xdotool("key s");
    ASSERT_TRUE(program->WaitForText("and contains 1 Glyphogram(s).", 5000))
        << program->ScreenText();
    ASSERT_FALSE(std::filesystem::exists(dir.path() / (base + ".glp")));

    if (ending == Ending::Lost) {
      server.reset();  // the X server ends
    } else if (ending == Ending::Killed) {
      kill(program->pid(), SIGTERM);
    } else {
      program->SendClose();
    }
    int status = 0;
    ASSERT_TRUE(program->WaitForExit(10000, status));
    if (ending == Ending::Closed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
      const int diesOf = ending == Ending::Killed ? SIGTERM : SIGHUP;
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == diesOf) << status;
    }
    const std::vector<uint8_t> source = ReadBytes(dir.path() / (base + ".gsr"));
    const std::vector<uint8_t> puzzle = ReadBytes(dir.path() / (base + ".glp"));
    ASSERT_EQ(source.size(), 2 * kSourceRecordBytes);
    ASSERT_EQ(puzzle.size(), 2 * kPuzzleRecordBytes);
    EXPECT_TRUE(std::equal(puzzle.begin() + kPuzzleRecordBytes, puzzle.end(),
                           source.begin() + kSourceRecordBytes + kPuzzleFieldsInSource));
  }
}

TEST_F(WindowProgramTest, TheWindowEditorProgramPrintsTheFormAsTheTerminalOneDoes) {
  std::filesystem::path form = dir.path() / "form.prn";
  auto program = Start(std::string(GLYPHO_BIN_DIR) + "/xglypho", "file:" + form.string());
  ASSERT_TRUE(program->WaitForText("F4 Quit", 10000)) << program->ScreenText();
  program->Xdotool("key F3");
  ASSERT_TRUE(program->WaitForText("print the form by typing Y.", 5000)) << program->ScreenText();
  program->Xdotool("key y");
  ASSERT_TRUE(program->WaitForText("F4 Quit", 5000)) << program->ScreenText();
  program->Xdotool("key F4");
  int status = 0;
  ASSERT_TRUE(program->WaitForExit(10000, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The request form: 42 lines, the maker's name on line 30, a form feed on the last.
  std::string printed = ReadText(form);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = printed.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(printed.substr(start, end - start));
  EXPECT_EQ(start, printed.size());
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[29], std::string(22, ' ') + "BRINDLEWOOD");
  EXPECT_EQ(lines[41], "\f");
}

TEST_F(WindowProgramTest, TheCursorBlinksInItsOwnCellAtLittleCost) {
  auto program = Start(std::string(GLYPHO_BIN_DIR) + "/xglypho");
  ASSERT_TRUE(program->WaitForText("F4 Quit", 10000)) << program->ScreenText();
  program->Xdotool("key F1");
  ASSERT_TRUE(program->WaitForText("Enter filename :", 5000)) << program->ScreenText();
  // Screenshots over a second: the underline cursor shows in some and not in others, and
  // nothing else on the screen changes.
  std::vector<std::vector<uint8_t>> shots;
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(program->Screenshot());
    shots.push_back(program->pixels());
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  int left = 720, right = -1, top = 400, bottom = -1;
  for (const auto& shot : shots) {
    for (size_t i = 0; i < shot.size(); ++i) {
      if (shot[i] == shots[0][i]) continue;
      int x = static_cast<int>(i / 3 % 720), y = static_cast<int>(i / 3 / 720);
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "the cursor did not blink";
  EXPECT_EQ(left / 9, right / 9);
  EXPECT_EQ(top / 16, bottom / 16);
  EXPECT_EQ(top % 16, 12);  // the underline: the last four scan lines
  EXPECT_EQ(bottom % 16, 15);

  uint64_t cpuBefore = program->CpuNanoseconds();
  uint64_t wakeupsBefore = program->Wakeups();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  double cpuMs = (program->CpuNanoseconds() - cpuBefore) / 1e6;
  double wakeupsPerSecond = (program->Wakeups() - wakeupsBefore) / 3.0;
  std::printf("blinking cursor for 3 s: %.3f ms of processor time, %.1f wake-ups a second\n", cpuMs,
              wakeupsPerSecond);
  EXPECT_LE(cpuMs, 30.0);
  // 8.75 blink changes a second, each one wait ended; the drawing is sent without waiting for
  // the X server's answer (which would wake the program a second time at every change).
  EXPECT_LE(wakeupsPerSecond, 8.75 * 1.4);
}

// Whether the process is stopped (state T in /proc).
bool Stopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

// Keys typed while the program cannot look (stopped) are far more than the key queue holds; all
// of them reach the quotation rows, in order. Lines of 50, 50, 45, 45, ... 10 letters, each
// followed by Enter, go to the two rows in turn, so every row ends up with five letters of the
// end of each line written on it: a key lost anywhere shows.
TEST_F(WindowProgramTest, KeysTypedWhileTheProgramIsBusyAllArrive) {
  auto program = Start(std::string(GLYPHO_BIN_DIR) + "/xglypho");
  ASSERT_TRUE(program->WaitForText("F4 Quit", 10000)) << program->ScreenText();
  program->Xdotool("key F1");
  ASSERT_TRUE(program->WaitForText("Enter filename :", 5000)) << program->ScreenText();
  program->Xdotool("type win");
  program->Xdotool("key Return");
  ASSERT_TRUE(program->WaitForText("Author's Name :", 5000)) << program->ScreenText();
  program->Xdotool("type Tester");
  program->Xdotool("key F10");
  ASSERT_TRUE(program->WaitForText("Add", 5000)) << program->ScreenText();
  program->Xdotool("type a");
  ASSERT_TRUE(program->WaitForText("Quotation :", 5000)) << program->ScreenText();

  kill(program->pid(), SIGSTOP);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Stopped(program->pid()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(Stopped(program->pid()));
  std::string rows[2] = {std::string(50, ' '), std::string(50, ' ')};
  int letter = 0;
  for (int line = 0; line < 18; ++line) {
    std::string text;
    for (int i = 0; i < 50 - 5 * (line / 2); ++i) {
      text += static_cast<char>('a' + letter);
      letter = (letter + 1 + i % 2) % 26;
    }
    rows[line % 2].replace(0, text.size(), text);
    program->Xdotool("type --delay 0 " + text);
    program->Xdotool("key Return");
  }
  kill(program->pid(), SIGCONT);

  bool arrived = false;
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!arrived && std::chrono::steady_clock::now() < deadline) {
    program->Screenshot();
    arrived = program->RowText(10).substr(18, 50) == rows[0] &&
              program->RowText(12).substr(18, 50) == rows[1];
  }
  EXPECT_TRUE(arrived) << program->ScreenText() << "want\n" << rows[0] << "\n" << rows[1];
}

std::string OutputOf(const std::string& command, int& status) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  if (pipe == nullptr) return out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

// A font file named in GLYPHO_FONT that is missing or no 8 x 16 PSF font: the message names the
// setting and the file, and why; the package holds only the default font.
TEST(WindowStartTest, ARejectedFontFileIsNamedInItsMessage) {
  ScopedTempDir dir;
  const std::filesystem::path notAFont = dir.path() / "not-a-font.psf";
  {
    std::ofstream out(notAFont);
    out << "this is no font";
  }
  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {"/nonexistent/default8x16.psf.gz",
       "xglyphoplay: GLYPHO_FONT: cannot open /nonexistent/default8x16.psf.gz\n"},
      {notAFont.string(),
       "xglyphoplay: GLYPHO_FONT: " + notAFont.string() + ": not a PSF console font\n"},
  };
  for (const Case& c : cases) {
    int status = 0;
    std::string out = OutputOf("GLYPHO_FONT=" + c.path + " " + kPlayer + " 2>&1", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(out, c.says);
  }
}

TEST(WindowStartTest, HelpAndVersionGiveTheWindowProgramsOwnNames) {
  struct Case {
    std::string program, argument, firstLine;
  };
  const Case cases[] = {
      {"xglypho", "--help", "Usage: xglypho [/nl]"},
      {"xglyphoplay", "-h", "Usage: xglyphoplay [/nl]"},
      {"xglypho", "--version", "xglypho (Glypho) 1.1"},
      {"xglyphoplay", "--version", "xglyphoplay (Glypho) 1.1"},
  };
  for (const Case& c : cases) {
    int status = 0;
    std::string out =
        OutputOf(std::string(GLYPHO_BIN_DIR) + "/" + c.program + " " + c.argument, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(out.substr(0, out.find('\n')), c.firstLine);
  }
}

}  // namespace
