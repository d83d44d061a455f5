// End-to-end: the write paths killed at random moments. writeloop saves positions, appends,
// rewrites and marks Glyphograms, compacts and rebuilds, without end; it is killed with SIGKILL
// many times over the same files, and after every kill each file, with the journal the kill may
// have left played back as the next program would, must be whole: whole records
// (an append cut short leaves only stray bytes after them, which no count includes), and every
// record one that the program could have written, before or after its write.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/pty_terminal.h"
#include "test_support/file_contents.h"
#include "test_support/fixture_files.h"
#include "test_support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kPuzzle = kPuzzleRecordBytes;
constexpr size_t kSource = kSourceRecordBytes;
constexpr size_t kPlayingAt = kPuzzleFieldsInSource;

bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

Bytes Slice(const Bytes& b, size_t at, size_t size) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + size));
}

std::string PascalString(const Bytes& record, size_t at) {
  return std::string(record.begin() + static_cast<long>(at + 1),
                     record.begin() + static_cast<long>(at + 1 + record[at]));
}

// `record` equals `model` apart from a description field at `at` (51 bytes).
bool SameButDescription(Bytes record, Bytes model, size_t at) {
  if (record.size() != model.size() || record.size() < at + 51) return false;
  std::fill(record.begin() + static_cast<long>(at), record.begin() + static_cast<long>(at + 51), 0);
  std::fill(model.begin() + static_cast<long>(at), model.begin() + static_cast<long>(at + 51), 0);
  return record == model;
}

// A Glyphogram of P.GLP as the player saves it: as in the reference, or with every letter
// cleared, or with every letter entered, the board agreeing with the keys.
bool SavedPosition(const Bytes& record, const Bytes& reference) {
  if (record == reference) return true;
  for (bool solved : {false, true}) {
    Bytes want = reference;
    const int columns = want[0];
    const int rows = want[2];
    const int keys = want[871];
    for (int k = 0; k < keys; ++k) {
      uint8_t* key = &want[873 + 6 * k];
      key[4] = solved ? key[3] : ' ';
    }
    for (int c = 0; c < columns; ++c) {
      for (int r = 0; r < rows; ++r) {
        uint8_t* cell = &want[55 + 24 * c + 6 * r];
        if (cell[2] == ' ') continue;
        for (int k = 0; k < keys; ++k) {
          const uint8_t* key = &want[873 + 6 * k];
          if (key[2] == cell[2]) cell[4] = solved ? key[3] : key[2];
        }
      }
    }
    if (record == want) return true;
  }
  return false;
}

// A file as the next program to open it will find it: the newest whole journal of this very
// file (same device and inode, the layout's full size, the right checksum; the newest by its
// sequence number) written over its record unless it is marked spent. The test plays the journal
// back itself, from the documented layout ("GLYPHOJ2", the spent mark at 8, the sequence number
// at 16, device and inode at 24 and 32, record size and number at 40 and 44, the record at 48,
// the CRC-32 of bytes 16 to the record's end after it); every few kills the programs' own
// play-back (writeloop open) runs instead and must leave no journal.
Bytes AsNextOpenFinds(const std::string& path) {
  Bytes file = ReadBytes(path);
  struct stat data {};
  if (stat(path.c_str(), &data) != 0) return file;
  struct Journal {
    uint64_t sequence = 0;
    bool spent = false;
    size_t at = 0;
    Bytes record;
  };
  std::vector<Journal> whole;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() != ".jnl") continue;
    const Bytes j = ReadBytes(entry.path().string());
    auto little = [&](size_t at, int bytes) {
      uint64_t value = 0;
      for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | j[at + static_cast<size_t>(i)];
      return value;
    };
    if (j.size() < 52 || std::string(j.begin(), j.begin() + 8) != "GLYPHOJ2") continue;
    const size_t size = little(40, 4);
    if (j.size() != 52 + size || little(24, 8) != data.st_dev || little(32, 8) != data.st_ino)
      continue;
    if (little(48 + size, 4) != crc32(0L, j.data() + 16, static_cast<uInt>(32 + size))) continue;
    whole.push_back({little(16, 8), little(8, 4) != 0, little(44, 4) * size,
                     Bytes(j.begin() + 48, j.begin() + 48 + static_cast<long>(size))});
  }
  const Journal* newest = nullptr;
  for (const Journal& j : whole) {
    if (newest == nullptr || j.sequence > newest->sequence) newest = &j;
  }
  if (newest == nullptr || newest->spent) return file;
  if (file.size() < newest->at + newest->record.size())
    file.resize(newest->at + newest->record.size());
  std::copy(newest->record.begin(), newest->record.end(),
            file.begin() + static_cast<long>(newest->at));
  return file;
}

struct Damage {
  std::string file;
  std::string what;
};

class Checker {
 public:
  Checker() : glp_(ReadFixture("REFERENCE.GLP")), gsr_(ReadFixture("REFERENCE.gsr")) {}

