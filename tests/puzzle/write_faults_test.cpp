// Every write path of the two programs with a failure injected at each of its file operations in
// turn (a full disk and an I/O error, failing at once or after half a write): the run ends with
// the run-time error number, and once the next program has opened each file (which plays back
// a journal left by a failed record write) each file holds its old or its new content whole,
// never a mix and never missing. No hidden file is left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>

#include "editor/editor.h"
#include "platform/base/run_error_codes.h"
#include "platform/files/file_faults.h"
#include "test_support/headless_fixture.h"
#include "test_support/puzzle_test_support.h"

namespace {

using FileState = std::optional<Bytes>;  // no value: the file does not exist
using Snapshot = std::map<std::string, FileState>;

// The files a write path may touch.
const char* const kWatched[] = {"REFERENCE.GLP", "Q.gsr", "Q.glp"};

// Opens each existing watched file as the next program would, which deals with its journal.
// Returns how many journals there were to deal with.
int OpenAsNextProgram() {
  int journals = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() == ".jnl") ++journals;
  }
  for (const char* name : kWatched) {
    if (!Exists(name)) continue;
    RecordFile file;
    // The record size the programs open it with: a journal is played back only for its own.
    const bool source = std::string_view(name).ends_with(".gsr");
    AssignRecordFile(file, name, source ? kSourceRecordSize : kPuzzleRecordSize);
    OpenRecordFile(file);
    CloseRecordFile(file);
  }
  return journals;
}

Snapshot TakeFiles() {
  Snapshot s;
  for (const char* name : kWatched) {
    s[name] = Exists(name) ? FileState(ReadBytes(name)) : std::nullopt;
  }
  return s;
}

void RemoveAllFiles() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(entry.path());
  }
}

// A source file Q.gsr with the reference Glyphograms (the second marked for deletion) and the
// puzzle file Q.glp built from it, then the player's position of REFERENCE.GLP.
void WriteSourceFiles(bool markAll) {
  Bytes source = FixtureBytes("REFERENCE.gsr");
  if (markAll) source[2 * kSourceRecordSize - 1] = 1;
  WriteBytes("Q.gsr", source);
  WriteBytes("Q.glp", FixtureBytes("REFERENCE.GLP"));
}

void SetUpPlayer() {
  WriteBytes("REFERENCE.GLP", FixtureBytes("REFERENCE.GLP"));
  OpenPuzzleFileNamed("REFERENCE.GLP");
  LoadPuzzle(2);
  // A change in both halves of the record (a board cell and a key entry), so that a torn write
  // would show.
  currentRecord.cells[0][0].shown = 'Q';
  currentRecord.keys[currentRecord.keyCount - 1].entered = 'Q';
}

void SetUpSource(bool markAll) {
  WriteSourceFiles(markAll);
  OpenSourceFile("Q.gsr");
}

struct WritePath {
  const char* name;
  std::function<void()> setUp;   // the files as they are before, and the program's state
  std::function<void()> action;  // the write path itself
};

const std::vector<WritePath>& WritePaths() {
  static const std::vector<WritePath> paths = {
      {"player's save", SetUpPlayer,
       [] {
         SavePuzzle(2);
         ReopenPuzzleFile();
       }},
      {"editor's append",
       [] {
         SetUpSource(false);
         ReadSource(1);
         workRecord.description = "Appended";
       },
       [] { WriteSource(3); }},
      {"editor's rewrite",
       [] {
         SetUpSource(false);
         ReadSource(1);
         workRecord.description = "Edited";
         workRecord.deleted = 1;
       },
       [] { WriteSource(1); }},
      {"author's name",
       [] {
         SetUpSource(false);
         ReadSource(0);
         workRecord.description = "Someone Else";
       },
       [] { WriteSource(0); }},
      {"new source file", [] { WriteBytes("Q.glp", FixtureBytes("REFERENCE.GLP")); },
       [] { OpenSourceFile("Q.gsr"); }},
      {"compaction", [] { SetUpSource(false); }, [] { CompactSourceFile("Q.gsr"); }},
      {"compaction of everything", [] { SetUpSource(true); }, [] { CompactSourceFile("Q.gsr"); }},
      {"puzzle file rebuild", [] { SetUpSource(false); }, [] { BuildPuzzleFile("Q.gsr"); }},
      {"leaving the editor",
       [] {
         SetUpSource(false);
         compactionPending = true;
         sourceChanged = true;
       },
       [] {
         StartHeadlessScreen();
         FinishEditing("Q.gsr");
       }},
  };
  return paths;
}

