// End-to-end: a file that another program keeps locked longer than the programs wait (a
// stand-in holds the lock for 8 s, as a player stopped while it saves would). Every program
// answers it in its own way instead of ending with a run-time error: the player and the editor
// with a message and the step before, glyphoprint and glyphomake by naming the file, with their
// own exit status and nothing written. Once the file is free the programs go on as before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/editor_steps.h"
#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/lock_holder.h"
#include "test_support/temp_dir.h"

namespace {

// Past the 5 s the programs wait, with room for a slow machine.
constexpr int kMessageWaitMs = 12000;
constexpr const char* kInUse = "The file is in use by another program.";

struct Finished {
  int status = -1;     // exit status, -1 when it did not exit normally
  std::string output;  // stdout and stderr
};

// Runs a build directory program without a terminal, its output collected.
Finished RunTool(const std::string& name, const std::vector<std::string>& args) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  const std::string path = BinaryPath(name);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>(name.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  Finished done;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) done.output.append(buffer, n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  done.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return done;
}

// glyphomake's files BUSY.gsr and BUSY.glp with two Glyphograms.
void MakeBusyFiles() {
  std::ofstream("quotes.txt")
      << "Look before you leap.\n-- Proverb\n\nHaste makes waste.\n-- Proverb\n";
  const Finished made =
      RunTool("glyphomake", {"-q", "-s", "3", "-a", "Maker", "-o", "BUSY", "quotes.txt"});
  ASSERT_EQ(made.status, 0) << made.output;
}

// glyphoplay at the file chooser, the one file in it highlighted.
void AtTheChooser(PtyTerminal& term) {
  ASSERT_TRUE(term.WaitForText(14, "F1 Play GLYPHO"));
  term.Send(kF1);
  ASSERT_TRUE(term.WaitForTextAnywhere("BUSY"));
  term.Settle();
}

// From the chooser: the file opened, its list shown and left into Glyphogram 1, played and left
// again: the player goes on as with any free file.
void PlaysOn(PtyTerminal& term) {
  term.Send("\r");
  ASSERT_TRUE(term.WaitForTextAnywhere("and contains 2 Glyphogram(s)."));
  term.Send("x");
  ASSERT_TRUE(term.WaitForText(3, "Choose a Glyphogram"));
  term.Settle();
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText(25, "F10/Esc-Quit"));
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText(3, "Choose a Glyphogram"));
}

class BusyFiles : public ::testing::Test {
 protected:
  void SetUp() override { MakeBusyFiles(); }
  ScopedTempDir dir_;
};

TEST_F(BusyFiles, OpeningAFileKeptLockedSaysSoAndGoesBackToTheChooser) {
  PtyTerminal term(ProgramOptions("glyphoplay", {"/nl"}));
  AtTheChooser(term);
  LockHolder writer("BUSY.glp", LockHolder::Kind::Writer);
  term.Send("\r");
  ASSERT_TRUE(
      term.WaitForTextAnywhere(std::string(kInUse) + " It was not opened.", kMessageWaitMs));
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText(3, "Choose a Glyphogram file"));
  ASSERT_TRUE(term.WaitForTextAnywhere("BUSY"));
  writer.Release();
  PlaysOn(term);
}

TEST_F(BusyFiles, LeavingAGlyphogramForALockedFilesListSaysSoAndGoesBackToTheChooser) {
  PtyTerminal term(ProgramOptions("glyphoplay", {"/nl"}));
  AtTheChooser(term);
  PlaysOn(term);
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText(25, "F10/Esc-Quit"));
  LockHolder writer("BUSY.glp", LockHolder::Kind::Writer);
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForTextAnywhere(std::string(kInUse) + " Its Glyphograms were not listed.",
                                       kMessageWaitMs));
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText(3, "Choose a Glyphogram file"));
  writer.Release();
  PlaysOn(term);
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText(16, "F3 Quit"));
  term.Send(kF3);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
}

