// End-to-end: every way out of a program gives the terminal back as it was, checked through a
// real pseudo-terminal: glyphoplay left with Quit, ended by a run-time error when its save
// fails, and killed by each ending signal in the middle of a Glyphogram; a program ended by an
// exception nobody catches and by a real memory fault. Afterwards the terminal's modes
// are those of a fresh pseudo-terminal, the alternate screen and mouse reporting are off and
// the cursor is visible.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/fixture_files.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The modes of a pseudo-terminal nobody has touched: what every program must leave behind.
termios FreshModes() {
  int master = -1;
  int slave = -1;
  termios modes{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &modes);
    close(master);
    close(slave);
  }
  return modes;
}

// What differs between two sets of modes, or empty.
std::string ModeDifference(const termios& a, const termios& b) {
  std::string diff;
  if (a.c_iflag != b.c_iflag) diff += " iflag";
  if (a.c_oflag != b.c_oflag) diff += " oflag";
  if (a.c_cflag != b.c_cflag) diff += " cflag";
  if (a.c_lflag != b.c_lflag) diff += " lflag";
  if (std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) != 0) diff += " control characters";
  return diff;
}

struct ExitPath {
  std::string name;
  bool probe;                               // exitprobe rather than glyphoplay in a Glyphogram
  std::function<void(PtyTerminal&)> leave;  // how the program is made to end
  int exitCode;                             // expected exit code, or -1
  int signal;                               // expected fatal signal, or 0
};

// glyphoplay on the reference file, in the solving loop of Glyphogram 1.
bool IntoAGlyphogram(PtyTerminal& term) {
  if (!term.WaitForText(14, "F1 Play GLYPHO")) return false;
  term.Send(kF1);
  if (!term.WaitForText(6, "REFERENCE")) return false;
  term.Send("\r");
  if (!term.WaitForText(13, "and contains 2 Glyphogram(s).")) return false;
  term.Send("x");
  if (!term.WaitForText(6, "Proverb")) return false;
  term.Send("\r");
  return term.WaitForText(25, "F10/Esc-Quit");
}

class ExitPathTest : public ::testing::Test {
 protected:
  ScopedTempDir dir_;
};

TEST_F(ExitPathTest, EveryWayOutGivesTheTerminalBack) {
  const termios fresh = FreshModes();
  auto signalled = [](int sig) { return [sig](PtyTerminal& term) { term.Signal(sig); }; };
  std::vector<ExitPath> paths = {
      {"Quit", false,
       [](PtyTerminal& term) {
         term.Send("\x1b");
         term.WaitForText(6, "Proverb");
         term.Send("\x1b");
         term.WaitForText(16, "F3 Quit");
         term.Send(kF3);
       },
       0, 0},
      // The save copies the 3159-byte file, past the 3000 bytes a file may now have.
      {"run-time error of a failed save", false,
       [](PtyTerminal& term) {
         term.Send("y");
         term.Settle();
         term.Send(kF9);
       },
       101, 0},
      {"an exception nobody catches", true, [](PtyTerminal& term) { term.Send("x"); }, -1, SIGABRT},
      {"a write to memory it may not touch", true, [](PtyTerminal& term) { term.Send("n"); }, -1,
       SIGSEGV},
      {"run-time error", true, [](PtyTerminal& term) { term.Send("e"); }, 101, 0},
  };
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
    paths.push_back({strsignal(sig), false, signalled(sig), -1, sig});
  }

  int broken = 0;
  for (const ExitPath& path : paths) {
    SCOPED_TRACE(path.name);
    ASSERT_TRUE(CopyFixture("REFERENCE.GLP", "REFERENCE.GLP"));

    PtyOptions options;
    options.program = BinaryPath(path.probe ? "exitprobe" : "glyphoplay");
    if (!path.probe) options.args = {"/nl"};
    // For the failing save: files may not be written past byte 1000, so the save's journal
    // fails, and the program is not killed for trying (an ignored signal stays ignored across
    // exec).
    const bool limit = path.exitCode == 101 && !path.probe;
    rlimit previousLimit{};
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    if (limit) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit small{1000, previousLimit.rlim_max};
      setrlimit(RLIMIT_FSIZE, &small);
    }
    PtyTerminal term(options);
    if (limit) {
      setrlimit(RLIMIT_FSIZE, &previousLimit);
      signal(SIGXFSZ, SIG_DFL);
    }
    ASSERT_TRUE(term.Started());
    if (path.probe) {
      ASSERT_TRUE(term.WaitForText(1, "exitprobe ready"));
    } else {
      ASSERT_TRUE(IntoAGlyphogram(term));
    }
    term.Settle();
    // Taken: the alternate screen, mouse reporting, no cursor, raw modes.
    ASSERT_TRUE(term.AltScreen());
    ASSERT_FALSE(term.CursorVisible());
    ASSERT_FALSE(ModeDifference(term.Modes(), fresh).empty());

    path.leave(term);
    ASSERT_TRUE(term.WaitForExit());
    if (path.signal != 0) {
      ASSERT_TRUE(WIFSIGNALED(term.Status())) << "status " << term.Status();
      EXPECT_EQ(WTERMSIG(term.Status()), path.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(term.Status())) << "status " << term.Status();
      EXPECT_EQ(WEXITSTATUS(term.Status()), path.exitCode);
    }
    if (path.exitCode == 101) {
      EXPECT_TRUE(term.WaitForTextAnywhere("Runtime error 101"));
    }
    if (limit) {
      // The save that failed left the file as it was.
      EXPECT_EQ(fs::file_size("REFERENCE.GLP"), 3159u);
      EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1)
          << "a copy was left behind";
    }
    const std::string modes = ModeDifference(term.Modes(), fresh);
    const bool whole = modes.empty() && !term.AltScreen() &&
                       term.MouseMode() == VTERM_PROP_MOUSE_NONE && term.CursorVisible();
    EXPECT_EQ(modes, "");
    EXPECT_FALSE(term.AltScreen());
    EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE);
    EXPECT_TRUE(term.CursorVisible());
    if (!whole) ++broken;
  }
  std::cout << "[ figures  ] exit paths checked: " << paths.size()
            << ", terminals left broken: " << broken << "\n";
  EXPECT_EQ(broken, 0);
}

}  // namespace
