// The journal as the next open finds it: a whole journal of this file is played back, a torn
// one, one with a wrong checksum and one left for an earlier file of the same name are dropped,
// and none is left afterwards. A forged journal (a record number outside the file, a record size
// that is not the file's) changes nothing; a journal name taken by something that is not a
// journal of ours (a FIFO, a directory, a link, another user's file, a live program's journal)
// neither holds up the open nor stops later saves from going through a journal; with both names
// taken the save goes in place. A journal is played back only when it is exactly one: its size,
// its magic and the file's identity. The journal is
// made by hand from its documented layout, so that the layout itself is held to.
#include "platform/files/record_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/hidden_names.h"
#include "platform/files/record_file.h"
#include "platform/files/record_runs.h"
#include "test_support/scratch_dir.h"

namespace {

class JournalTest : public ScratchDirTest {};

constexpr int kSize = 16;

void PutLittle(Bytes& bytes, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The journal of record `n` of the file `name`, to be written over it with `fill` bytes: a
// record of `body` bytes, said to be of `size` bytes, with the checksum that makes it whole.
Bytes JournalFor(const std::string& name, uint32_t n, uint8_t fill, uint32_t size = kSize,
                 size_t body = kSize) {
  struct stat info {};
  EXPECT_EQ(stat(name.c_str(), &info), 0);
  Bytes bytes = {'G', 'L', 'Y', 'P', 'H', 'O', 'J', '1'};
  PutLittle(bytes, info.st_dev, 8);
  PutLittle(bytes, info.st_ino, 8);
  PutLittle(bytes, size, 4);
  PutLittle(bytes, n, 4);
  bytes.insert(bytes.end(), body, fill);
  PutLittle(bytes, crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())), 4);
  return bytes;
}

// The same in this release's layout: "GLYPHOJ2", the spent mark, 4 zero bytes, the sequence
// number, the device and inode, the record size and number, the record, and the CRC-32 of all
// from the sequence number on.
Bytes KeptJournalFor(const std::string& name, uint32_t n, uint8_t fill, uint64_t sequence,
                     bool spent) {
  struct stat info {};
  EXPECT_EQ(stat(name.c_str(), &info), 0);
  Bytes bytes = {'G', 'L', 'Y', 'P', 'H', 'O', 'J', '2'};
  PutLittle(bytes, spent ? 1 : 0, 4);
  PutLittle(bytes, 0, 4);
  PutLittle(bytes, sequence, 8);
  PutLittle(bytes, info.st_dev, 8);
  PutLittle(bytes, info.st_ino, 8);
  PutLittle(bytes, kSize, 4);
  PutLittle(bytes, n, 4);
  bytes.insert(bytes.end(), kSize, fill);
  PutLittle(bytes, crc32(0L, bytes.data() + 16, static_cast<uInt>(bytes.size() - 16)), 4);
  return bytes;
}

// Gives a journal changed by hand the checksum that makes it whole again: the CRC-32 of its
// bytes from `from` (0 in an earlier release's layout, 16 in this one's) up to the checksum.
void Reseal(Bytes& j, size_t from) {
  const uLong crc = crc32(0L, j.data() + from, static_cast<uInt>(j.size() - 4 - from));
  for (int i = 0; i < 4; ++i)
    j[j.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
}

uint64_t LittleAt(const Bytes& bytes, size_t at, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<size_t>(i)];
  return value;
}

void RemoveAll() {
  for (const std::string& name : DirectoryNames()) std::filesystem::remove_all(name);
}

