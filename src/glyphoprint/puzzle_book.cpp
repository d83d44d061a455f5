// Reading the Glyphograms to print: the puzzle file is opened and read through the player's own
// puzzle file layer, after the checks that turn the usual mistakes (no such file, an empty or
// short file, one without Glyphograms) into a plain message instead of a run-time error; then
// every chosen record is checked, so that a damaged one is reported and nothing is printed.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "glyphoprint/glyphoprint.h"
#include "platform/base/cp437_unicode.h"
#include "platform/files/dir_search.h"
#include "platform/files/file_locks.h"
#include "puzzle/puzzle_file.h"

namespace {

constexpr uint8_t kSpace = ' ';

bool IsSymbolByte(uint8_t ch) {
  return ch != kSpace && ch != kBlankCell && ch != 0 && !IsAcceptedCharacter(ch);
}

std::string ByteName(uint8_t ch) {
  return "byte " + std::to_string(ch);
}

}  // namespace

std::string GlyphText(uint8_t ch) {
  std::string text;
  AppendUtf8(text, Cp437ToUnicode(ch));
  return text;
}

std::string PuzzleRecordProblem(const PuzzleRecord& record) {
  if (record.columns < 1 || record.rows < 1 || record.keyCount < 1) {
    return "its board or key list is empty";
  }
  std::set<uint8_t> symbols;
  std::set<uint8_t> solutions;
  for (int k = 0; k < record.keyCount; ++k) {
    const KeyEntry& key = record.keys[k];
    if (!IsSymbolByte(key.symbol)) return "key " + std::to_string(k + 1) + " has no symbol";
    if (!symbols.insert(key.symbol).second) {
      return "key " + std::to_string(k + 1) + " repeats a symbol";
    }
    if (!IsAcceptedCharacter(key.solution) || !solutions.insert(key.solution).second) {
      return "key " + std::to_string(k + 1) + " has no answer of its own";
    }
    if (key.entered != kSpace && !IsAcceptedCharacter(key.entered)) {
      return "key " + std::to_string(k + 1) + " holds the entered " + ByteName(key.entered);
    }
  }
  std::set<uint8_t> onBoard;
  for (int c = 0; c < record.columns; ++c) {
    for (int r = 0; r < record.rows; ++r) {
      const uint8_t symbol = record.cells[c][r].symbol;
      if (symbol == kSpace) continue;
      if (symbols.count(symbol) == 0) {
        return "the board's cell " + std::to_string(c + 1) + "," + std::to_string(r + 1) +
               " holds a symbol that is not in the key list";
      }
      onBoard.insert(symbol);
    }
  }
  if (onBoard.size() != symbols.size()) return "its key list holds a symbol not on the board";
  return std::string();
}

std::vector<std::string> PlainRows(const PuzzleRecord& record) {
  std::vector<std::string> rows;
  for (int r = 0; r < record.rows; ++r) {
    std::string row;
    for (int c = 0; c < record.columns; ++c) {
      const uint8_t symbol = record.cells[c][r].symbol;
      char plain = ' ';
      for (int k = 0; k < record.keyCount; ++k) {
        if (record.keys[k].symbol == symbol) plain = static_cast<char>(record.keys[k].solution);
      }
      row += symbol == kSpace ? ' ' : plain;
    }
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

bool OpenPuzzleBook(const std::string& name, const std::string& selection, PuzzleBook& book,
                    std::string& problem) {
  book = PuzzleBook{};
  book.name = name;
  // The player's file layer ends the program with a run-time error for a file it cannot open;
  // the causes a person can mend are told here first.
  const std::string diskName = FindExistingName(name);
  struct stat info {};
  if (diskName.empty() || stat(diskName.c_str(), &info) != 0) {
    problem = name + ": no such puzzle file";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = name + ": not a puzzle file (not a plain file)";
    return false;
  }
  if (access(diskName.c_str(), R_OK) != 0) {
    problem = name + ": " + std::strerror(errno);
    return false;
  }
  if (info.st_size == 0) {
    problem = name + ": the file is empty; it is not a puzzle file";
    return false;
  }
  if (info.st_size < kPuzzleRecordSize) {
    problem = name + ": too short for a puzzle file (" + std::to_string(info.st_size) +
              " bytes; a puzzle file's records are " + std::to_string(kPuzzleRecordSize) +
              " bytes each)";
    return false;
  }

  // Another program that keeps the file locked (a player stopped while it saves) is waited for
  // a few seconds, then named; the records are then read under one lock, kept until the book
  // is closed.
  const std::string busy = name + ": in use by another program (locked for more than " +
                           std::to_string(kLockWaitMs / 1000) + " seconds); nothing printed";
  if (!OpenPuzzleFileForReadingIfFree(diskName)) {
    problem = busy;
    return false;
  }
  if (!LockRecordsForReading(puzzleFile)) {
    ClosePuzzleFile();
    problem = busy;
    return false;
  }
  book.creator = creatorName;
  const bool headerLooksRight =
      currentRecord.columns == 0 && currentRecord.rows == 0 && currentRecord.keyCount == 0;
  const int count = CountPuzzles();
  bool ok = true;
  if (!headerLooksRight) {
    problem = name + ": damaged: its first record is not a puzzle file's header";
    ok = false;
  } else if (count == 0) {
    problem = name + ": the file holds no Glyphograms";
    ok = false;
  }
  if (ok) {
    std::string why;
    book.chosen = SelectPuzzles(selection, count, why);
    if (book.chosen.empty()) {
      problem = name + ": " + why;
      ok = false;
    }
  }
  // Every chosen record is checked before anything is drawn; only what the drawing needs to
  // know in advance is kept: the symbols for the fonts, the rows for the answer pages.
  std::set<char32_t> symbols;
  for (int n = 1; ok && n < static_cast<int>(book.chosen.size()); ++n) {
    if (!book.chosen[static_cast<size_t>(n)]) continue;
    LoadPuzzle(n);
    const std::string why = PuzzleRecordProblem(currentRecord);
    if (!why.empty()) {
      problem = name + ": damaged: Glyphogram " + std::to_string(n) + ": " + why;
      ok = false;
      break;
    }
    for (int k = 0; k < currentRecord.keyCount; ++k) {
      symbols.insert(Cp437ToUnicode(currentRecord.keys[k].symbol));
    }
    book.rowCounts.push_back(static_cast<uint8_t>(currentRecord.rows));
    ++book.puzzleCount;
  }
  if (!ok) {
    ClosePuzzleFileForGood();
    book = PuzzleBook{};
    return false;
  }
  book.symbols.assign(symbols.begin(), symbols.end());
  book.device = info.st_dev;
  book.inode = info.st_ino;
  return true;
}

bool ReadBookPuzzle(const PuzzleBook& book, int number, PrintedPuzzle& puzzle,
                    std::string& problem) {
  LoadPuzzle(number);
  const std::string why = PuzzleRecordProblem(currentRecord);
  if (!why.empty()) {
    problem = book.name + ": damaged: Glyphogram " + std::to_string(number) + ": " + why;
    return false;
  }
  puzzle = {number, currentRecord};
  return true;
}

void ClosePuzzleBook() {
  ClosePuzzleFileForGood();
}
