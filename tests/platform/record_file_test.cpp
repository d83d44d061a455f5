// Files of records: whole records only, names matched without regard to case, and the safe
// replacement of one file by another.
#include "platform/files/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/run_error.h"
#include "test_support/scratch_dir.h"

namespace {

constexpr int kSize = 8;

class RecordFileTest : public ScratchDirTest {};

Bytes Record(uint8_t fill) {
  return Bytes(kSize, fill);
}

void WriteRecords(RecordFile& file, std::initializer_list<uint8_t> fills) {
  for (uint8_t fill : fills) WriteRecord(file, Record(fill));
}

TEST_F(RecordFileTest, WritesAndReadsWholeRecordsAtAnyPosition) {
  RecordFile file;
  AssignRecordFile(file, "DATA.BIN", kSize);
  CreateRecordFile(file);
  WriteRecords(file, {1, 2, 3});
  SeekRecord(file, 1);
  WriteRecord(file, Record(9));
  EXPECT_EQ(RecordCount(file), 3);
  CloseRecordFile(file);

  Bytes expected;
  for (uint8_t fill : {1, 9, 3}) expected.insert(expected.end(), kSize, fill);
  EXPECT_EQ(ReadBytes("DATA.BIN"), expected);

  OpenRecordFile(file);
  Bytes got(kSize);
  SeekRecord(file, 2);
  ReadRecord(file, got);
  EXPECT_EQ(got, Record(3));
  EXPECT_TRUE(AtEndOfRecords(file));
  SeekRecord(file, 0);
  ReadRecord(file, got);
  EXPECT_EQ(got, Record(1));
  EXPECT_FALSE(AtEndOfRecords(file));
  CloseRecordFile(file);
}

TEST_F(RecordFileTest, StrayBytesAfterTheLastRecordAreNotARecord) {
  struct Case {
    size_t bytes;
    int32_t records;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {7, 0}, {8, 1}, {8 * 3 + 5, 3}}) {
    WriteBytes("DATA.BIN", Bytes(c.bytes, 0xAA));
    RecordFile file;
    AssignRecordFile(file, "DATA.BIN", kSize);
    OpenRecordFile(file);
    EXPECT_EQ(RecordCount(file), c.records) << c.bytes;
    SeekRecord(file, c.records);
    Bytes got(kSize);
    EXPECT_EQ(RunErrorOf([&] { ReadRecord(file, got); }), kErrDiskRead) << c.bytes;
    CloseRecordFile(file);
  }
}

TEST_F(RecordFileTest, NamesAreMatchedWithoutRegardToCase) {
  WriteBytes("name.glp", Record(5));
  RecordFile file;
  AssignRecordFile(file, "NAME.GLP", kSize);
  OpenRecordFile(file);
  Bytes got(kSize);
  ReadRecord(file, got);
  EXPECT_EQ(got, Record(5));
  CloseRecordFile(file);

  // Creating under another case truncates the existing file instead of adding a second one.
  WriteBytes("NAME.GLP", Bytes(3 * kSize, 7));
  std::filesystem::remove("name.glp");
  AssignRecordFile(file, "NAME.glp", kSize);
  CreateRecordFile(file);
  WriteRecords(file, {4});
  CloseRecordFile(file);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"NAME.GLP"});
  EXPECT_EQ(ReadBytes("NAME.GLP"), Record(4));

  EraseFile("name.GLP");
  EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(RecordFileTest, RenameRefusesToReplaceAnotherFile) {
  WriteBytes("A.TMP", Record(1));
  WriteBytes("b.gsr", Record(2));
  EXPECT_EQ(RunErrorOf([] { RenameFile("A.TMP", "B.GSR"); }), kErrAccessDenied);
  RenameFile("a.tmp", "C.gsr");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"C.gsr", "b.gsr"}));
  RenameFile("c.GSR", "c.gsr");  // the same file in another case
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"b.gsr", "c.gsr"}));
}