mode_t TypeOf(const std::string& name) {
  struct stat info {};
  return lstat(name.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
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
      {"a byte longer than a journal", [](Bytes& j) { j.push_back(0); }, false, Records({1, 1, 1})},
      {"another magic, its checksum made to match",
       [](Bytes& j) {
         j[7] = '9';
         Reseal(j, 0);
       },
       false, Records({1, 1, 1})},
      {"another device, its checksum made to match",
       [](Bytes& j) {
         j[8] ^= 1;
         Reseal(j, 0);
       },
       false, Records({1, 1, 1})},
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
  const std::string second = NamePart(UserJournalPathFor("dir/" + longest, 4294967295u));
  EXPECT_EQ(second.front(), '.');
  EXPECT_LE(second.size(), 40u);
  EXPECT_NE(UserJournalPathFor("Q.glp", 1000), JournalPathFor("Q.glp"));
  EXPECT_NE(UserJournalPathFor("Q.glp", 1000), UserJournalPathFor("Q.glp", 1001));
  EXPECT_NE(JournalPathFor("Q.glp"), JournalPathFor("Q.gsr"));
  EXPECT_NE(JournalPathFor("Q.glp"), JournalPathFor("q.glp"));
  const std::string temp = NamePart(TempPathIn("."));
  EXPECT_EQ(temp.front(), '.');
  EXPECT_LE(temp.size(), 32u);
  EXPECT_NE(TempPathIn("."), TempPathIn("."));
}

// Forged journals, whole and with the right checksum: played back only when the record size is
// the file's and the record number is inside the file (a rewrite never makes a file longer), so
// the file stays byte-identical otherwise; a journal under a user's second name is played back
// when that user is this one or the file's owner.
TEST_F(JournalTest, AForgedJournalChangesNothingAndASecondNameIsPlayedBack) {
  constexpr uid_t kOwner = 65533;  // the data file's owner, where a case gives it away
  constexpr uid_t kStranger = 65532;
  struct Case {
    const char* what;
    uint32_t number;
    uint32_t size;
    size_t body;
    bool played;
    int name = 0;  // 0: the first name; 1: this user's second name; 2: the owner's
    uid_t journalOwner = 0;
    bool kept = false;  // the journal is someone else's, left where it is
  };
  const std::vector<Case> cases = {
      {"a record number at the end", 3, kSize, kSize, false},
      {"a record number of 1000", 1000, kSize, kSize, false},
      {"a record number of 2^31 - 1", 0x7fffffff, kSize, kSize, false},
      {"a record number of 0xFFFFFFFF", 0xffffffff, kSize, kSize, false},
      {"a record size of 10", 1, 10, 10, false},
      {"half the file's record size", 1, kSize / 2, kSize / 2, false},
      {"the file's record size over a shorter record", 1, kSize, 10, false},
      {"whole, under this user's second name", 1, kSize, kSize, true, 1},
      {"whole, under the file owner's second name", 2, kSize, kSize, true, 2, kOwner},
      {"whole, by a stranger", 1, kSize, kSize, false, 0, kStranger, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.journalOwner != 0 && geteuid() != 0) continue;  // only root gives files away
    RemoveAll();
    const Bytes before = Records({1, 1, 1});
    WriteBytes("DATA.GLP", before);
    if (c.name == 2) {
      ASSERT_EQ(chown("DATA.GLP", kOwner, kOwner), 0);
    }
    const std::string journal = c.name == 0   ? JournalPathFor("DATA.GLP")
                                : c.name == 1 ? UserJournalPathFor("DATA.GLP", geteuid())
                                              : UserJournalPathFor("DATA.GLP", kOwner);
    const Bytes made = JournalFor("DATA.GLP", c.number, 9, c.size, c.body);
    WriteBytes(journal, made);
    if (c.journalOwner != 0) {
      ASSERT_EQ(chown(journal.c_str(), c.journalOwner, c.journalOwner), 0);
    }

    RecordFile file;
    AssignRecordFile(file, "data.glp", kSize);
    EXPECT_EQ(RunErrorOf([&] { OpenRecordFile(file); }), 0);
    CloseRecordFile(file);
    Bytes want = before;
    if (c.played) std::fill_n(want.begin() + c.number * kSize, kSize, 9);
    EXPECT_EQ(ReadBytes("DATA.GLP"), want);
    EXPECT_EQ(Exists(journal), c.kept);
    if (c.kept) {
      EXPECT_EQ(ReadBytes(journal), made);
    }
  }
}

// What one save made in a child process found: how long its open took, how many directory
// flushes the save asked for (a save through a journal flushes the journal's name), and the
// run-time error it ended with.
struct SaveReport {
  double openSeconds = -1;
  int directoryFlushes = -1;
  int error = -1;
};

// Opens DATA.GLP and saves record 1 as nines in a child process, so that an open that hangs
// cannot hang the test; false when the child reported nothing within a generous bound.
bool SaveInChild(SaveReport& report) {
  int answer[2];
  if (pipe(answer) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(answer[0]);
    SaveReport r;
    r.error = RunErrorOf([&] {
      RecordFile file;
      AssignRecordFile(file, "data.glp", kSize);
      const auto start = std::chrono::steady_clock::now();
      OpenRecordFile(file);
      r.openSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ClearFileFaults();
      SeekRecord(file, 1);
      WriteRecordSafely(file, Bytes(kSize, 9));
      r.directoryFlushes = DirectoryFlushCount();
      CloseRecordFile(file);
      ReleaseKeptJournals();  // the program done with the file
    });
    const bool sent = write(answer[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    _exit(sent ? 0 : 1);
  }
  close(answer[1]);
  pollfd wait = {answer[0], POLLIN, 0};
  const bool answered = pid > 0 && poll(&wait, 1, 20000) == 1 &&
                        read(answer[0], &report, sizeof report) == sizeof report;
  if (pid > 0) {
    if (!answered) kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(answer[0]);
  return answered;
}

// The journal's first name taken: the open goes on at once, what is there is left as it is (it
// is not ours to read or remove), and the save still goes through a journal, under this user's
// second name, which is gone afterwards.
TEST_F(JournalTest, ATakenJournalNameNeitherHoldsUpTheOpenNorStopsTheJournal) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    mode_t type;
  };
  std::vector<Case> cases = {
      {"a FIFO", [](const std::string& j) { ASSERT_EQ(mkfifo(j.c_str(), 0600), 0); }, S_IFIFO},
      {"a directory", [](const std::string& j) { ASSERT_EQ(mkdir(j.c_str(), 0700), 0); }, S_IFDIR},
      {"a symbolic link",
       [](const std::string& j) { ASSERT_EQ(symlink("ELSEWHERE", j.c_str()), 0); }, S_IFLNK},
  };
  if (geteuid() == 0) {
    cases.push_back({"another user's whole journal of this file",
                     [](const std::string& j) {
                       WriteBytes(j, JournalFor("DATA.GLP", 2, 5));
                       ASSERT_EQ(chown(j.c_str(), 65533, 65533), 0);
                     },
                     S_IFREG});
  }
  int heldFd = -1;
  cases.push_back({"a journal a live program writes, for an earlier file of this name",
                   [&](const std::string& j) {
                     WriteBytes("EARLIER", Records({1, 1, 1}));
                     WriteBytes(j, JournalFor("EARLIER", 2, 5));
                     heldFd = open(j.c_str(), O_RDONLY | O_CLOEXEC);
                     ASSERT_EQ(flock(heldFd, LOCK_EX | LOCK_NB), 0);
                     ASSERT_EQ(unlink("EARLIER"), 0);
                   },
                   S_IFREG});
  if (geteuid() == 0) {
    cases.push_back({"another user's journal of this release",
                     [](const std::string& j) {
                       WriteBytes(j, KeptJournalFor("DATA.GLP", 2, 5, 3, true));
                       ASSERT_EQ(chown(j.c_str(), 65533, 65533), 0);
                     },
                     S_IFREG});
  }
  // What a live program keeps (a shared mark) that is not a journal of this release to share.
  auto keptByOther = [&](std::function<Bytes()> bytes) {
    return [&heldFd, bytes](const std::string& j) {
      WriteBytes(j, bytes());
      heldFd = open(j.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(flock(heldFd, LOCK_SH | LOCK_NB), 0);
    };
  };
  cases.push_back({"a live program's file of a journal's size that is no journal",
                   keptByOther([] { return Bytes(52 + kSize, 0); }), S_IFREG});
  cases.push_back({"a live program's journal of this release, a byte longer", keptByOther([] {
                     Bytes longer = KeptJournalFor("DATA.GLP", 2, 5, 3, true);
                     longer.push_back(0);
                     return longer;
                   }),
                   S_IFREG});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAll();
    WriteBytes("DATA.GLP", Records({1, 1, 1}));
    const std::string journal = JournalPathFor("DATA.GLP");
    c.plant(journal);
    const Bytes planted = c.type == S_IFREG ? ReadBytes(journal) : Bytes();

    SaveReport report;
    ASSERT_TRUE(SaveInChild(report)) << "the open did not return";
    EXPECT_EQ(report.error, 0);
    EXPECT_LT(report.openSeconds, 1.0);
    EXPECT_EQ(report.directoryFlushes, 1) << "the save did not go through a journal";
    EXPECT_EQ(ReadBytes("DATA.GLP"), Records({1, 9, 1}));
    EXPECT_EQ(TypeOf(journal), c.type);
    if (c.type == S_IFREG) {
      EXPECT_EQ(ReadBytes(journal), planted);
    }
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{journal, "DATA.GLP"}));
    if (heldFd >= 0) close(heldFd);
    heldFd = -1;
  }
}

