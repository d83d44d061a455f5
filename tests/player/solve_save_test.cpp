// Saving a position with F9: exactly the Glyphogram's own record is rewritten, with no Hilite
// and every cell agreeing with its key, and loading it again shows the saved letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player.h"
#include "test_support/player_test_support.h"

namespace {

constexpr uint8_t kHiliteAttr = 0x4E;
constexpr uint8_t kFullFilledAttr = 0x1E;
constexpr uint8_t kLetterCellAttr = 0x4F;

class SolveSaveTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    reference_ = FixtureBytes("REFERENCE.GLP");
    ASSERT_EQ(reference_.size(), 3u * kPuzzleRecordSize);
    WriteBytes("REFERENCE.GLP", reference_);
    OpenPuzzleFileNamed("REFERENCE.GLP");
  }
  void Restart() {
    ResetState();
    StartHeadlessScreen();
    OpenPuzzleFileNamed("REFERENCE.GLP");
  }
  Bytes reference_;
};

TEST_F(SolveSaveTest, TheReferencePositionLoadsWithItsLetters) {
  ASSERT_TRUE(RunsOutOfScript([] { SolvePuzzle(1); }));
  EXPECT_TRUE(BoardAgreesWithKeys(currentRecord));
  // "LOOK BEFORE YOU LEAP" on 20 columns from column 20: O and L entered.
  EXPECT_EQ(CellText(21, 5, 8), "L\xB3O\xB3O\xB3\xEA\xB3");
  EXPECT_EQ(HeadlessAttrAt(21, 5), kLetterCellAttr);
  EXPECT_EQ(HeadlessCharAt(16, 18), 'O');  // entry 2 at x 14, its letter at 16
  EXPECT_EQ(HeadlessAttrAt(16, 18), kFullFilledAttr);
  EXPECT_EQ(HeadlessAttrAt(7, 18), kHiliteAttr);  // entry 1 is the Hilite
}

TEST_F(SolveSaveTest, SaveRewritesOnlyItsRecordAndComesBackTheSame) {
  // Glyphogram 2: T on entry 1, the cheat on entry 3, practice mode on, then save and leave.
  ScriptCodesAsCharacters({'t', KeyRight, KeyRight, KeyF6, KeyF5, KeyF9, KeyEsc});
  ASSERT_FALSE(RunsOutOfScript([] { SolvePuzzle(2); }));
  const char third = static_cast<char>(currentRecord.keys[2].solution);
  ClosePuzzleFile();

  const Bytes saved = ReadBytes("REFERENCE.GLP");
  ASSERT_EQ(saved.size(), reference_.size());
  for (int n : {0, 1}) {
    EXPECT_EQ(RecordBytes(saved, n, kPuzzleRecordSize),
              RecordBytes(reference_, n, kPuzzleRecordSize))
        << "record " << n;
  }
  EXPECT_NE(RecordBytes(saved, 2, kPuzzleRecordSize),
            RecordBytes(reference_, 2, kPuzzleRecordSize));
  for (int k = 1; k <= kKeyEntries; ++k) {
    EXPECT_EQ(saved[2 * kPuzzleRecordSize + 873 + 6 * (k - 1) + 5], 0) << "highlight of " << k;
  }
  const PuzzleRecord stored = DecodeRecord(saved, 2);
  EXPECT_EQ(stored.keys[0].entered, 'T');
  EXPECT_EQ(stored.keys[2].entered, third);
  EXPECT_EQ(stored.keys[1].entered, ' ');
  EXPECT_TRUE(BoardAgreesWithKeys(stored));

  // Loaded again: the letters in the key list and on the board, the Hilite back on entry 1,
  // practice mode off.
  Restart();
  ASSERT_TRUE(RunsOutOfScript([] { SolvePuzzle(2); }));
  EXPECT_EQ(Hilites(currentRecord), std::vector<int>{1});
  const KeyEntry& one = currentRecord.keys[0];
  const KeyEntry& three = currentRecord.keys[2];
  EXPECT_EQ(HeadlessCharAt(one.x + 2, one.y), 'T');
  EXPECT_EQ(HeadlessAttrAt(one.x, one.y), kHiliteAttr);
  EXPECT_EQ(HeadlessCharAt(three.x + 2, three.y), third);
  EXPECT_EQ(HeadlessAttrAt(three.x, three.y), kFullFilledAttr);
  EXPECT_EQ(HeadlessAttrAt(31, 25), 0x0F);  // "Train" not lit
  // Every cell of entry 1's symbol shows the T, wrong as it may be.
  int shownT = 0;
  for (int row = 1; row <= currentRecord.rows; ++row) {
    for (int column = 1; column <= currentRecord.columns; ++column) {
      const BoardCell& cell = currentRecord.cells[column - 1][row - 1];
      if (cell.symbol != one.symbol) continue;
      ++shownT;
      EXPECT_EQ(HeadlessCharAt(cell.x, cell.y), 'T');
      EXPECT_EQ(HeadlessAttrAt(cell.x, cell.y), kLetterCellAttr);
    }
  }
  EXPECT_GT(shownT, 0);
}

TEST_F(SolveSaveTest, PlayGoesOnAfterSavingWhereItWas) {
  ScriptCodesAsCharacters({KeyRight, KeyRight, 'Q', KeyF5, KeyF9, 'Z'});
  ASSERT_TRUE(RunsOutOfScript([] { SolvePuzzle(1); }));
  EXPECT_EQ(Hilites(currentRecord), std::vector<int>{3});
  EXPECT_EQ(HeadlessAttrAt(currentRecord.keys[2].x, currentRecord.keys[2].y), kHiliteAttr);
  EXPECT_EQ(currentRecord.keys[2].entered, 'Q');  // practice mode still on: Z refused
  EXPECT_EQ(HeadlessTones().size(), 1u);
  EXPECT_TRUE(RecordFileIsOpen(puzzleFile));
  // What was saved is the position before the refused Z, with the file still whole.
  const PuzzleRecord stored = DecodeRecord(ReadBytes("REFERENCE.GLP"), 1);
  EXPECT_EQ(stored.keys[2].entered, 'Q');
  EXPECT_EQ(stored.keys[1].entered, 'O');
  EXPECT_TRUE(BoardAgreesWithKeys(stored));
}

}  // namespace