struct Fault {
  int err;
  bool torn;
};
const Fault kFaults[] = {{ENOSPC, false}, {EIO, false}, {ENOSPC, true}, {EIO, true}};

class WriteFaultTest : public PuzzleDataTest {
 protected:
  // Runs the path from a fresh directory; returns the run-time error it ended with (0: none).
  int RunPath(const WritePath& path, const std::optional<std::pair<int, Fault>>& fault) {
    ResetState();
    RemoveAllFiles();
    ClearFileFaults();
    path.setUp();
    if (fault) {
      if (fault->second.torn) {
        InjectTornFileFault(fault->first, fault->second.err);
      } else {
        InjectFileFault(fault->first, fault->second.err);
      }
    }
    return RunErrorOf(path.action);
  }
};

TEST_F(WriteFaultTest, EveryFileOperationOfEveryWritePathFailsCleanly) {
  int pointsTried = 0;
  int filesDamaged = 0;
  int journalsPlayedBack = 0;
  for (const WritePath& path : WritePaths()) {
    SCOPED_TRACE(path.name);
    ResetState();
    RemoveAllFiles();
    path.setUp();
    const Snapshot before = TakeFiles();
    ClearFileFaults();
    ASSERT_EQ(RunErrorOf(path.action), 0);
    const int operations = FileOperationCount();
    const Snapshot after = TakeFiles();
    ASSERT_NE(before, after) << "the path wrote nothing";
    ASSERT_GT(operations, 0);
    std::cout << "[ figures  ] " << path.name << ": " << operations << " file operations\n";

    for (int nth = 1; nth <= operations; ++nth) {
      for (const Fault& fault : kFaults) {
        SCOPED_TRACE(::testing::Message()
                     << "operation " << nth << " of " << operations << ", errno " << fault.err
                     << (fault.torn ? " torn" : ""));
        ++pointsTried;
        const int code = RunPath(path, std::make_pair(nth, fault));
        // The failure is never taken for success, and it carries its number.
        EXPECT_TRUE(code == kErrDiskRead || code == kErrDiskWrite || code == kErrAccessDenied)
            << "run-time error " << code;
        if (fault.err == ENOSPC) {
          EXPECT_EQ(code, kErrDiskWrite);
        }
        ClearFileFaults();
        ResetState();
        journalsPlayedBack += OpenAsNextProgram();
        const Snapshot now = TakeFiles();
        for (const char* name : kWatched) {
          const bool whole = now.at(name) == before.at(name) || now.at(name) == after.at(name);
          EXPECT_TRUE(whole) << name << " is neither its old nor its new content";
          if (!whole) ++filesDamaged;
        }
        for (const std::string& name : DirectoryNames()) {
          EXPECT_NE(name.front(), '.') << "left behind: " << name;
        }
      }
    }
  }
  std::cout << "[ figures  ] write paths: " << WritePaths().size()
            << ", failure points tried: " << pointsTried << ", files damaged: " << filesDamaged
            << ", journals dealt with on the next open: " << journalsPlayedBack << "\n";
  EXPECT_EQ(filesDamaged, 0);
}

// A write that fails part-way after the last record (a disk that fills up during an append)
// takes back what it wrote: the file keeps whole records only.
TEST_F(WriteFaultTest, ATornAppendIsCutBackToWholeRecords) {
  WriteBytes("Q.gsr", FixtureBytes("REFERENCE.gsr"));
  RecordFile file;
  AssignRecordFile(file, "Q.gsr", kSourceRecordSize);
  OpenRecordFile(file);
  SeekRecord(file, 3);
  const Bytes record(kSourceRecordSize, 'x');
  InjectTornFileFault(1, ENOSPC);
  EXPECT_EQ(RunErrorOf([&] { WriteRecord(file, record); }), kErrDiskWrite);
  close(file.fd);
  EXPECT_EQ(ReadBytes("Q.gsr"), FixtureBytes("REFERENCE.gsr"));
}

}  // namespace
