// glyphoprint, the printer of puzzle files: its options, the Glyphograms read from a puzzle
// file, the paper sizes, and the PDF made of them, written to a file or sent to the printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "puzzle/puzzle_record.h"

// Exit statuses besides 0 (success) and the run-time error numbers of a failed file operation.
constexpr int kExitUnprintable = 1;  // the puzzle file cannot be printed (missing, damaged ...)
constexpr int kExitUsage = 2;        // a bad command line
constexpr int kExitNoOutput = 3;     // the PDF could not be written, or the printer failed

struct Paper {
  const char* name;  // "A4" or "Letter"
  double width;      // in points (1/72 inch)
  double height;
};
constexpr Paper kPaperA4 = {"A4", 595.276, 841.89};   // 210 x 297 mm
constexpr Paper kPaperLetter = {"Letter", 612, 792};  // 8.5 x 11 inches

// The paper of the user's locale (LC_PAPER): Letter where it is 216 x 279 mm, else A4.
Paper LocalePaper();

struct PrintOptions {
  std::string input;          // the puzzle file
  std::string output;         // -o: the PDF; "-" is standard output; empty: BASE.pdf
  bool toPrinter = false;     // --print: to the printer (GLYPHO_PRINTER) instead of a file
  std::string selection;      // -n: "1,3,5-8"; empty: all
  int perPage = 1;            // Glyphograms per page: 1, 2 or 4
  Paper paper = kPaperA4;     // from the locale unless --paper is given
  bool answers = false;       // answer-key pages at the end
  bool savedLetters = false;  // the letters of a saved position, instead of an empty puzzle
};

// Reads argv into `options` (the paper from the locale unless --paper is given). Prints --help
// and --version itself (Exit0), and a usage error with a hint at --help to stderr (Usage).
ArgsResult ParsePrintArguments(int argc, char** argv, PrintOptions& options);

// The Glyphogram numbers that `selection` names ("3", "1,4", "2-5", "1,3-4"), in file order
// without repeats, each from 1 to `count`; all of them for an empty selection. On a fault,
// `problem` says what is wrong and the list is empty.
std::vector<int> SelectPuzzles(const std::string& selection, int count, std::string& problem);

// One Glyphogram to print: its number in the file and its record.
struct PrintedPuzzle {
  int number;
  PuzzleRecord record;
};

struct PuzzleBook {
  std::string creator;  // the header's description
  std::vector<PrintedPuzzle> puzzles;
  uint64_t device = 0;  // the puzzle file read, which the PDF never replaces
  uint64_t inode = 0;
};

// Reads the chosen Glyphograms of the puzzle file `name` through the puzzle file layer. Empty
// result and `problem` set when the file is missing, empty, has no Glyphograms, is damaged, or
// the selection does not fit it.
bool ReadPuzzleBook(const std::string& name, const std::string& selection, PuzzleBook& book,
                    std::string& problem);

// What is wrong with a Glyphogram record as read (counts, key list, board), or empty when it
// is one this system writes.
std::string PuzzleRecordProblem(const PuzzleRecord& record);

// The plain quotation, one string per board row, trailing blanks removed.
std::vector<std::string> PlainRows(const PuzzleRecord& record);

// The UTF-8 text of a code page 437 byte's glyph.
std::string GlyphText(uint8_t ch);

// Makes the PDF of `book` in memory. False with `problem` set when a font is missing or lacks a
// glyph, or cairo fails.
bool MakeSheetsPdf(const PuzzleBook& book, const PrintOptions& options, std::string& pdf,
                   std::string& problem);

// Writes `pdf` to `path` ("-": standard output). A regular file, or none, is replaced so that it
// is either the old one or the whole new one; a symbolic link is followed and the file it leads
// to replaced; a character device or a FIFO is written into as a stream (a FIFO's reader is
// awaited at most kFifoReaderWaitMs). A folder, a socket, a block device, a link that leads
// nowhere, the puzzle file of `book` and any name ending in .glp or .gsr are refused with
// nothing written. False with `problem` set; then no new file is left behind.
bool WritePdfFile(const std::string& path, const std::string& pdf, const PuzzleBook& book,
                  std::string& problem);
constexpr int kFifoReaderWaitMs = 5000;

// Sends `pdf` as one job to the printer that GLYPHO_PRINTER names. False with `problem` set
// when the printer is not ready or fails.
bool SendPdfToPrinter(const std::string& pdf, const std::string& title, std::string& problem);
