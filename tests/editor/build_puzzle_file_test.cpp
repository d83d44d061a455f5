// Building the puzzle file when the editor ends: one puzzle record per source record, the old
// file kept whole when the build fails at any step, the window shown while it works, and a
// puzzle file out of step with its source rebuilt although nothing changed.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/files/file_faults.h"
#include "platform/headless/headless.h"
#include "test_support/headless_fixture.h"
#include "test_support/puzzle_test_support.h"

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

// When the run changed nothing, the puzzle file is rebuilt only when it does not hold what a
// rebuild would write (a run ended between the compaction and the rebuild); a player's saved
// position and the header do not count. REFERENCE.GLP is in step with REFERENCE.gsr.
TEST_F(BuildPuzzleFileTest, NothingChangedRebuildsOnlyAPuzzleFileOutOfStep) {
  const Bytes reference = FixtureBytes("REFERENCE.GLP");
  auto withByte = [&](size_t at, uint8_t value) {
    Bytes b = reference;
    b[at] = value;
    return b;
  };
  const size_t record2 = 2 * kPuzzleRecordSize;
  Bytes renamed = reference;
  renamed[4] = 3;  // the header's author: "Ada"
  Bytes shorter(reference.begin(), reference.begin() + static_cast<long>(record2));
  Bytes swapped = shorter;
  swapped.insert(swapped.begin() + kPuzzleRecordSize,
                 reference.begin() + static_cast<long>(record2), reference.end());
  swapped.resize(reference.size());
  // Glyphogram 2 once more after the last: a record more than the source file holds.
  Bytes longer = reference;
  longer.insert(longer.end(), reference.begin() + static_cast<long>(record2), reference.end());
  struct Case {
    const char* what;
    std::optional<Bytes> puzzle;  // none: no puzzle file
    bool rebuilt;
  };
  const std::vector<Case> cases = {
      {"in step, with a saved position", reference, false},
      {"another author in the header", renamed, false},
      {"a letter entered and shown in Glyphogram 2", withByte(record2 + 873 + 4, 'T'), false},
      {"no puzzle file", std::nullopt, true},
      {"a record fewer", shorter, true},
      {"a record more", longer, true},
      {"the same number of records, Glyphograms in another order", swapped, true},
      {"another description in Glyphogram 2", withByte(record2 + 5, 'a'), true},
      {"another symbol on the board of Glyphogram 2", withByte(record2 + 55 + 2, 1), true},
      {"another solution in the key list of Glyphogram 2", withByte(record2 + 873 + 3, 'Q'), true},
      {"not a puzzle file", kOld, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    std::filesystem::remove("BOOK.glp");
    if (c.puzzle) WriteBytes("BOOK.glp", *c.puzzle);
    OpenSourceFile("BOOK.gsr");
    sourceChanged = false;
    compactionPending = false;
    FinishEditing("BOOK.gsr");
    EXPECT_FALSE(RecordFileIsOpen(sourceFile));
    EXPECT_EQ(ReadBytes("BOOK.gsr"), FixtureBytes("REFERENCE.gsr"));
    if (c.rebuilt) {
      const Bytes source = FixtureBytes("REFERENCE.gsr");
      const Bytes puzzle = ReadBytes("BOOK.glp");
      ASSERT_EQ(puzzle.size(), 3u * kPuzzleRecordSize);
      for (int k = 0; k < 3; ++k) {
        const Bytes s = RecordBytes(source, k, kSourceRecordSize);
        EXPECT_EQ(Bytes(s.begin() + 258, s.begin() + 1311),
                  RecordBytes(puzzle, k, kPuzzleRecordSize))
            << k;
      }
    } else {
      EXPECT_EQ(ReadBytes("BOOK.glp"), *c.puzzle);
    }
  }
}

// A source file without Glyphograms builds nothing, whatever stands beside it.
TEST_F(BuildPuzzleFileTest, AnEmptySourceFileLeavesAnyPuzzleFileAlone) {
  WriteBytes("BOOK.gsr", Bytes(kSourceRecordSize, 0));
  OpenSourceFile("BOOK.gsr");
  sourceChanged = false;
  compactionPending = false;
  FinishEditing("BOOK.gsr");
  EXPECT_EQ(ReadBytes("BOOK.glp"), kOld);
}

}  // namespace
