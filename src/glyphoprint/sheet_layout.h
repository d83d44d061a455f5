// Where everything stands on the printed sheets, in points from the page's top left corner:
// the page frame (title, instructions, page number), the place of each Glyphogram, its board
// of symbol boxes with a letter box under each, its key list, and the answer pages. Computed
// by the same functions for the drawing and for the tests.
#pragma once

#include <string>
#include <vector>

#include "glyphoprint/glyphoprint.h"

struct Box {
  double x = 0;  // left edge
  double y = 0;  // top edge
  double w = 0;
  double h = 0;
};

// A symbol box and the box that belongs to it for the letter: under it on the board, to its
// right in the key list.
struct BoxPair {
  int index = 0;  // board: the column (1-based); key list: the entry (1-based)
  int row = 0;    // board: the row (1-based); key list: the line (1-based)
  Box symbol;
  Box letter;
};

struct PuzzlePlace {
  int page = 0;                // 0-based
  Box slot;                    // the part of the page that the Glyphogram has
  double headingBaseline;      // its number and description
  double cell;                 // side of every box
  std::vector<BoxPair> board;  // the non-blank cells, row by row
  std::vector<BoxPair> keys;   // entries 1 to keyCount
};

struct AnswerPlace {
  int page = 0;                      // 0-based, counted from the first page
  double headingBaseline;            // number and description
  std::vector<double> rowBaselines;  // one per board row
};

// Sizes of the page frame and the texts, in points.
constexpr double kMargin = 42;            // all round (about 15 mm)
constexpr double kTitleSize = 13;         // "Glyphograms created by ..."
constexpr double kInstructionSize = 9;    // the two instruction lines of the screen, as one
constexpr double kFolioSize = 9;          // "Page 2 of 5"
constexpr double kHeadingSize = 12;       // a Glyphogram's number and description
constexpr double kSmallHeadingSize = 10;  // the same, four to a page
constexpr double kAnswerSize = 11;        // answer pages
constexpr double kLineWidth = 0.8;        // box lines

struct SheetLayout {
  Paper paper;
  int perPage = 1;
  int puzzlePages = 0;
  int answerPages = 0;
  double titleBaseline = 0;
  double instructionBaseline = 0;
  double ruleY = 0;  // the line under the page title
  double folioBaseline = 0;
  std::vector<PuzzlePlace> puzzles;  // in the order of the book
  std::vector<AnswerPlace> answers;  // empty without --answers
};

// The page frame, and the page counts of `puzzles` Glyphograms whose board rows are `rowCounts`
// (in the order of printing); the places themselves are left empty.
SheetLayout LayOutFrame(const Paper& paper, int perPage, bool answers, int puzzles,
                        const std::vector<uint8_t>& rowCounts);

// The place of the `i`th Glyphogram printed (0-based).
PuzzlePlace PlacePuzzle(const SheetLayout& layout, int i, const PuzzleRecord& record);

// Places the answer entries one after another, from the first answer page on.
class AnswerPager {
 public:
  explicit AnswerPager(const SheetLayout& layout);
  AnswerPlace Next(int rows);  // the next entry, of a board of `rows` rows

 private:
  double top_;
  double bottom_;
  int page_;
  double y_;
};

// The whole layout of `puzzles`, every place included.
SheetLayout LayOutSheets(const std::vector<PrintedPuzzle>& puzzles, const Paper& paper, int perPage,
                         bool answers);

// The texts of the page frame, shared by the drawing and the tests.
std::string SheetTitle(const std::string& creator);
std::string FolioText(int page, int pages);                // page 0-based
std::string NumberText(const PrintedPuzzle& puzzle);       // "3."
std::string DescriptionText(const PrintedPuzzle& puzzle);  // as UTF-8
constexpr const char* kInstructionText =
    "Solve the Glyphograms by matching the symbols with letters of the alphabet or ' ? . and -";
constexpr const char* kAnswerTitle = "Answers";
