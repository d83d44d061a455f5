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

// The Glyphograms that `selection` (checked when the command line was read) names, as flags indexed
// by number (1 to `count`; index 0 unused); all of them for an empty selection. On a fault,
// `problem` says what is wrong and the list is empty.
std::vector<bool> SelectPuzzles(const std::string& selection, int count, std::string& problem);

// One Glyphogram to print: its number in the file and its record.
struct PrintedPuzzle {
  int number;
  PuzzleRecord record;
};

// A puzzle file open for printing. Opening it checks every chosen record without keeping it;
// the drawing then reads the records one at a time, so that the memory needed does not grow
// with the book.
struct PuzzleBook {
  std::string name;                // as given
  std::string creator;             // the header's description
  std::vector<bool> chosen;        // by Glyphogram number
  int puzzleCount = 0;             // how many are chosen
  std::vector<char32_t> symbols;   // every symbol the chosen Glyphograms print
  std::vector<uint8_t> rowCounts;  // in the order of printing: each one's board rows
  uint64_t device = 0;             // the puzzle file read, which the PDF never replaces
  uint64_t inode = 0;
};

// Opens the puzzle file `name` through the puzzle file layer, locked for reading, and checks
// the chosen Glyphograms. False with `problem` set (and nothing left open) when the file is
// missing, empty, has no Glyphograms, is damaged, or the selection does not fit it.
bool OpenPuzzleBook(const std::string& name, const std::string& selection, PuzzleBook& book,
                    std::string& problem);

// Reads Glyphogram `number` of the open book. False with `problem` set when it has changed so
// that it no longer reads as a Glyphogram.
bool ReadBookPuzzle(const PuzzleBook& book, int number, PrintedPuzzle& puzzle,
                    std::string& problem);

// Closes the book's puzzle file for good.
void ClosePuzzleBook();

// What is wrong with a Glyphogram record as read (counts, key list, board), or empty when it
// is one this system writes.
std::string PuzzleRecordProblem(const PuzzleRecord& record);

// The plain quotation, one string per board row, trailing blanks removed.
std::vector<std::string> PlainRows(const PuzzleRecord& record);

// The UTF-8 text of a code page 437 byte's glyph.
std::string GlyphText(uint8_t ch);

// Where the PDF goes while it is made: a new file beside the one it replaces, a device, a FIFO,
// standard output or the printer, each written as the pages are drawn.
struct PdfOutput {
  int fd = -1;  // the temporary file, the device, the FIFO or standard output
  bool toPrinter = false;
  std::string temp;  // the temporary file, renamed over `target` once complete
  std::string target;
  std::string shown;   // the name given, for messages
  std::string buffer;  // bytes not yet written
  bool failed = false;
  std::string failure;  // what went wrong, once failed
};

// Opens where `path` leads ("-": standard output) for the PDF of `book`. A regular file, or
// none, is written under a name of its own beside it and renamed over it only when complete,
// so that it is either the old one or the whole new one; a symbolic link is followed and the
// file it leads to replaced; a character device or a FIFO is written into as a stream (a
// FIFO's reader is awaited at most kFifoReaderWaitMs). A folder, a socket, a block device, a
// link that leads nowhere, the puzzle file of `book` and any name ending in .glp or .gsr are
// refused with nothing written. False with `problem` set.
bool OpenPdfFile(const std::string& path, const PuzzleBook& book, PdfOutput& out,
                 std::string& problem);
constexpr int kFifoReaderWaitMs = 5000;

// Starts a job for the printer that GLYPHO_PRINTER names. False with `problem` set when the
// printer is not ready.
bool OpenPdfPrinter(const std::string& title, PdfOutput& out, std::string& problem);

// Takes the next bytes of the PDF; false once a write has failed.
bool WritePdf(PdfOutput& out, const char* data, size_t length);

// Completes the output: the file flushed to disk and renamed into place, the stream closed, the
// printer's job ended. False with `problem` set; a file is then left as it was.
bool FinishPdf(PdfOutput& out, std::string& problem);

// Gives up the output after a fault: the temporary file removed, the stream closed (a reader
// has then had part of a PDF), the printer's job not ended.
void AbandonPdf(PdfOutput& out);

// Draws the sheets of `book` with `fonts` (loaded for book.symbols) into `out`, page by page.
// False with `problem` set when a record cannot be read, a write fails, or cairo fails.
struct SheetFonts;
bool MakeSheetsPdf(const PuzzleBook& book, const PrintOptions& options, const SheetFonts& fonts,
                   PdfOutput& out, std::string& problem);