  std::vector<Damage> Check() {
    std::vector<Damage> damage;
    auto fail = [&](const std::string& file, const std::string& what) {
      damage.push_back({file, what});
    };
    const Bytes p = AsNextOpenFinds("P.GLP");
    if (p.size() != glp_.size()) {
      fail("P.GLP", "size " + std::to_string(p.size()));
    } else {
      if (Slice(p, 0, kPuzzle) != Slice(glp_, 0, kPuzzle)) fail("P.GLP", "header");
      for (size_t n = 1; n < 3; ++n) {
        if (!SavedPosition(Slice(p, n * kPuzzle, kPuzzle), Slice(glp_, n * kPuzzle, kPuzzle)))
          fail("P.GLP", "record " + std::to_string(n));
      }
    }

    const Bytes model = Slice(gsr_, kSource, kSource);
    Bytes zeroHeader(kSource, 0);
    const Bytes namedHeader = Slice(gsr_, 0, kSource);
    if (Exists("Q.gsr")) {
      sawSource_ = true;
      const Bytes q = AsNextOpenFinds("Q.gsr");
      if (q.size() % kSource != 0) ++strayTails_;
      if (q.size() < kSource) {
        fail("Q.gsr", "size " + std::to_string(q.size()));
      } else {
        const Bytes header = Slice(q, 0, kSource);
        if (header != zeroHeader && header != namedHeader) fail("Q.gsr", "header");
        for (size_t n = 1; n < q.size() / kSource; ++n) {
          Bytes record = Slice(q, n * kSource, kSource);
          const bool named =
              std::regex_match(PascalString(record, kPlayingAt + 4), std::regex("Glyphogram \\d+"));
          if (record[kSource - 1] > 1) fail("Q.gsr", "mark of record " + std::to_string(n));
          record[kSource - 1] = model[kSource - 1];
          if (!named || !SameButDescription(record, model, kPlayingAt + 4))
            fail("Q.gsr", "record " + std::to_string(n));
        }
      }
    } else if (sawSource_) {
      fail("Q.gsr", "missing");
    }

    if (Exists("Q.glp")) {
      sawPuzzle_ = true;
      const Bytes g = AsNextOpenFinds("Q.glp");
      if (g.size() % kPuzzle != 0 || g.empty()) {
        fail("Q.glp", "size " + std::to_string(g.size()));
      } else {
        const Bytes header = Slice(g, 0, kPuzzle);
        if (header != Slice(zeroHeader, kPlayingAt, kPuzzle) &&
            header != Slice(namedHeader, kPlayingAt, kPuzzle))
          fail("Q.glp", "header");
        for (size_t n = 1; n < g.size() / kPuzzle; ++n) {
          const Bytes record = Slice(g, n * kPuzzle, kPuzzle);
          if (!SameButDescription(record, Slice(model, kPlayingAt, kPuzzle), 4))
            fail("Q.glp", "record " + std::to_string(n));
        }
      }
    } else if (sawPuzzle_) {
      fail("Q.glp", "missing");
    }
    return damage;
  }

 private:
  Bytes glp_;
  Bytes gsr_;
  bool sawSource_ = false;
  bool sawPuzzle_ = false;

 public:
  int strayTails_ = 0;  // kills that cut an append short
};

// Journals beside the files, before the next program opened them.
int Journals() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() == ".jnl") ++count;
  }
  return count;
}

// Runs writeloop to its end with `argument`; its exit status.
int RunToEnd(const std::string& program, const char* argument) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program.c_str(), "writeloop", argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Copies of files the write paths leave when killed between making and renaming them.
int Leftovers() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.') ++count;
  }
  return count;
}

TEST(WriteKill, EveryFileIsWholeAfterAKillAtAnyMoment) {
  ScopedTempDir dir;
  ASSERT_FALSE(dir.path().empty());
  if (!CopyFixture("REFERENCE.GLP", "P.GLP") || !CopyFixture("REFERENCE.gsr", "R.gsr")) return;

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 25000);
  const std::string program = BinaryPath("writeloop");
  Checker checker;
  constexpr int kRuns = 400;
  int damaged = 0;
  int leftovers = 0;
  int journals = 0;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      execl(program.c_str(), "writeloop", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writeloop ended by itself, status " << status;
    if (Journals() > 0) ++journals;
    if (run % 8 == 7) {
      ASSERT_EQ(RunToEnd(program, "open"), 0);
      EXPECT_EQ(Journals(), 0) << "the open left a journal";
    }
    for (const Damage& d : checker.Check()) {
      ADD_FAILURE() << "after kill " << run + 1 << ": " << d.file << ": " << d.what;
      ++damaged;
    }
    leftovers = Leftovers();
  }
  std::cout << "[ figures  ] kill runs: " << kRuns << ", files damaged: " << damaged
            << ", kills that left a journal waiting: " << journals
            << ", appends cut short: " << checker.strayTails_
            << ", hidden files left behind at the end: " << leftovers << "\n";
  EXPECT_EQ(damaged, 0);
}

}  // namespace
