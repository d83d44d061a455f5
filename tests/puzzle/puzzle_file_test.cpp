// The puzzle file: opening reads the creator, counting whole records, loading, saving one record
// in place, and writing a new file that replaces the old one only when complete.
#include "puzzle/puzzle_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files/file_faults.h"
#include "test_support/puzzle_test_support.h"

namespace {

// Runs the puzzle-file functions on files in a fresh directory and checks both the records they
// return and the bytes left on disk. The functions share state: opening sets the current file and
// creatorName, loading fills currentRecord, and saving or writing takes its data from there. So a
// test opens or creates a file first, changes currentRecord, then saves and closes. Copies of the
// reference file, three records of 1053 bytes with the creator in record 0, serve as input and as
// the expected output.
class PuzzleFileTest : public PuzzleDataTest {};

TEST_F(PuzzleFileTest, OpensTheReferenceFileAndListsItsTitles) {
  // The name on disk and the name opened differ in case, so the open must find the file whatever
  // the case.
  WriteBytes("reference.glp", FixtureBytes("REFERENCE.GLP"));
  OpenPuzzleFileNamed("REFERENCE.GLP");
  EXPECT_EQ(creatorName, "Ada Lovelace");
  EXPECT_EQ(CountPuzzles(), 2);

  RewindPuzzleFile();
  std::vector<std::string> titles;
  // The count leaves out the creator's record, so the loop includes its upper bound: a count of 2
  // means reading records 0, 1 and 2.
  for (int n = 0; n <= CountPuzzles(); ++n) {
    ReadNextPuzzle();
    titles.push_back(currentRecord.description);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Ada Lovelace", "Proverb", "A typing exercise"}));

  LoadPuzzle(1);
  EXPECT_EQ(currentRecord.columns, 20);
  EXPECT_EQ(currentRecord.keys[1].entered, 'O');
  ClosePuzzleFile();
}

TEST_F(PuzzleFileTest, CountsOnlyWholeRecords) {
  Bytes reference = FixtureBytes("REFERENCE.GLP");
  struct Case {
    size_t bytes;
    int count;
  };
  // One record goes to the creator: 3 * 1053 + 1052 = 4211 bytes hold three whole records, hence
  // two puzzles, and the incomplete fourth is ignored.
  for (const Case& c :
       std::vector<Case>{{1053, 0}, {1053 + 7, 0}, {3 * 1053, 2}, {3 * 1053 + 1052, 2}}) {
    // The limit keeps the copy inside the 3159 reference bytes; the resize then pads the longest
    // case with filler.
    Bytes file(reference.begin(), reference.begin() + std::min(c.bytes, reference.size()));
    file.resize(c.bytes, 0x55);
    WriteBytes("COUNT.GLP", file);
    OpenPuzzleFileNamed("COUNT.GLP");
    EXPECT_EQ(CountPuzzles(), c.count) << c.bytes;
    EXPECT_EQ(creatorName, "Ada Lovelace");
    ClosePuzzleFile();
  }
}

TEST_F(PuzzleFileTest, SavingRewritesExactlyTheBytesOfItsRecord) {
  Bytes reference = FixtureBytes("REFERENCE.GLP");
  Bytes stray = {1, 2, 3};
  Bytes before = reference;
  // The tail makes the file end in a partial record, which the save must neither cut off nor
  // overwrite.
  before.insert(before.end(), stray.begin(), stray.end());
  WriteBytes("SAVE.GLP", before);

  OpenPuzzleFileNamed("SAVE.GLP");
  LoadPuzzle(2);
  // The player enters a letter: the key's entered letter and every cell with its symbol.
  KeyEntry& key = currentRecord.keys[4];
  key.entered = key.solution;
  key.highlight = 1;
  for (auto& column : currentRecord.cells) {
    for (BoardCell& cell : column) {
      if (cell.symbol == key.symbol) cell.shown = key.solution;
    }
  }
  key.highlight = 0;
  // Loading overwrites currentRecord, so the expected values need a copy of their own.
  PuzzleRecord saved = currentRecord;
  SavePuzzle(2);
  ReopenPuzzleFile();

  Bytes after = ReadBytes("SAVE.GLP");
  ASSERT_EQ(after.size(), before.size());
  // firstChange starts one past the last index and stays there if no byte differs. The lower-bound
  // check below would accept that value, so a separate check rules it out.
  size_t firstChange = after.size(), lastChange = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] != before[i]) firstChange = std::min(firstChange, i), lastChange = i;
  }
  EXPECT_GE(firstChange, 2u * 1053);
  EXPECT_LT(lastChange, 3u * 1053);
  EXPECT_NE(firstChange, after.size()) << "the save changed nothing";

  // Loading another record first replaces currentRecord, so the values compared below must come
  // from the file and not from memory.
  LoadPuzzle(1);
  LoadPuzzle(2);
  EXPECT_EQ(currentRecord.keys[4].entered, saved.keys[4].solution);
  for (int c = 0; c < kBoardColumns; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      EXPECT_EQ(currentRecord.cells[c][r].shown, saved.cells[c][r].shown);
    }
  }
  for (const KeyEntry& entry : currentRecord.keys) EXPECT_EQ(entry.highlight, 0);
  ClosePuzzleFile();
}

