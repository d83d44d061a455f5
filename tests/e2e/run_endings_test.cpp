// End-to-end: a run cut short. A hangup (the terminal closed, or the signal) or a kill while the
// editor has added a Glyphogram finishes the pair as Quit would (the puzzle file rebuilt) before
// the program dies of the signal, with the terminal given back; a second signal while that work
// waits ends the program at once, and so does the deadline of 10 s.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/editor_steps.h"
#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/lock_holder.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class RunEndings : public ::testing::Test {
 protected:
  ScopedTempDir dir_;
};

// The terminal closed (its side hung up, so that every write to it fails), a hangup signal, a
// kill: each after an add leaves the pair in step.
TEST_F(RunEndings, AHangupOrAKillAfterAnAddFinishesTheEditorsPair) {
  struct Case {
    const char* what;
    int sig;  // sent to the program; 0: the terminal closed
    int diesOf;
  };
  for (const Case& c : {Case{"the terminal closed", 0, SIGHUP}, Case{"SIGHUP", SIGHUP, SIGHUP},
                        Case{"SIGTERM", SIGTERM, SIGTERM}}) {
    SCOPED_TRACE(c.what);
    fs::remove("end.gsr");
    fs::remove("end.glp");
    PtyTerminal term(ProgramOptions("glypho", {"/nl"}));
    OpenEditor(term, "end");
    AddGlyphogram(term, "Look before you leap.", 1);
    ASSERT_FALSE(fs::exists("end.glp"));  // built only when the editor is left

    if (c.sig == 0) {
      term.HangUp();
    } else {
      term.Signal(c.sig);
    }
    ASSERT_TRUE(term.WaitForExit());
    ASSERT_TRUE(WIFSIGNALED(term.Status())) << term.Status();
    EXPECT_EQ(WTERMSIG(term.Status()), c.diesOf);
    if (c.sig != 0) ExpectTerminalGivenBack(term, c.what);
    EXPECT_TRUE(PairInStep("end", 1));
  }
}

// The rebuild waits for a reader that keeps the old puzzle file locked; a second signal then
// ends the program at once, and the next run of the editor still finds the pair to mend.
TEST_F(RunEndings, ASecondSignalEndsTheEndWorkAtOnce) {
  {
    PtyTerminal term(ProgramOptions("glypho", {"/nl"}));
    OpenEditor(term, "end");
    AddGlyphogram(term, "Look before you leap.", 1);
    term.Send("q");
    ASSERT_TRUE(term.WaitForText(17, "F4 Quit"));
    term.Send(kF4);
    ASSERT_TRUE(term.WaitForExit());
  }
  ASSERT_TRUE(PairInStep("end", 1));
  const auto before = ReadBytes("end.glp");

  PtyTerminal term(ProgramOptions("glypho", {"/nl"}));
  OpenEditor(term, "end");
  AddGlyphogram(term, "Haste makes waste.", 2);
  LockHolder reader("end.glp", LockHolder::Kind::Reader);
  term.Signal(SIGTERM);
  // A second, well within the lock wait: a look that no load on the machine may stretch.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_FALSE(term.WaitForExit(0)) << "the end work did not wait for the rebuild";
  const auto start = std::chrono::steady_clock::now();
  term.Signal(SIGTERM);
  ASSERT_TRUE(term.WaitForExit(3000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  ASSERT_TRUE(WIFSIGNALED(term.Status())) << term.Status();
  EXPECT_EQ(WTERMSIG(term.Status()), SIGTERM);
  ExpectTerminalGivenBack(term, "second signal");
  EXPECT_EQ(ReadBytes("end.glp"), before);
  reader.Release();

  // The next run's check mends the pair as it is left.
  PtyTerminal next(ProgramOptions("glypho", {"/nl"}));
  OpenEditor(next, "end");
  next.Send("q");
  ASSERT_TRUE(next.WaitForText(17, "F4 Quit"));
  next.Send(kF4);
  ASSERT_TRUE(next.WaitForExit());
  EXPECT_TRUE(PairInStep("end", 2));
}

// End work that does not finish is cut short 10 s after the signal: the program dies of it, with
// the terminal given back before the work began.
TEST_F(RunEndings, EndWorkThatOverrunsIsCutShortAfterTenSeconds) {
  PtyTerminal term(ProgramOptions("slowend"));
  ASSERT_TRUE(term.WaitForText(1, "slowend ready"));
  const auto start = std::chrono::steady_clock::now();
  term.Signal(SIGTERM);
  ASSERT_TRUE(term.WaitUntil([] { return fs::exists("ENDWORK"); }));
  ASSERT_TRUE(term.WaitForExit(20000));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(9500));
  EXPECT_LT(took, std::chrono::milliseconds(15000));
  ASSERT_TRUE(WIFSIGNALED(term.Status())) << term.Status();
  EXPECT_EQ(WTERMSIG(term.Status()), SIGTERM);
  ExpectTerminalGivenBack(term, "deadline");
}

}  // namespace
