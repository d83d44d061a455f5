// Whole files read back in one go, for tests that check what a program wrote: as bytes or as
// text, empty when the file cannot be read. And the record sizes of the two file formats, as a
// reader of the files knows them (the tests do not take them from the code they check).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

constexpr size_t kPuzzleRecordBytes = 1053;
constexpr size_t kSourceRecordBytes = 1312;
constexpr size_t kPuzzleFieldsInSource = 258;  // where a source record holds its puzzle record

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
