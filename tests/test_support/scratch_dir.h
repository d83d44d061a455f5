// Test support for the file layer: each test runs in a fresh temporary directory of its own,
// with helpers to read and write whole files and to act as an unprivileged user.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/file_faults.h"
#include "platform/files/record_journal.h"
#include "platform/run_error.h"
#include "test_support/file_contents.h"
#include "test_support/temp_dir.h"

using Bytes = std::vector<uint8_t>;

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The names in the current directory, sorted.
inline std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The run-time error number that `action` ends with, or 0 when it completes.
template <typename Action>
int RunErrorOf(Action&& action) {
  try {
    action();
  } catch (const RunErrorExit& e) {
    return e.code;
  }
  return 0;
}

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Open to everyone, so that a test may act as an unprivileged user inside it.
    chmod(dir_.path().c_str(), 0777);
    ClearFileFaults();
  }
  void TearDown() override {
    ClearFileFaults();
    AbandonKeptJournals();  // a journal kept by one test's writes is not the next test's
    if (geteuid() != getuid()) seteuid(getuid());
  }

  // When running as root, which may write any file, acts as "nobody" until the test ends, so
  // that file permissions apply.
  static void BecomeUnprivileged() {
    if (geteuid() == 0) {
      ASSERT_EQ(seteuid(65534), 0);
    }
  }

  ScopedTempDir dir_;
};
