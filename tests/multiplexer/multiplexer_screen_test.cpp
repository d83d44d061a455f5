// glyphoplay inside real terminal multiplexers, GNU screen and tmux: a short session (main menu,
// the player on a Glyphogram, a letter, help opened and closed with a lone Esc, back, Quit) in
// which every screen must be, cell for cell with its colours and attributes (blanks included),
// the video memory that the same keys give on the headless machine. tmux's picture is read with
// `capture-pane -p -e`; screen's hardcopy has no colours, so its picture is what it draws on
// the terminal it runs in (libvterm). Each run has its own socket folder in its scratch folder.
// Also which terminals get mouse reporting: not GNU screen, which holds a lone Esc while it is on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "platform/base/cp437_unicode.h"
#include "platform/headless/headless.h"
#include "platform/video.h"
#include "test_support/program_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint8_t kScanF3 = 61;
constexpr uint8_t kScanF10 = 68;

constexpr PcKey kCentreKey{0, 76};   // the keypad's centre key, which every key reader passes over
constexpr int64_t kInWaitMs = 1000;  // when, in a timed wait, a key of the headless script comes

// One step of the session: the keys as the headless machine gets them and as a terminal sends
// them. `waits`: the screen it leads to is a timed wait (the help window); `inWait`: its keys
// come during the timed wait before it.
struct Step {
  const char* name;
  std::vector<PcKey> keys;
  std::string bytes;
  bool waits = false;
  bool inWait = false;
};

const std::vector<Step>& Session() {
  static const std::vector<Step> steps = {
      {"main menu", {}, ""},
      {"file chooser", {PcKey{0, kScanF1}}, kF1},
      {"file panel", {PcKey{13, 0}}, "\r"},
      {"list of Glyphograms", {PcKey{'x', 0}}, "x"},
      {"solving screen", {PcKey{13, 0}}, "\r"},
      {"a letter typed", {PcKey{'E', 0}}, "E"},
      {"help opened", {PcKey{0, kScanF1}}, kF1, true},
      {"help closed by a lone Esc", {PcKey{27, 0}}, "\x1b", false, true},
      {"back to the list", {PcKey{0, kScanF10}}, kF10},
      {"back to the main menu", {PcKey{27, 0}}, "\x1b"},
  };
  return steps;
}

using Picture = std::vector<std::vector<PtyCell>>;  // [row][column], 0-based

// What a terminal with 16 colours must show for video memory: the cell's glyph in the ANSI
// colours in the PC colours' places, no attributes.
Picture Expected() {
  Picture picture(kScreenRows, std::vector<PtyCell>(kScreenColumns));
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const VideoCell cell = videoMemory[row][column];
      const char32_t glyph = cell.ch == 0 ? U' ' : Cp437ToUnicode(cell.ch);
      picture[row][column] =
          PtyCell{glyph, kAnsiOfPc[cell.attr & 15], kAnsiOfPc[(cell.attr >> 4) & 7], false, false};
    }
  }
  return picture;
}

// Video memory after each step of the session, from glyphoplay on the headless machine in the
// current folder (which holds the puzzle file). A script ends where the program waits for a key;
// one that ends in a timed wait ends with the centre key there, which the wait takes and the key
// reader passes over, waiting on.
std::vector<Picture> HeadlessPictures() {
  const std::vector<Step>& steps = Session();
  std::vector<Picture> pictures;
  int64_t reachedMs = 0;    // virtual time at which the last screen waited for a key
  int64_t waitStartMs = 0;  // and at which the last timed wait began
  for (size_t count = 1; count <= steps.size(); ++count) {
    HeadlessReset();
    for (size_t i = 0; i < count; ++i) {
      for (PcKey key : steps[i].keys) {
        if (steps[i].inWait) {
          HeadlessScriptKeyAt(waitStartMs + kInWaitMs, key);
        } else {
          HeadlessScriptKey(key);
        }
      }
    }
    if (steps[count - 1].waits) {
      waitStartMs = reachedMs;
      HeadlessScriptKeyAt(waitStartMs + kInWaitMs, kCentreKey);
    }
    EXPECT_THROW(RunWithArguments({"/nl"}), HeadlessScriptEnded) << steps[count - 1].name;
    reachedMs = HeadlessNowMs();
    pictures.push_back(Expected());
  }
  return pictures;
}

char32_t Shown(char32_t ch) {
  return ch == 0 ? U' ' : ch;  // an erased cell shows as a blank
}