// A program's saves overwrite one journal in place: it is made, and its name flushed with the
// directory, at the first save only; each save flushes the journal and the record (two flushes)
// and leaves the journal spent, with a higher sequence number; closing and reopening the file
// between saves keeps it, and letting go of the file removes it.
TEST_F(JournalTest, SavesOverwriteOneKeptJournalInPlace) {
  WriteBytes("DATA.GLP", Records({1, 1, 1}));
  const std::string journal = JournalPathFor("DATA.GLP");
  RecordFile file;
  AssignRecordFile(file, "data.glp", kSize);
  ino_t inode = 0;
  uint64_t sequence = 0;
  for (uint8_t save = 1; save <= 3; ++save) {
    SCOPED_TRACE(static_cast<int>(save));
    OpenRecordFile(file);
    ClearFileFaults();
    SeekRecord(file, save % 2 + 1);
    WriteRecordSafely(file, Bytes(kSize, save + 4));
    EXPECT_EQ(FileFlushCount(), 2);
    EXPECT_EQ(DirectoryFlushCount(), save == 1 ? 1 : 0);
    CloseRecordFile(file);

    struct stat info {};
    ASSERT_EQ(lstat(journal.c_str(), &info), 0);
    if (save > 1) {
      EXPECT_EQ(info.st_ino, inode) << "the journal was made anew";
    }
    inode = info.st_ino;
    const Bytes j = ReadBytes(journal);
    ASSERT_EQ(j.size(), 52u + kSize);
    EXPECT_EQ(std::string(j.begin(), j.begin() + 8), "GLYPHOJ2");
    EXPECT_EQ(LittleAt(j, 8, 4), 1u) << "not marked spent";
    EXPECT_GT(LittleAt(j, 16, 8), sequence);
    sequence = LittleAt(j, 16, 8);
    EXPECT_EQ(Bytes(j.begin() + 48, j.begin() + 48 + kSize), Bytes(kSize, save + 4));
  }
  EXPECT_EQ(ReadBytes("DATA.GLP"), Records({1, 6, 7}));
  ReleaseKeptJournals();
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"DATA.GLP"});
}

