// The source file: a new file of one zero header, appends and in-place rewrites, the copy into
// the puzzle record, and the compaction that drops marked Glyphograms.
#include "puzzle/source_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files/file_faults.h"
#include "puzzle/puzzle_file.h"
#include "test_support/puzzle_test_support.h"

namespace {

// Takes a source file through creation, appends, rewrites and compaction, and checks the bytes
// left on disk. Records travel through the shared workRecord: ReadSource(n) fills it, a test
// changes a field, and WriteSource(n) stores it again. Record 0 is the header and the Glyphograms
// count from 1. The open file is shared state too, so a test closes it before QuotesOnDisk opens a
// file for itself. The last test repeats one compaction with a fault placed one file operation
// later each round, until the compaction gets through.
class SourceFileTest : public PuzzleDataTest {};

// A Glyphogram as the editor would add it: one row, distinct description and quotation.
void FillWorkRecord(const std::string& quote, const std::string& description) {
  // Start from an empty record, or the deleted mark and cells of the record handled before would
  // be written along with the new quotation.
  workRecord = SourceRecord{};
  workRecord.quoteRow1 = quote;
  workRecord.description = description;
  workRecord.columns = static_cast<int16_t>(quote.size());
  workRecord.rows = 1;
  std::string line;
  for (size_t c = 0; c < quote.size(); ++c) {
    // A space keeps its own code and does not go through ReferenceSymbol.
    uint8_t symbol = quote[c] == ' ' ? ' ' : ReferenceSymbol(quote[c]);
    line += static_cast<char>(symbol);
    // Cells are indexed by column first, then row. For "ONE" the first value runs 10, 12, 14, and
    // a space gets kBlankCell as its last value in place of a symbol.
    workRecord.cells[c][0] =
        BoardCell{uint8_t(10 + 2 * c), 5, symbol, quote[c] == ' ' ? kBlankCell : symbol};
  }
  workRecord.lines[0] = line;
  workRecord.keyCount = 1;
  workRecord.keys[0] = KeyEntry{7, 18, ReferenceSymbol(quote[0]), uint8_t(quote[0]), ' ', 0};
}

void AddGlyphograms(std::initializer_list<const char*> quotes) {
  for (const char* quote : quotes) {
    FillWorkRecord(quote, std::string("About ") + quote);
    // The header is not counted, so count + 1 is the number just past the last record: with three
    // Glyphograms on file this writes record 4 and the file grows.
    WriteSource(CountSources() + 1);
  }
}

// Opens and closes the file itself and leaves the last record read in workRecord, so call it only
// when no source file is open and workRecord is no longer needed.
std::vector<std::string> QuotesOnDisk(const std::string& name) {
  OpenSourceFile(name);
  std::vector<std::string> quotes;
  for (int n = 1; n <= CountSources(); ++n) {
    ReadSource(n);
    quotes.push_back(workRecord.quoteRow1);
  }
  CloseSourceFile();
  return quotes;
}

TEST_F(SourceFileTest, ANewFileIsOneHeaderOfZeros) {
  OpenSourceFile(SourceNameFor("MYQUOTES.TXT"));
  EXPECT_EQ(CountSources(), 0);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"MYQUOTES.gsr"});
  EXPECT_EQ(ReadBytes("MYQUOTES.gsr"), Bytes(kSourceRecordSize, 0));

  // The author's name goes into the header's description and nowhere else.
  ReadSource(0);
  workRecord.description = "Ada Lovelace";
  WriteSource(0);
  // Read while the file is still open, so the write must have reached it by the time WriteSource
  // returns.
  Bytes header = ReadBytes("MYQUOTES.gsr");
  ASSERT_EQ(header.size(), size_t(kSourceRecordSize));
  for (size_t i = 0; i < header.size(); ++i) {
    // The description is stored as a length byte at 262 followed by its characters: 1 + 12 for
    // this name, bytes 262 to 274.
    bool inDescription = i >= 262 && i < 262 + 13;
    if (!inDescription) {
      EXPECT_EQ(header[i], 0) << "byte " << i;
    }
  }
  EXPECT_EQ(header[262], 12);
  CloseSourceFile();
}

