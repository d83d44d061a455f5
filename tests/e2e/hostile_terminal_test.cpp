// End-to-end: terminals described by hostile settings. A TERM with control characters is echoed
// with them escaped; a terminfo entry whose cursor move pads a second does not stall the screen
// on a pseudo-terminal, where no padding is sent at all.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/pty_terminal.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// TERM=$'xterm\e[2J\e]0;owned\a': the message names the type with its control characters as
// visible escapes, so the screen is not cleared and no title is set.
TEST(HostileTerminal, ATermWithControlCharactersIsEchoedEscaped) {
  PtyOptions options = ProgramOptions("glyphoplay", {"/nl"});
  options.term = "xterm\x1b[2J\x1b]0;owned\x07";
  PtyTerminal term(options);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(WEXITSTATUS(term.Status()), 1);
  EXPECT_TRUE(
      term.WaitForTextAnywhere("unknown terminal type \"xterm\\x1b[2J\\x1b]0;owned\\x07\"", 1000))
      << term.RowText(1);
}

// An entry whose every cursor move asks for a second of padding, mandatory or not, and no pad
// character (so that the delay would be a sleep): the first frame and a key's echo come at once.
TEST(HostileTerminal, PaddingInTheEntryDoesNotStallTheScreen) {
  ScopedTempDir dir;
  for (const char* delay : {"$<1000>", "$<1000/>", "$<999*/>"}) {
    SCOPED_TRACE(delay);
    const fs::path source = dir.path() / "hostile.ti";
    {
      std::ofstream out(source);
      out << "hostile|cursor moves padded a second,\n"
          << "\tcup=\\E[%i%p1%d;%p2%dH" << delay << ", npc, use=xterm-256color,\n";
    }
    const fs::path entries = dir.path() / "terminfo";
    fs::create_directories(entries);
    const std::string compile = "tic -x -o '" + entries.string() + "' '" + source.string() +
                                "' 2>'" + (dir.path() / "tic.log").string() + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0);

    PtyOptions options = ProgramOptions("keyecho");
    options.term = "hostile";
    options.env = {{"TERMINFO", entries.string()}};
    const auto start = std::chrono::steady_clock::now();
    PtyTerminal term(options);
    ASSERT_TRUE(term.WaitForText(1, "keyecho", 5000));
    term.Send("a");
    ASSERT_TRUE(term.WaitForText(20, "K 1 ch=97", 5000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    term.Send("\x11");  // Ctrl+Q
    ASSERT_TRUE(term.WaitForExit());
  }
}

}  // namespace