// Two journals of one file (the first name and this user's second name): only the newest whole
// one is played back, and only when it is not spent; an older one may hold a record that a
// later write replaced. A journal of an earlier release counts as older than any of this one's.
TEST_F(JournalTest, OnlyTheNewestJournalIsPlayedBack) {
  struct Case {
    const char* what;
    std::function<Bytes()> first;
    std::function<Bytes()> second;
    Bytes want;
  };
  auto kept = [](uint8_t fill, uint64_t sequence, bool spent) {
    return [=] { return KeptJournalFor("DATA.GLP", 1, fill, sequence, spent); };
  };
  const std::vector<Case> cases = {
      {"the second newer", kept(5, 7, false), kept(6, 8, false), Records({1, 6, 1})},
      {"the first newer", kept(5, 9, false), kept(6, 8, false), Records({1, 5, 1})},
      {"the newer spent", kept(5, 9, true), kept(6, 8, false), Records({1, 1, 1})},
      {"the newer torn",
       [] {
         Bytes j = KeptJournalFor("DATA.GLP", 1, 5, 9, false);
         j[50] ^= 1;
         return j;
       },
       kept(6, 8, false), Records({1, 6, 1})},
      {"an earlier release's beside a newer spent one", [] { return JournalFor("DATA.GLP", 1, 5); },
       kept(6, 1, true), Records({1, 1, 1})},
      {"an earlier release's alone", [] { return JournalFor("DATA.GLP", 1, 5); }, nullptr,
       Records({1, 5, 1})},
      {"this release's alone", kept(5, 3, false), nullptr, Records({1, 5, 1})},
      {"this release's, a byte longer",
       [] {
         Bytes j = KeptJournalFor("DATA.GLP", 1, 5, 3, false);
         j.push_back(0);
         return j;
       },
       nullptr, Records({1, 1, 1})},
      {"this release's, with another magic",
       [] {
         Bytes j = KeptJournalFor("DATA.GLP", 1, 5, 3, false);
         j[7] = '9';
         return j;
       },
       nullptr, Records({1, 1, 1})},
      {"this release's, for another device",
       [] {
         Bytes j = KeptJournalFor("DATA.GLP", 1, 5, 3, false);
         j[24] ^= 1;
         Reseal(j, 16);
         return j;
       },
       nullptr, Records({1, 1, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAll();
    WriteBytes("DATA.GLP", Records({1, 1, 1}));
    WriteBytes(JournalPathFor("DATA.GLP"), c.first());
    if (c.second) WriteBytes(UserJournalPathFor("DATA.GLP", geteuid()), c.second());
    RecordFile file;
    AssignRecordFile(file, "data.glp", kSize);
    EXPECT_EQ(RunErrorOf([&] { OpenRecordFile(file); }), 0);
    CloseRecordFile(file);
    EXPECT_EQ(ReadBytes("DATA.GLP"), c.want);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"DATA.GLP"});
  }
}

// A save that finds a journal left by a program that died in its write (whole, not spent, newer
// than this program's own) plays it back before it writes, so the dead program's record is
// whole; and its own write then carries a higher sequence number than the one it played.
TEST_F(JournalTest, ASaveFirstPlaysBackADeadProgramsNewerJournal) {
  WriteBytes("DATA.GLP", Records({1, 1, 1}));
  RecordFile file;
  AssignRecordFile(file, "data.glp", kSize);
  OpenRecordFile(file);
  SeekRecord(file, 1);
  WriteRecordSafely(file, Bytes(kSize, 3));  // this program's journal, under the first name
  const std::string second = UserJournalPathFor("DATA.GLP", geteuid());
  WriteBytes(second, KeptJournalFor("DATA.GLP", 2, 8, 40, false));
  SeekRecord(file, 1);
  WriteRecordSafely(file, Bytes(kSize, 4));
  CloseRecordFile(file);
  EXPECT_EQ(ReadBytes("DATA.GLP"), Records({1, 4, 8}));
  EXPECT_FALSE(Exists(second));
  EXPECT_GT(LittleAt(ReadBytes(JournalPathFor("DATA.GLP")), 16, 8), 40u);
}

// The reopen after a save: while the file at the name is still the one open and no journal but
// this program's own is there, it does no file operation at all, only goes back to record 0 and
// lets go of its locks; a file replaced, renamed in letter case or removed, and a dead program's
// journal under either name, are dealt with as a close and an open deal with them.
TEST_F(JournalTest, AReopenChangesNothingUnlessTheFileAtTheNameOrItsJournalsDid) {
  const std::string first = JournalPathFor("DATA.GLP");
  const std::string second = UserJournalPathFor("DATA.GLP", geteuid());
  struct Case {
    const char* what;
    std::function<void()> change;
    int error;
    Bytes want;  // the records as read through the reopened file
    bool quiet;  // no file operation was needed
  };
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, 0, Records({1, 3, 1}), true},
      {"replaced by a new file",
       [] {
         WriteBytes("NEW", Records({7, 7, 7, 7}));
         ASSERT_EQ(rename("NEW", "DATA.GLP"), 0);
       },
       0, Records({7, 7, 7, 7}), false},
      {"renamed in letter case", [] { ASSERT_EQ(rename("DATA.GLP", "Data.glp"), 0); }, 0,
       Records({1, 3, 1}), false},
      {"removed", [] { ASSERT_EQ(unlink("DATA.GLP"), 0); }, kErrFileNotFound, {}, false},
      {"a dead program's journal under the second name",
       [&] { WriteBytes(second, KeptJournalFor("DATA.GLP", 2, 8, 40, false)); }, 0,
       Records({1, 3, 8}), false},
      {"a dead program's journal under the first name, where this one's was dropped",
       [&] {
         ASSERT_EQ(unlink(first.c_str()), 0);
         WriteBytes(first, KeptJournalFor("DATA.GLP", 0, 8, 40, false));
       },
       0, Records({8, 3, 1}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAll();
    AbandonKeptJournals();
    WriteBytes("DATA.GLP", Records({1, 1, 1}));
    RecordFile file;
    AssignRecordFile(file, "DATA.GLP", kSize);
    OpenRecordFile(file);
    SeekRecord(file, 1);
    WriteRecordSafely(file, Bytes(kSize, 3));  // the journal this program keeps
    ASSERT_TRUE(LockRecordsForReading(file));
    c.change();
    ClearFileFaults();
    EXPECT_EQ(RunErrorOf([&] { ReopenRecordFile(file); }), c.error);
    if (c.error != 0) continue;
    EXPECT_EQ(FileOperationCount() == 0, c.quiet);
    EXPECT_FALSE(file.locked || file.readLocked);
    Bytes got(c.want.size());
    ReadRecordRun(file, got);  // from record 0
    EXPECT_EQ(got, c.want);
    // No lock is left that keeps another program from writing.
    const int other = open(file.diskName.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    EXPECT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
    close(other);
    CloseRecordFile(file);
  }
}

// Letting go of a file removes its journal only when no other program keeps it too (each keeps
// a shared mark on it); the last one to let go removes it.
TEST_F(JournalTest, TheLastProgramToLetGoRemovesTheJournal) {
  WriteBytes("DATA.GLP", Records({1, 1, 1}));
  RecordFile file;
  AssignRecordFile(file, "data.glp", kSize);
  OpenRecordFile(file);
  SeekRecord(file, 1);
  WriteRecordSafely(file, Bytes(kSize, 3));
  CloseRecordFile(file);
  const std::string journal = JournalPathFor("DATA.GLP");
  const int other = open(journal.c_str(), O_RDONLY | O_CLOEXEC);  // another program keeping it
  ASSERT_EQ(flock(other, LOCK_SH | LOCK_NB), 0);
  ReleaseKeptJournals();
  EXPECT_TRUE(Exists(journal));
  close(other);

  OpenRecordFile(file);  // the other program gone: its journal, spent, is dropped
  CloseRecordFile(file);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"DATA.GLP"});
  EXPECT_EQ(ReadBytes("DATA.GLP"), Records({1, 3, 1}));
}