TEST_F(PuzzleFileTest, OpeningFailuresEndWithTheirNumbers) {
  WriteBytes("LOCKED.GLP", FixtureBytes("REFERENCE.GLP"));
  chmod("LOCKED.GLP", 0444);
  WriteBytes("EMPTY.GLP", {});
  WriteBytes("HALF.GLP", Bytes(500, 0));
  // Open modes let these two files fail for their length and not for their permissions.
  chmod("EMPTY.GLP", 0666);
  chmod("HALF.GLP", 0666);
  // Root passes permission checks, so the read-only file can be refused only after privileges are
  // dropped.
  BecomeUnprivileged();
  struct Case {
    const char* name;
    int code;
  };
  for (const Case& c : std::vector<Case>{{"LOCKED.GLP", kErrAccessDenied},
                                         {"MISSING.GLP", kErrFileNotFound},
                                         {"EMPTY.GLP", kErrDiskRead},
                                         {"HALF.GLP", kErrDiskRead}}) {
    EXPECT_EQ(RunErrorOf([&] { OpenPuzzleFileNamed(c.name); }), c.code) << c.name;
    ResetState();
  }
}

TEST_F(PuzzleFileTest, WritingANewFileGivesTheReferenceBytes) {
  Bytes reference = FixtureBytes("REFERENCE.GLP");
  // The old file is longer than the new one, 5265 bytes against 3159, so any leftover tail would
  // show in the final comparison.
  WriteBytes("BOOK.GLP", Bytes(5 * 1053, 0x77));  // an older version under another case
  std::vector<PuzzleRecord> records;
  for (int n = 0; n < 3; ++n) {
    records.emplace_back();
    DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize>(
                           reference.data() + n * kPuzzleRecordSize, kPuzzleRecordSize),
                       records.back());
  }

  CreatePuzzleFile("book.glp");
  for (const PuzzleRecord& record : records) {
    currentRecord = record;
    WriteNextPuzzle();
  }
  EXPECT_EQ(ReadBytes("BOOK.GLP"), Bytes(5 * 1053, 0x77));  // untouched until complete
  ClosePuzzleFile();
  // A single name shows that the new file took over the existing spelling and that no temporary
  // file remains.
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"BOOK.GLP"});
  EXPECT_EQ(ReadBytes("BOOK.GLP"), reference);
}

TEST_F(PuzzleFileTest, AFailedRebuildLeavesTheOldFile) {
  Bytes old = FixtureBytes("REFERENCE.GLP");
  WriteBytes("BOOK.glp", old);
  ClearFileFaults();
  CreatePuzzleFile("BOOK.glp");
  currentRecord.description = "New";
  WriteNextPuzzle();
  // The fault is set after one successful write, so the rebuild breaks off with part of the new
  // file already written.
  InjectFileFault(1, ENOSPC);
  EXPECT_EQ(RunErrorOf([] { WriteNextPuzzle(); }), kErrDiskWrite);
  EXPECT_EQ(ReadBytes("BOOK.glp"), old);
}

TEST_F(PuzzleFileTest, NamesComeFromTheTextBeforeTheFirstFullStop) {
  struct Case {
    const char* typed;
    const char* source;
    const char* puzzle;
  };
  for (const Case& c : std::vector<Case>{
           {"MYQUOTES.TXT", "MYQUOTES.gsr", "MYQUOTES.glp"},
           {"MYQUOTES", "MYQUOTES.gsr", "MYQUOTES.glp"},
           {"my.quotes.gsr", "my.gsr", "my.glp"},
       }) {
    EXPECT_EQ(SourceNameFor(c.typed), c.source);
    // The puzzle name is derived from a name that already has an extension, which must be replaced
    // and not appended to.
    EXPECT_EQ(PuzzleNameFor(SourceNameFor(c.typed)), c.puzzle);
  }
}

}  // namespace
