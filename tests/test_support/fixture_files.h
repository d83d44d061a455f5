// The reference puzzle and source files kept in tests/data/fixtures: where they are, how long
// each must be, and readers that fail the test by the file's name when one is missing or short,
// so that a broken checkout gives a clear failure instead of a crash.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "test_support/file_contents.h"

// The length of each reference file: three records of the file's record size.
inline std::uintmax_t FixtureLength(const std::string& name) {
  if (name == "REFERENCE.GLP") return 3 * kPuzzleRecordBytes;
  if (name == "REFERENCE.gsr") return 3 * kSourceRecordBytes;
  return 0;
}

inline std::filesystem::path FixtureFile(const std::string& name) {
  return std::filesystem::path(GLYPHO_FIXTURES_DIR) / name;
}

// Empty when `path` holds at least `length` bytes; otherwise what is wrong, naming the file.
inline std::string FixtureFault(const std::filesystem::path& path, std::uintmax_t length) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return "fixture " + path.string() + " cannot be read: " + error.message();
  if (size < length) {
    return "fixture " + path.string() + " is short: " + std::to_string(size) + " bytes, " +
           std::to_string(length) + " expected";
  }
  return "";
}

// The bytes of `path`. When it is missing or short the test fails with the file's name, and
// the bytes are padded with zeros to `length`, so that the test goes on without indexing past
// the end.
inline std::vector<uint8_t> ReadFixtureFile(const std::filesystem::path& path,
                                            std::uintmax_t length) {
  const std::string fault = FixtureFault(path, length);
  if (!fault.empty()) ADD_FAILURE() << fault;
  std::vector<uint8_t> bytes = ReadBytes(path);
  if (bytes.size() < length) bytes.resize(length, 0);
  return bytes;
}

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
  return ReadFixtureFile(FixtureFile(name), FixtureLength(name));
}

// Copies the reference file `name` to `to`, writable; false, with a failure naming the file,
// when it is missing or short.
inline bool CopyFixture(const std::string& name, const std::filesystem::path& to) {
  const std::string fault = FixtureFault(FixtureFile(name), FixtureLength(name));
  if (!fault.empty()) {
    ADD_FAILURE() << fault;
    return false;
  }
  std::error_code error;
  std::filesystem::copy_file(FixtureFile(name), to,
                             std::filesystem::copy_options::overwrite_existing, error);
  if (!error) {
    std::filesystem::permissions(to, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, error);
  }
  if (error)
    ADD_FAILURE() << "fixture " << name << " cannot be copied to " << to << ": " << error.message();
  return !error;
}