TEST_F(SourceFileTest, AppendsAndMarksInPlace) {
  OpenSourceFile("quotes.gsr");
  AddGlyphograms({"ONE", "TWO", "THREE"});
  EXPECT_EQ(CountSources(), 3);
  Bytes before = ReadBytes("quotes.gsr");
  EXPECT_EQ(before.size(), 4u * kSourceRecordSize);

  ReadSource(2);
  workRecord.deleted = 1;
  WriteSource(2);
  Bytes after = ReadBytes("quotes.gsr");
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // The deleted mark is the last byte of a record. Record 2 starts at 2 * kSourceRecordSize,
    // after the header and record 1, and so ends at 3 * kSourceRecordSize - 1.
    if (i == 3 * kSourceRecordSize - 1) {
      EXPECT_EQ(after[i], 1);
    } else {
      EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  CloseSourceFile();
  // An existing file is opened as it is, whatever the case of the name.
  EXPECT_EQ(QuotesOnDisk("QUOTES.GSR"), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
}

TEST_F(SourceFileTest, CopyToPuzzleRecordGivesThePuzzleFileRecords) {
  WriteBytes("REFERENCE.gsr", FixtureBytes("REFERENCE.gsr"));
  Bytes puzzles = FixtureBytes("REFERENCE.GLP");
  OpenSourceFile("REFERENCE.gsr");
  ReadSource(2);
  CopyToPuzzleRecord();
  Bytes encoded(kPuzzleRecordSize);
  EncodePuzzleRecord(currentRecord,
                     std::span<uint8_t, kPuzzleRecordSize>(encoded.data(), encoded.size()));
  // The encoding must match record 2 of the fixture puzzle file byte for byte, which also covers
  // fields this test does not name.
  EXPECT_EQ(encoded, RecordBytes(puzzles, 2, kPuzzleRecordSize));
  EXPECT_EQ(currentRecord.description, "A typing exercise");
  CloseSourceFile();
}

TEST_F(SourceFileTest, CompactionDropsMarkedGlyphogramsInOrder) {
  Bytes reference = FixtureBytes("REFERENCE.gsr");
  WriteBytes("REFERENCE.gsr", reference);  // record 2 is marked
  OpenSourceFile("REFERENCE.gsr");
  CompactSourceFile("REFERENCE.gsr");
  // Compaction replaces the file but leaves it open under the same name, so the caller can go on
  // reading records.
  EXPECT_TRUE(RecordFileIsOpen(sourceFile));
  EXPECT_EQ(CountSources(), 1);
  CloseSourceFile();
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"REFERENCE.gsr"});
  // The header and record 1 are what remains, the first two records' worth of bytes.
  Bytes expected(reference.begin(), reference.begin() + 2 * kSourceRecordSize);
  EXPECT_EQ(ReadBytes("REFERENCE.gsr"), expected);

  OpenSourceFile("mine.gsr");
  AddGlyphograms({"ONE", "TWO", "THREE", "FOUR"});
  // One mark in the middle and one on the last record. The survivors close up, so THREE moves from
  // number 3 to number 2.
  for (int n : {2, 4}) {
    ReadSource(n);
    workRecord.deleted = 1;
    WriteSource(n);
  }
  CompactSourceFile("mine.gsr");
  CloseSourceFile();
  EXPECT_EQ(QuotesOnDisk("mine.gsr"), (std::vector<std::string>{"ONE", "THREE"}));
  EXPECT_FALSE(Exists("mine.TMP"));
}

TEST_F(SourceFileTest, DeletingEveryGlyphogramRemovesBothFiles) {
  OpenSourceFile(SourceNameFor("MYQUOTES.TXT"));
  AddGlyphograms({"ONE", "TWO"});
  CreatePuzzleFile(PuzzleNameFor("MYQUOTES.TXT"));
  WriteNextPuzzle();
  ClosePuzzleFile();
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"MYQUOTES.glp", "MYQUOTES.gsr"}));
  for (int n : {1, 2}) {
    ReadSource(n);
    workRecord.deleted = 1;
    WriteSource(n);
  }
  CompactSourceFile("MYQUOTES.gsr");
  // With no Glyphogram left there is no file to keep open, which is why this test has no
  // CloseSourceFile call after compacting.
  EXPECT_FALSE(RecordFileIsOpen(sourceFile));
  EXPECT_TRUE(DirectoryNames().empty());
}

// A failure at any step of a compaction (a full disk, a failing drive) ends the program, and
// the source file is then still there, holding either all of the old or all of the new records.
TEST_F(SourceFileTest, AFailureAtAnyStepOfACompactionKeepsTheSourceFile) {
  OpenSourceFile("safe.gsr");
  AddGlyphograms({"ONE", "TWO", "THREE"});
  ReadSource(2);
  workRecord.deleted = 1;
  WriteSource(2);
  CloseSourceFile();
  Bytes oldFile = ReadBytes("safe.gsr");
  Bytes newFile(oldFile.begin(), oldFile.begin() + 2 * kSourceRecordSize);
  // Records 0 and 1 are followed directly by record 3; the marked record 2 is skipped.
  newFile.insert(newFile.end(), oldFile.begin() + 3 * kSourceRecordSize, oldFile.end());

  for (int err : {ENOSPC, EIO}) {
    bool completed = false;
    for (int step = 1; !completed; ++step) {
      // Ends the test if the compaction never gets through, since the loop has no other bound.
      ASSERT_LT(step, 100);
      WriteBytes("safe.gsr", oldFile);
      // The round before may have stopped with a temporary file half written, and each round must
      // start from the same directory.
      std::filesystem::remove("safe.TMP");
      ClearFileFaults();
      OpenSourceFile("safe.gsr");
      // Clearing again after the open restarts the operation count, so step 1 is the first
      // operation of the compaction itself.
      ClearFileFaults();
      InjectFileFault(step, err);
      int code = RunErrorOf([] { CompactSourceFile("safe.gsr"); });
      // Fewer operations than step means the fault was never reached. If the compaction takes n
      // operations, rounds 1 to n fail and round n + 1 completes. The count has to be read before
      // the faults are cleared.
      completed = FileOperationCount() < step;
      ClearFileFaults();
      ResetState();
      if (completed) {
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ReadBytes("safe.gsr"), newFile);
        EXPECT_FALSE(Exists("safe.TMP"));
        EXPECT_GT(step, 5);  // the compaction took several steps, each of which was failed
      } else {
        EXPECT_NE(code, 0) << "step " << step;
        ASSERT_TRUE(Exists("safe.gsr")) << "step " << step;
        Bytes now = ReadBytes("safe.gsr");
        // Both contents are allowed because the failure may come before or after the new file
        // takes the old one's place.
        EXPECT_TRUE(now == oldFile || now == newFile) << "step " << step << ", " << now.size();
      }
    }
  }
}

}  // namespace
