// End-to-end: an editor run killed between the compaction of its source file and the rebuild
// of the puzzle file, then glypho's editor run on the same file, only viewing: the puzzle file
// is rebuilt when the editor is left, although the source file has as many records as before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/file_contents.h"
#include "test_support/fixture_files.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
constexpr size_t kPuzzle = kPuzzleRecordBytes;
constexpr size_t kSource = kSourceRecordBytes;
constexpr size_t kPlayingAt = kPuzzleFieldsInSource;

// Every puzzle record k is what the rebuild makes of source record k.
bool PuzzleMatchesSource(const Bytes& puzzle, const Bytes& source) {
  const size_t records = source.size() / kSource;
  if (puzzle.size() != records * kPuzzle) return false;
  for (size_t k = 0; k < records; ++k) {
    if (!std::equal(puzzle.begin() + static_cast<long>(k * kPuzzle),
                    puzzle.begin() + static_cast<long>((k + 1) * kPuzzle),
                    source.begin() + static_cast<long>(k * kSource + kPlayingAt)))
      return false;
  }
  return true;
}

TEST(InterruptedRebuild, TheNextEditorRunRebuildsThePuzzleFile) {
  ScopedTempDir dir;
  // In step: the puzzle file holds a saved position; Glyphogram 2 is marked for deletion.
  ASSERT_TRUE(CopyFixture("REFERENCE.gsr", "Q.gsr"));
  ASSERT_TRUE(CopyFixture("REFERENCE.GLP", "Q.GLP"));
  const Bytes oldPuzzle = ReadBytes("Q.GLP");

  const std::string tool = BinaryPath("leavekill");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(tool.c_str(), "leavekill", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  // Compacted (one added, one dropped), not rebuilt: the same number of records, out of step.
  const Bytes source = ReadBytes("Q.gsr");
  ASSERT_EQ(source.size(), 3 * kSource);
  ASSERT_EQ(ReadBytes("Q.GLP"), oldPuzzle);
  ASSERT_FALSE(PuzzleMatchesSource(oldPuzzle, source));

  {
    PtyTerminal term(ProgramOptions("glypho", {"/nl"}));
    ASSERT_TRUE(term.Started());
    ASSERT_TRUE(term.WaitForText(14, "F1 Create Glyphograms"));
    term.Send(kF1);  // F1: Create Glyphograms
    ASSERT_TRUE(term.WaitForText(11, "Enter filename :"));
    term.Send("Q\r");
    ASSERT_TRUE(term.WaitForText(13, "Author's Name :"));
    term.Send(kF10);  // F10: the name as it stands
    ASSERT_TRUE(term.WaitForText(13, "and contains 2 Glyphogram(s)."));
    term.Send("q");  // Quit the editor, having changed nothing
    ASSERT_TRUE(term.WaitForText(17, "F4 Quit"));
    term.Send(kF4);  // F4: Quit
    ASSERT_TRUE(term.WaitForExit());
    EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
  }
  EXPECT_EQ(ReadBytes("Q.gsr"), source);
  EXPECT_TRUE(PuzzleMatchesSource(ReadBytes("Q.GLP"), source));
  EXPECT_EQ(fs::exists("Q.TMP"), false);
}

}  // namespace