std::string RowText(const Picture& picture, int row) {
  std::string text;
  for (const PtyCell& cell : picture[row]) {
    const char32_t ch = Shown(cell.ch);
    if (ch < 0x80) {
      text += static_cast<char>(ch);
    } else if (ch < 0x800) {
      text += static_cast<char>(0xC0 | (ch >> 6));
      text += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (ch >> 12));
      text += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return text;
}

std::string RowTexts(const Picture& expected, const Picture& shown, int row) {
  return "\n  shown:    " + RowText(shown, row) + "\n  expected: " + RowText(expected, row);
}

// The first cell where `shown` is not `expected`, described; empty when none.
std::string FirstDifference(const Picture& expected, const Picture& shown) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const PtyCell& e = expected[row][column];
      const PtyCell& s = shown[row][column];
      if (Shown(e.ch) == Shown(s.ch) && e.fg == s.fg && e.bg == s.bg && e.bold == s.bold &&
          e.reverse == s.reverse && e.underline == s.underline)
        continue;
      char text[200];
      std::snprintf(text, sizeof text,
                    "row %d column %d: U+%04X fg %d bg %d bold %d reverse %d underline %d, "
                    "expected U+%04X fg %d bg %d",
                    row + 1, column + 1, static_cast<unsigned>(Shown(s.ch)), s.fg, s.bg, s.bold,
                    s.reverse, s.underline, static_cast<unsigned>(Shown(e.ch)), e.fg, e.bg);
      return text + RowTexts(expected, shown, row);
    }
  }
  return std::string();
}

Picture PictureOf(PtyTerminal& term) {
  Picture picture(kScreenRows, std::vector<PtyCell>(kScreenColumns));
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column)
      picture[row][column] = term.Cell(column + 1, row + 1);
  }
  return picture;
}

int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

// The output of a command (its standard error dropped into the scratch folder).
std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>>multiplexer-errors.txt").c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  size_t n = 0;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
  pclose(pipe);
  return output;
}

// tmux's own picture of the pane: its lines with their SGR sequences (each line goes on with the
// attributes the one before it left), read by a terminal emulator of the pane's size.
Picture TmuxPicture(const std::string& socket) {
  const std::string text = CommandOutput("tmux -S " + socket + " capture-pane -p -e -N -t glypho");
  VTerm* vt = vterm_new(kScreenRows, kScreenColumns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  size_t start = 0;
  for (int row = 0; row < kScreenRows && start < text.size(); ++row) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line =
        "\x1b[" + std::to_string(row + 1) + ";1H" + text.substr(start, end - start);
    vterm_input_write(vt, line.data(), line.size());
    start = end + 1;
  }
  Picture picture(kScreenRows, std::vector<PtyCell>(kScreenColumns));
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      picture[row][column] =
          PtyCell{cell.chars[0],        ColourIndex(cell.fg, true), ColourIndex(cell.bg, false),
                  cell.attrs.bold != 0, cell.attrs.reverse != 0,    cell.attrs.underline != 0};
    }
  }
  vterm_free(vt);
  return picture;
}

enum class Multiplexer { GnuScreen, Tmux };

// A multiplexer in the pseudo-terminal harness running glyphoplay /nl in the current folder,
// with its sockets and settings in the folder too.
class MultiplexedProgram {
 public:
  explicit MultiplexedProgram(Multiplexer kind) : kind_(kind) {
    const fs::path here = fs::current_path();
    PtyOptions options;
    options.env = {{"TMUX", ""}, {"STY", ""}, {"TMUX_TMPDIR", here.string()}};
    if (kind == Multiplexer::GnuScreen) {
      const fs::path sockets = here / "screen-sockets";
      fs::create_directory(sockets);
      chmod(sockets.c_str(), 0700);  // screen refuses a socket folder others may enter
      screenDir_ = sockets.string();
      std::ofstream("screenrc") << "startup_message off\nterm screen-256color\n";
      options.program = "/usr/bin/screen";
      options.args = {"-S", "glypho", "-c", (here / "screenrc").string(), BinaryPath("glyphoplay"),
                      "/nl"};
      options.env.emplace_back("SCREENDIR", sockets.string());
    } else {
      socket_ = (here / "tmux-socket").string();
      std::ofstream("tmux.conf") << "set -g status off\nset -g default-terminal tmux-256color\n";
      options.program = "/usr/bin/tmux";
      options.args = {
          "-S",     socket_, "-f",          (here / "tmux.conf").string(),    "new-session", "-s",
          "glypho", "-c",    here.string(), BinaryPath("glyphoplay") + " /nl"};
    }
    term_ = std::make_unique<PtyTerminal>(options);
  }
  ~MultiplexedProgram() {
    if (kind_ == Multiplexer::Tmux) CommandOutput("tmux -S " + socket_ + " kill-server");
    if (kind_ == Multiplexer::GnuScreen) {
      CommandOutput("SCREENDIR='" + screenDir_ + "' screen -S glypho -X quit");
    }
  }
  MultiplexedProgram(const MultiplexedProgram&) = delete;
  MultiplexedProgram& operator=(const MultiplexedProgram&) = delete;