TEST_F(BusyFiles, TheEditorNamingALockedSourceFileSaysSoAndGoesBackToTheMenu) {
  const auto before = ReadBytes("BUSY.gsr");
  PtyTerminal term(ProgramOptions("glypho", {"/nl"}));
  ASSERT_TRUE(term.WaitForText(14, "F1 Create Glyphograms"));
  LockHolder writer("BUSY.gsr", LockHolder::Kind::Writer);
  term.Send(kF1);
  ASSERT_TRUE(term.WaitForText(11, "Enter filename :"));
  term.Send("BUSY\r");
  ASSERT_TRUE(
      term.WaitForTextAnywhere(std::string(kInUse) + " It was not opened.", kMessageWaitMs));
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText(14, "F1 Create Glyphograms"));
  writer.Release();
  OpenEditor(term, "BUSY");
  EXPECT_TRUE(term.WaitForTextAnywhere("and contains 2 Glyphogram(s)."));
  EXPECT_EQ(ReadBytes("BUSY.gsr").size(), before.size());
}

// Quit after an add while a reader keeps the puzzle file locked: nothing is rebuilt, the editor
// says so and goes back to the menu; its next run mends the pair.
TEST_F(BusyFiles, QuitWhileThePuzzleFileIsKeptLockedSaysSoAndTheNextRunMendsThePair) {
  const auto puzzle = ReadBytes("BUSY.glp");
  PtyTerminal term(ProgramOptions("glypho", {"/nl"}));
  OpenEditor(term, "BUSY");
  AddGlyphogram(term, "Waste not, want not.", 3);
  LockHolder reader("BUSY.glp", LockHolder::Kind::Reader);
  term.Send("q");
  ASSERT_TRUE(term.WaitForTextAnywhere(std::string(kInUse) + " The GLYPHO file was not created.",
                                       kMessageWaitMs));
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText(14, "F1 Create Glyphograms"));
  EXPECT_EQ(ReadBytes("BUSY.glp"), puzzle);
  reader.Release();

  OpenEditor(term, "BUSY");
  term.Send("q");
  ASSERT_TRUE(term.WaitForText(14, "F1 Create Glyphograms"));
  EXPECT_TRUE(PairInStep("BUSY", 3));
}

// glyphoprint reading, glyphomake replacing, a file that a writer or a reader keeps locked: the
// file is named, the status is the program's own for it, and nothing is written.
TEST_F(BusyFiles, GlyphoprintAndGlyphomakeNameTheLockedFileAndWriteNothing) {
  struct Case {
    const char* what;
    const char* locked;
    LockHolder::Kind holder;
    const char* program;
    std::vector<std::string> args;
    int status;
    const char* said;
  };
  using Kind = LockHolder::Kind;
  const std::vector<std::string> make = {"-q", "-f", "-a", "Maker", "-o", "BUSY", "quotes.txt"};
  // clang-format off
  const std::vector<Case> cases = {
      {"glyphoprint, a writer", "BUSY.glp", Kind::Writer, "glyphoprint",
       {"BUSY.glp", "-o", "out.pdf"}, 1, "BUSY.glp: in use by another program"},
      {"glyphomake, a reader of the puzzle file", "BUSY.glp", Kind::Reader, "glyphomake", make, 73,
       "BUSY.glp is in use by another program; nothing written"},
      {"glyphomake, a writer of the source file", "BUSY.gsr", Kind::Writer, "glyphomake", make, 73,
       "BUSY.gsr is in use by another program; nothing written"},
      {"glyphomake, an editor holding the source file", "BUSY.gsr", Kind::Editor, "glyphomake",
       make, 73, "BUSY.gsr is in use by another program; nothing written"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto source = ReadBytes("BUSY.gsr");
    const auto puzzle = ReadBytes("BUSY.glp");
    LockHolder holder(c.locked, c.holder);
    const Finished done = RunTool(c.program, c.args);
    EXPECT_EQ(done.status, c.status) << done.output;
    EXPECT_NE(done.output.find(c.said), std::string::npos) << done.output;
    EXPECT_EQ(done.output.find("Runtime error"), std::string::npos) << done.output;
    EXPECT_EQ(ReadBytes("BUSY.gsr"), source);
    EXPECT_EQ(ReadBytes("BUSY.glp"), puzzle);
    EXPECT_FALSE(std::ifstream("out.pdf").good());
  }
}

}  // namespace
