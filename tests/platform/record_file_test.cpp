// Files of records: whole records only, names matched without regard to case, and the safe
// replacement of one file by another.
#include "platform/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/run_error.h"
#include "platform/scratch_dir.h"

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
  BeginReplaceFile(file, "list.glp", "LIST.TMP", kSize);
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
  BeginReplaceFile(file, "NEW.glp", "NEW.TMP", kSize);
  WriteRecords(file, {3});
  CloseRecordFile(file);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"LIST.GLP", "NEW.glp"}));
  EXPECT_EQ(ReadBytes("NEW.glp"), Record(3));
}

}  // namespace