  PtyTerminal& Term() { return *term_; }

  Picture Current() {
    return kind_ == Multiplexer::Tmux ? TmuxPicture(socket_) : PictureOf(*term_);
  }

  // Waits until the picture is `expected`, up to timeoutMs (scaled for this machine); empty, or
  // the first difference.
  std::string WaitFor(const Picture& expected, int timeoutMs) {
    std::string difference;
    const auto end = Clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
    for (;;) {
      term_->Pump(20);
      term_->Settle(20);
      difference = FirstDifference(expected, Current());
      if (difference.empty() || Clock::now() >= end) return difference;
    }
  }

 private:
  Multiplexer kind_;
  std::string socket_;     // tmux's
  std::string screenDir_;  // screen's folder of sockets
  std::unique_ptr<PtyTerminal> term_;
};

class MultiplexerScreen : public testing::TestWithParam<Multiplexer> {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(GLYPHO_FIXTURES_DIR) / "REFERENCE.GLP", "REFERENCE.GLP");
  }

 private:
  ScopedTempDir dir_;
};

TEST_P(MultiplexerScreen, EveryScreenIsVideoMemory) {
  const std::vector<Picture> expected = HeadlessPictures();

  MultiplexedProgram program(GetParam());
  ASSERT_TRUE(program.Term().Started());
  // The waits follow how long this machine takes to start the multiplexer and the program.
  const auto start = Clock::now();
  ASSERT_EQ(program.WaitFor(expected[0], 20000), "") << "main menu";
  const auto startMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  const int waitMs = static_cast<int>(std::max<long long>(3000, 10 * startMs));
  for (size_t i = 1; i < Session().size(); ++i) {
    program.Term().Send(Session()[i].bytes);
    // The lone Esc is sent alone: nothing after it could push it through.
    ASSERT_EQ(program.WaitFor(expected[i], waitMs), "") << Session()[i].name;
  }
  program.Term().Send(kF3);  // Quit: the program ends, and the multiplexer with it
  EXPECT_TRUE(program.Term().WaitForExit(waitMs));
}

INSTANTIATE_TEST_SUITE_P(Multiplexers, MultiplexerScreen,
                         testing::Values(Multiplexer::GnuScreen, Multiplexer::Tmux),
                         [](const testing::TestParamInfo<Multiplexer>& info) {
                           return info.param == Multiplexer::Tmux ? "tmux" : "GnuScreen";
                         });

// Mouse reporting where the terminal can take it, and not under GNU screen unless asked for.
TEST(MultiplexerMouse, ReportingOffOnlyUnderGnuScreen) {
  struct MouseCase {
    const char* term;
    std::vector<std::pair<std::string, std::string>> env;
    int mode;
  };
  const std::vector<MouseCase> cases = {
      {"xterm-256color", {{"TMUX", ""}}, VTERM_PROP_MOUSE_MOVE},
      {"screen", {{"TMUX", ""}}, VTERM_PROP_MOUSE_NONE},
      {"screen.xterm-256color", {{"TMUX", ""}}, VTERM_PROP_MOUSE_NONE},
      {"screen-256color", {{"TMUX", "/tmp/tmux-0/default,1,0"}}, VTERM_PROP_MOUSE_MOVE},
      {"screen-256color", {{"TMUX", ""}, {"GLYPHO_MOUSE", "on"}}, VTERM_PROP_MOUSE_MOVE},
      {"tmux-256color", {{"TMUX", "/tmp/tmux-0/default,1,0"}}, VTERM_PROP_MOUSE_MOVE},
  };
  ScopedTempDir dir;
  for (const MouseCase& c : cases) {
    PtyOptions options = ProgramOptions("glyphoplay", {"/nl"});
    options.term = c.term;
    options.env = c.env;
    PtyTerminal term(options);
    ASSERT_TRUE(term.WaitForText(16, "F3 Quit")) << c.term;
    EXPECT_EQ(term.MouseMode(), c.mode) << c.term << (c.env.size() > 1 ? " GLYPHO_MOUSE=on" : "");
    term.Send(kF3);
    EXPECT_TRUE(term.WaitForExit()) << c.term;
  }
}

}  // namespace