// Both journal names taken by what is not a journal of ours: the save cannot go through a
// journal, so it writes the record in place (flushed) and ends without an error.
TEST_F(JournalTest, BothJournalNamesTakenTheSaveGoesInPlace) {
  WriteBytes("DATA.GLP", Records({1, 1, 1}));
  ASSERT_EQ(mkdir(JournalPathFor("DATA.GLP").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(UserJournalPathFor("DATA.GLP", geteuid()).c_str(), 0700), 0);
  RecordFile file;
  AssignRecordFile(file, "data.glp", kSize);
  EXPECT_EQ(RunErrorOf([&] {
              OpenRecordFile(file);
              SeekRecord(file, 1);
              WriteRecordSafely(file, Bytes(kSize, 9));
              CloseRecordFile(file);
            }),
            0);
  EXPECT_EQ(ReadBytes("DATA.GLP"), Records({1, 9, 1}));
  EXPECT_EQ(TypeOf(JournalPathFor("DATA.GLP")), static_cast<mode_t>(S_IFDIR));
}

// A journal that a dying program leaves after this one opened the file, for the record this
// one then saves: the save plays it back and removes it first, so the next open (after a kill
// of this program too) finds only this program's newer journal and keeps the saved record.
TEST_F(JournalTest, AJournalThatAppearsAfterTheOpenDoesNotUndoTheSave) {
  WriteBytes("DATA.GLP", Records({1, 1, 1}));
  RecordFile file;
  AssignRecordFile(file, "data.glp", kSize);
  OpenRecordFile(file);
  const std::string second = UserJournalPathFor("DATA.GLP", geteuid());
  WriteBytes(second, KeptJournalFor("DATA.GLP", 1, 8, 40, false));
  SeekRecord(file, 1);
  WriteRecordSafely(file, Bytes(kSize, 3));
  CloseRecordFile(file);
  AbandonKeptJournals();  // killed: its journal stays
  EXPECT_FALSE(Exists(second));
  OpenRecordFile(file);
  CloseRecordFile(file);
  EXPECT_EQ(ReadBytes("DATA.GLP"), Records({1, 3, 1}));
}

// A journal that a live program keeps (its shared mark held) while another program dies in its
// write: the next open plays it back and leaves it where it is, marked spent, so that no later
// open plays it again over a newer record.
TEST_F(JournalTest, APlayedBackJournalALiveProgramKeepsStaysMarkedSpent) {
  WriteBytes("DATA.GLP", Records({1, 1, 1}));
  const std::string journal = JournalPathFor("DATA.GLP");
  WriteBytes(journal, KeptJournalFor("DATA.GLP", 1, 5, 3, false));
  const int live = open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(live, LOCK_SH | LOCK_NB), 0);
  RecordFile file;
  AssignRecordFile(file, "data.glp", kSize);
  OpenRecordFile(file);
  CloseRecordFile(file);
  EXPECT_EQ(ReadBytes("DATA.GLP"), Records({1, 5, 1}));
  ASSERT_TRUE(Exists(journal));
  EXPECT_EQ(LittleAt(ReadBytes(journal), 8, 4), 1u) << "not marked spent";
  close(live);
}

// Replacing a file whole drops the old file's journals, except one that a live program keeps.
TEST_F(JournalTest, AReplacementLeavesAJournalALiveProgramKeeps) {
  WriteBytes("DATA.GLP", Records({1, 1, 1}));
  const std::string first = JournalPathFor("DATA.GLP");
  const std::string second = UserJournalPathFor("DATA.GLP", geteuid());
  WriteBytes(first, KeptJournalFor("DATA.GLP", 1, 5, 3, true));
  WriteBytes(second, KeptJournalFor("DATA.GLP", 1, 6, 2, true));
  const int live = open(first.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(live, LOCK_SH | LOCK_NB), 0);
  RecordFile file;
  BeginReplaceFile(file, "DATA.GLP", kSize);
  WriteRecord(file, Bytes(kSize, 7));
  CloseRecordFile(file);
  EXPECT_EQ(ReadBytes("DATA.GLP"), Bytes(kSize, 7));
  EXPECT_TRUE(Exists(first));
  EXPECT_FALSE(Exists(second));
  close(live);
}

}  // namespace