TEST_F(RecordFileTest, ReplacementTakesEffectWhole) {
  WriteBytes("LIST.GLP", Bytes(2 * kSize, 1));
  chmod("LIST.GLP", 0640);
  RecordFile file;
  BeginReplaceFile(file, "list.glp", kSize);
  WriteRecords(file, {7, 8, 9});
  // Until the close the old file stands unchanged.
  EXPECT_EQ(ReadBytes("LIST.GLP"), Bytes(2 * kSize, 1));
  CloseRecordFile(file);

  Bytes expected;
  for (uint8_t fill : {7, 8, 9}) expected.insert(expected.end(), kSize, fill);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"LIST.GLP"});
  EXPECT_EQ(ReadBytes("LIST.GLP"), expected);
  struct stat info {};
  ASSERT_EQ(stat("LIST.GLP", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // A replacement of a file that does not exist yet simply creates it.
  BeginReplaceFile(file, "NEW.glp", kSize);
  WriteRecords(file, {3});
  CloseRecordFile(file);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"LIST.GLP", "NEW.glp"}));
  EXPECT_EQ(ReadBytes("NEW.glp"), Record(3));
}

// Record numbers are counted in 64 bits, and a file with more records than a record number can
// address (the journal's 32-bit field, the programs' counts) is refused with the range check
// error before anything is read or written, never taken for a smaller file. Sparse files make
// the sizes cheap.
TEST_F(RecordFileTest, AFileOfMoreRecordsThanANumberCanAddressIsRefused) {
  constexpr int64_t kLimit = 0x7fffffff;
  struct Case {
    const char* what;
    int64_t records;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"2^31 - 1 records, the most a file may hold", kLimit, false},
      {"2^31 records", kLimit + 1, true},
      {"2^32 - 1 records", (int64_t{1} << 32) - 1, true},
      {"2^32 + 1 records", (int64_t{1} << 32) + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("BIG.GLP", Record(1));
    ASSERT_EQ(truncate("BIG.GLP", static_cast<off_t>(c.records) * kSize + 3), 0);
    for (bool readOnly : {false, true}) {
      RecordFile file;
      AssignRecordFile(file, "BIG.GLP", kSize);
      const int error =
          RunErrorOf([&] { readOnly ? OpenRecordFileForReading(file) : OpenRecordFile(file); });
      EXPECT_EQ(error, c.refused ? kErrRangeCheck : 0);
      if (error != 0) continue;
      EXPECT_EQ(RecordCount(file), c.records);
      Bytes got(kSize);
      SeekRecord(file, 0);
      ReadRecord(file, got);
      EXPECT_EQ(got, Record(1));
      SeekRecord(file, c.records - 1);
      ReadRecord(file, got);
      EXPECT_EQ(got, Record(0));
      CloseRecordFile(file);
    }
    struct stat info {};
    ASSERT_EQ(stat("BIG.GLP", &info), 0);
    EXPECT_EQ(info.st_size, static_cast<off_t>(c.records) * kSize + 3) << "the file was changed";
  }

  // A record after the last one that may be, and a file that grew past it while open.
  RecordFile file;
  AssignRecordFile(file, "BIG.GLP", kSize);
  ASSERT_EQ(truncate("BIG.GLP", static_cast<off_t>(kLimit) * kSize), 0);
  OpenRecordFile(file);
  SeekRecord(file, kLimit);
  EXPECT_EQ(RunErrorOf([&] { WriteRecordSafely(file, Record(2)); }), kErrRangeCheck);
  EXPECT_EQ(RunErrorOf([&] { WriteRecord(file, Record(2)); }), kErrRangeCheck);
  struct stat info {};
  ASSERT_EQ(stat("BIG.GLP", &info), 0);
  EXPECT_EQ(info.st_size, static_cast<off_t>(kLimit) * kSize);
  ASSERT_EQ(truncate("BIG.GLP", static_cast<off_t>(kLimit + 1) * kSize), 0);
  EXPECT_EQ(RunErrorOf([&] { RecordCount(file); }), kErrRangeCheck);
  CloseRecordFile(file);
}

}  // namespace
