// The journal as the next open finds it: a whole journal of this file is played back, a torn
// one, one with a wrong checksum and one left for an earlier file of the same name are dropped,
// and none is left afterwards. The journal is made by hand from its documented layout, so that
// the layout itself is held to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/hidden_names.h"
#include "platform/record_file.h"
#include "platform/scratch_dir.h"

namespace {

class JournalTest : public ScratchDirTest {};

constexpr int kSize = 16;

void PutLittle(Bytes& bytes, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The journal of record `n` of the file `name`, to be written over it with `fill` bytes.
Bytes JournalFor(const std::string& name, uint32_t n, uint8_t fill) {
  struct stat info {};
  EXPECT_EQ(stat(name.c_str(), &info), 0);
  Bytes bytes = {'G', 'L', 'Y', 'P', 'H', 'O', 'J', '1'};
  PutLittle(bytes, info.st_dev, 8);
  PutLittle(bytes, info.st_ino, 8);
  PutLittle(bytes, kSize, 4);
  PutLittle(bytes, n, 4);
  bytes.insert(bytes.end(), kSize, fill);
  PutLittle(bytes, crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())), 4);
  return bytes;
}

Bytes Records(std::initializer_list<uint8_t> fills) {
  Bytes bytes;
  for (uint8_t fill : fills) bytes.insert(bytes.end(), kSize, fill);
  return bytes;
}

TEST_F(JournalTest, TheNextOpenPlaysBackAWholeJournalAndDropsAnyOther) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;  // what happened to the journal
    bool earlierFile;                   // the data file was replaced since the journal was made
    Bytes want;
    bool readOnly = false;  // the file is opened for reading only (the editor's check of it)
  };
  const std::vector<Case> cases = {
      {"whole", [](Bytes&) {}, false, Records({1, 9, 1})},
      {"torn", [](Bytes& j) { j.resize(j.size() / 2); }, false, Records({1, 1, 1})},
      {"empty", [](Bytes& j) { j.clear(); }, false, Records({1, 1, 1})},
      {"a record byte changed", [](Bytes& j) { j[40] ^= 1; }, false, Records({1, 1, 1})},
      {"another record size", [](Bytes& j) { j[24] = kSize / 2; }, false, Records({1, 1, 1})},
      {"for an earlier file of that name", [](Bytes&) {}, true, Records({1, 1, 1})},
      {"whole, opened for reading", [](Bytes&) {}, false, Records({1, 9, 1}), true},
      {"torn, opened for reading", [](Bytes& j) { j.resize(j.size() / 2); }, false,
       Records({1, 1, 1}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : DirectoryNames()) unlink(name.c_str());
    WriteBytes("DATA.GLP", Records({1, 1, 1}));
    Bytes journal = JournalFor("DATA.GLP", 1, 9);
    c.spoil(journal);
    WriteBytes(JournalPathFor("DATA.GLP"), journal);
    if (c.earlierFile) {
      WriteBytes("NEW", Records({1, 1, 1}));
      ASSERT_EQ(rename("NEW", "DATA.GLP"), 0);
    }

    RecordFile file;
    AssignRecordFile(file, "data.glp", kSize);
    EXPECT_EQ(
        RunErrorOf([&] { c.readOnly ? OpenRecordFileForReading(file) : OpenRecordFile(file); }), 0);
    Bytes got(kSize);
    SeekRecord(file, 1);
    ReadRecord(file, got);
    CloseRecordFile(file);
    EXPECT_EQ(got, Bytes(kSize, c.want[kSize]));
    EXPECT_EQ(ReadBytes("DATA.GLP"), c.want);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"DATA.GLP"});
  }
}

// The journal's name has a fixed length whatever the file's name, so a file of the longest name
// the system takes can still be saved; two names never share a journal.
TEST_F(JournalTest, HiddenNamesFitAnyNameAndNeverMeet) {
  const std::string longest(255, 'a');
  for (const std::string& name : {std::string("Q.glp"), longest, "dir/" + longest}) {
    const std::string journal = NamePart(JournalPathFor(name));
    EXPECT_EQ(journal.front(), '.');
    EXPECT_LE(journal.size(), 32u);
    EXPECT_EQ(DirectoryPart(JournalPathFor(name)), DirectoryPart(name));
  }
  EXPECT_NE(JournalPathFor("Q.glp"), JournalPathFor("Q.gsr"));
  EXPECT_NE(JournalPathFor("Q.glp"), JournalPathFor("q.glp"));
  const std::string temp = NamePart(TempPathIn("."));
  EXPECT_EQ(temp.front(), '.');
  EXPECT_LE(temp.size(), 32u);
  EXPECT_NE(TempPathIn("."), TempPathIn("."));
}

}  // namespace
