// Building the puzzle file when the editor ends: one puzzle record per source record, the old
// file kept whole when the build fails at any step, and the window shown while it works.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "editor/editor.h"
#include "platform/file_faults.h"
#include "platform/headless/headless.h"
#include "puzzle/puzzle_test_support.h"
#include "test_support/headless_fixture.h"

namespace {

class BuildPuzzleFileTest : public PuzzleDataTest {
 protected:
  void SetUp() override {
    PuzzleDataTest::SetUp();
    StartHeadlessScreen();
    WriteBytes("BOOK.gsr", FixtureBytes("REFERENCE.gsr"));
    WriteBytes("BOOK.glp", kOld);
  }
  const Bytes kOld = Bytes(2 * kPuzzleRecordSize, 0x55);
};

TEST_F(BuildPuzzleFileTest, EverySourceRecordBecomesAPuzzleRecord) {
  OpenSourceFile("BOOK.gsr");
  BuildPuzzleFile("BOOK.gsr");
  const Bytes source = FixtureBytes("REFERENCE.gsr");
  const Bytes puzzle = ReadBytes("BOOK.glp");
  ASSERT_EQ(puzzle.size(), 3u * kPuzzleRecordSize);  // the marked record too
  for (int k = 0; k < 3; ++k) {
    const Bytes s = RecordBytes(source, k, kSourceRecordSize);
    EXPECT_EQ(Bytes(s.begin() + 258, s.begin() + 1311), RecordBytes(puzzle, k, kPuzzleRecordSize))
        << k;
  }
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"BOOK.glp", "BOOK.gsr"}));
}

// Whichever file operation of the build fails, the program ends with a run-time error and the
// puzzle file is the old one or the complete new one, never a part of either.
TEST_F(BuildPuzzleFileTest, AFailureAtAnyStepLeavesAWholeFile) {
  OpenSourceFile("BOOK.gsr");
  ClearFileFaults();
  BuildPuzzleFile("BOOK.gsr");
  const int operations = FileOperationCount();
  const Bytes built = ReadBytes("BOOK.glp");
  ASSERT_GT(operations, 3);

  for (int nth = 1; nth <= operations; ++nth) {
    ResetState();
    WriteBytes("BOOK.glp", kOld);
    OpenSourceFile("BOOK.gsr");
    ClearFileFaults();
    InjectFileFault(nth, EIO);
    const int error = RunErrorOf([] { BuildPuzzleFile("BOOK.gsr"); });
    EXPECT_NE(error, 0) << "operation " << nth;
    const Bytes now = ReadBytes("BOOK.glp");
    EXPECT_TRUE(now == kOld || now == built) << "operation " << nth;
  }
}

TEST_F(BuildPuzzleFileTest, FinishEditingShowsItsWindowAndClosesTheFiles) {
  OpenSourceFile("BOOK.gsr");
  sourceChanged = true;
  compactionPending = false;
  const int presents = HeadlessPresentCount();
  FinishEditing("BOOK.gsr");
  EXPECT_GT(HeadlessPresentCount(), presents);  // shown although nothing waited
  EXPECT_FALSE(RecordFileIsOpen(sourceFile));
  EXPECT_EQ(ReadBytes("BOOK.glp").size(), 3u * kPuzzleRecordSize);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(BuildPuzzleFileTest, NothingChangedBuildsNothing) {
  OpenSourceFile("BOOK.gsr");
  sourceChanged = false;
  compactionPending = false;
  FinishEditing("BOOK.gsr");
  EXPECT_EQ(ReadBytes("BOOK.glp"), kOld);
  EXPECT_EQ(ReadBytes("BOOK.gsr"), FixtureBytes("REFERENCE.gsr"));
}

}  // namespace
