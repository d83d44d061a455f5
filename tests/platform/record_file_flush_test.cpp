// The writes that must survive a power cut ask for their flush to disk: the safe record write
// flushes the new contents before they take the old file's place, and a replacement flushes the
// new file and then the directory that holds the rename; each path asks for exactly its flushes,
// of the right files, in the right order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/hidden_names.h"
#include "platform/files/record_file.h"
#include "test_support/scratch_dir.h"

namespace {

class RecordFileFlushTest : public ScratchDirTest {};

constexpr int kSize = 8;

TEST_F(RecordFileFlushTest, EverySafeWriteAsksForItsFlush) {
  struct Case {
    const char* what;
    std::function<void(RecordFile&)> write;
    Bytes want;      // F afterwards
    bool directory;  // the directory is flushed too
  };
  const std::array<uint8_t, kSize> record = {'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n'};
  const Bytes old(2 * kSize, 'a');
  Bytes rewritten = old;
  std::fill(rewritten.begin() + kSize, rewritten.end(), 'n');
  Bytes appended = old;
  appended.insert(appended.end(), record.begin(), record.end());
  const std::vector<Case> cases = {
      {"a record rewritten",
       [&](RecordFile& f) {
         OpenRecordFile(f);
         SeekRecord(f, 1);
         WriteRecordSafely(f, record);
         CloseRecordFile(f);
       },
       rewritten, false},
      {"a record appended",
       [&](RecordFile& f) {
         OpenRecordFile(f);
         SeekRecord(f, 2);
         WriteRecordSafely(f, record);
         CloseRecordFile(f);
       },
       appended, false},
      {"the file replaced whole",
       [&](RecordFile& f) {
         BeginReplaceFile(f, "F", kSize);
         WriteRecord(f, record);
         CloseRecordFile(f);
       },
       Bytes(record.begin(), record.end()), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("F", old);
    RecordFile file;
    AssignRecordFile(file, "F", kSize);
    ClearFileFaults();
    c.write(file);
    EXPECT_EQ(ReadBytes("F"), c.want);
    EXPECT_GE(FileFlushCount(), 1);
    if (c.directory) {
      EXPECT_GE(DirectoryFlushCount(), 1);
    }
  }
}

}  // namespace

namespace {

// The file a descriptor of this process is open on, as the system names it.
std::string PathOfDescriptor(int fd) {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

std::string Absolute(const std::string& name) {
  return std::filesystem::absolute(name).lexically_normal().string();
}

// Each flush a write path asks for, in order, by what it flushed: "J" the journal, "R" the
// records' file, "N" the new file that replaces it, "D" the directory; "?" anything else.
std::string FlushOrder(const RecordFile& file, int replacementFd) {
  std::string order;
  const std::string journal = Absolute(JournalPathFor("F"));
  for (const FlushAsked& flush : FlushesAsked()) {
    if (flush.directory) {
      order += 'D';
    } else if (flush.fd == file.fd) {
      order += 'R';
    } else if (flush.fd == replacementFd) {
      order += 'N';
    } else if (PathOfDescriptor(flush.fd) == journal) {
      order += 'J';
    } else {
      order += '?';
    }
  }
  return order;
}

// The exact flushes of each write path, in order: a save flushes the journal before it touches
// the record, and the record before the journal is marked spent (unflushed); the directory only
// when the journal was just made. A record after the last goes in place with one flush; a whole
// file replaced flushes the new file, then the directory that holds the rename; a play-back at
// the open flushes the record it put back.
TEST_F(RecordFileFlushTest, EachWritePathFlushesWhatItMustInOrder) {
  struct Case {
    const char* what;
    std::function<void(RecordFile&)> before;  // not counted
    std::function<int(RecordFile&)> write;    // gives the replacement's descriptor, if any
    const char* order;
  };
  const Bytes record(kSize, 'n');
  auto save = [&](int64_t n) {
    return [&, n](RecordFile& f) {
      SeekRecord(f, n);
      WriteRecordSafely(f, record);
      return -1;
    };
  };
  const std::vector<Case> cases = {
      {"the first save, the journal made", [](RecordFile& f) { OpenRecordFile(f); }, save(1),
       "JDR"},
      {"a later save, the journal kept",
       [&](RecordFile& f) {
         OpenRecordFile(f);
         save(0)(f);
       },
       save(1), "JR"},
      {"a save after the last record", [](RecordFile& f) { OpenRecordFile(f); }, save(2), "R"},
      {"the file replaced whole", [](RecordFile&) {},
       [&](RecordFile& f) {
         BeginReplaceFile(f, "F", kSize);
         const int fd = f.fd;
         WriteRecord(f, record);
         CloseRecordFile(f);
         return fd;
       },
       "ND"},
      {"a journal played back at the open",
       [&](RecordFile& f) {
         OpenRecordFile(f);
         save(1)(f);
         CloseRecordFile(f);
         // The record as it was, with the journal that replaces it left unspent: a kill.
         WriteBytes("F", Bytes(2 * kSize, 'a'));
         const int fd = open(JournalPathFor("F").c_str(), O_RDWR | O_CLOEXEC);
         const uint8_t unspent[4] = {0, 0, 0, 0};
         ASSERT_EQ(pwrite(fd, unspent, sizeof unspent, 8), 4);
         close(fd);
         AbandonKeptJournals();
       },
       [](RecordFile& f) {
         OpenRecordFile(f);
         return -1;
       },
       "R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AbandonKeptJournals();
    for (const std::string& name : DirectoryNames()) unlink(name.c_str());
    WriteBytes("F", Bytes(2 * kSize, 'a'));
    RecordFile file;
    AssignRecordFile(file, "F", kSize);
    c.before(file);
    ClearFileFaults();
    const int replacementFd = c.write(file);
    EXPECT_EQ(FlushOrder(file, replacementFd), c.order);
    if (RecordFileIsOpen(file)) CloseRecordFile(file);
  }
}

}  // namespace
