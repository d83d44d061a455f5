// Test support for the puzzle data: the reference files, the substitution they were made with,
// and a fixture that runs each test in a fresh directory with the shared state reset.
#pragma once

#include <unistd.h>

#include <string>

#include "platform/record_journal.h"
#include "platform/scratch_dir.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"
#include "test_support/fixture_files.h"

inline Bytes FixtureBytes(const std::string& name) {
  return ReadFixture(name);
}

// Bytes [n * size, (n + 1) * size) of `bytes`.
inline Bytes RecordBytes(const Bytes& bytes, int n, int size) {
  return Bytes(bytes.begin() + n * size, bytes.begin() + (n + 1) * size);
}

// The reference files' substitution: A..Z, then ? ' . - in that order.
inline uint8_t ReferenceSymbol(char plain) {
  static const std::string plains = "ABCDEFGHIJKLMNOPQRSTUVWXYZ?'.-";
  static const uint8_t symbols[] = {224, 225, 226, 227, 228, 229, 230, 231, 232, 233,
                                    234, 235, 236, 237, 238, 239, 240, 241, 242, 243,
                                    246, 247, 248, 251, 252, 253, 155, 156, 157, 159};
  return symbols[plains.find(plain)];
}

class PuzzleDataTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    ResetState();
  }
  void TearDown() override {
    ResetState();
    ScratchDirTest::TearDown();
  }
  // A run-time error leaves files open, as the program would end; close them between tests.
  static void ResetState() {
    for (RecordFile* file : {&puzzleFile, &sourceFile}) {
      if (file->fd >= 0) close(file->fd);
      *file = RecordFile{};
    }
    ReleaseHeldFile();
    AbandonKeptJournals();  // as the end of the program that wrote them
    currentRecord = PuzzleRecord{};
    workRecord = SourceRecord{};
    creatorName.clear();
    chosenPuzzle = 0;
  }
};
