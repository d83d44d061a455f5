// The places on the printed sheets. Each Glyphogram has an equal share of the page's height
// (the whole, a half or a quarter); its boxes are as large as its board and key list allow in
// that share, up to a size that suits a pencil, and the board is centred as on the screen.
#include "glyphoprint/sheet_layout.h"

#include <algorithm>

namespace {

// Box sizes, in units of one box's side.
constexpr double kRowGap = 0.5;      // between a row's letter boxes and the next row's symbols
constexpr double kKeysGap = 1.0;     // between the board and the key list
constexpr double kKeyGap = 0.6;      // between two key entries on a line
constexpr double kKeyLineGap = 0.4;  // between two lines of the key list
constexpr int kKeysPerLine = 10;     // as on the screen
constexpr double kSlotPadding = 10;  // points left free at the foot of each Glyphogram's share

// The largest box side per number of Glyphograms to a page: about 10, 8.5 and 7 mm.
double MaxCell(int perPage) {
  return perPage == 1 ? 28 : perPage == 2 ? 24 : 20;
}

double KeyLineUnits(int entries) {
  return entries * 2 + (entries - 1) * kKeyGap;
}

double ContentTop(const SheetLayout& layout) {
  return layout.ruleY + 10;
}

double ContentBottom(const SheetLayout& layout) {
  return layout.paper.height - kMargin;
}

PuzzlePlace PlaceIn(const PuzzleRecord& record, const Box& slot, int perPage) {
  PuzzlePlace place;
  place.slot = slot;
  const double headingSize = perPage == 4 ? kSmallHeadingSize : kHeadingSize;
  place.headingBaseline = slot.y + headingSize + 4;
  const double boardTop = place.headingBaseline + headingSize * 0.8;

  const int columns = std::max<int>(record.columns, 1);
  const int rows = std::max<int>(record.rows, 1);
  const int keys = std::max<int>(record.keyCount, 1);
  const int keyLines = (keys + kKeysPerLine - 1) / kKeysPerLine;
  const int firstLine = std::min(keys, kKeysPerLine);
  const double heightUnits =
      rows * 2 + (rows - 1) * kRowGap + kKeysGap + keyLines + (keyLines - 1) * kKeyLineGap;
  const double widthUnits = std::max<double>(columns, KeyLineUnits(firstLine));
  const double available = slot.y + slot.h - kSlotPadding - boardTop;
  const double cell = std::min({MaxCell(perPage), available / heightUnits, slot.w / widthUnits});
  place.cell = cell;

  const double boardLeft = slot.x + (slot.w - columns * cell) / 2;
  for (int r = 1; r <= record.rows; ++r) {
    for (int c = 1; c <= record.columns; ++c) {
      if (record.cells[c - 1][r - 1].symbol == ' ') continue;  // a gap between words
      BoxPair pair;
      pair.index = c;
      pair.row = r;
      pair.symbol = {boardLeft + (c - 1) * cell, boardTop + (r - 1) * (2 + kRowGap) * cell, cell,
                     cell};
      pair.letter = pair.symbol;
      pair.letter.y += cell;
      place.board.push_back(pair);
    }
  }

  const double keysTop = boardTop + (rows * 2 + (rows - 1) * kRowGap + kKeysGap) * cell;
  // Lines after the first start where the first starts, as on the screen.
  const double keysLeft = slot.x + (slot.w - KeyLineUnits(firstLine) * cell) / 2;
  for (int k = 1; k <= record.keyCount; ++k) {
    const int column = (k - 1) % kKeysPerLine;
    const int line = (k - 1) / kKeysPerLine;
    BoxPair pair;
    pair.index = k;
    pair.row = line + 1;
    pair.symbol = {keysLeft + column * (2 + kKeyGap) * cell,
                   keysTop + line * (1 + kKeyLineGap) * cell, cell, cell};
    pair.letter = pair.symbol;
    pair.letter.x += cell;
    place.keys.push_back(pair);
  }
  return place;
}

}  // namespace

std::string SheetTitle(const std::string& creator) {
  std::string title = "Glyphograms created by ";
  for (char ch : creator) title += GlyphText(static_cast<uint8_t>(ch));
  return creator.empty() ? "Glyphograms" : title;
}

std::string FolioText(int page, int pages) {
  return "Page " + std::to_string(page + 1) + " of " + std::to_string(pages);
}

std::string NumberText(const PrintedPuzzle& puzzle) {
  return std::to_string(puzzle.number) + ".";
}

std::string DescriptionText(const PrintedPuzzle& puzzle) {
  std::string text;
  for (char ch : puzzle.record.description) text += GlyphText(static_cast<uint8_t>(ch));
  return text;
}

SheetLayout LayOutFrame(const Paper& paper, int perPage, bool answers, int puzzles,
                        const std::vector<uint8_t>& rowCounts) {
  SheetLayout layout;
  layout.paper = paper;
  layout.perPage = perPage;
  layout.titleBaseline = kMargin + kTitleSize;
  layout.instructionBaseline = layout.titleBaseline + kInstructionSize + 6;
  layout.ruleY = layout.instructionBaseline + 6;
  layout.folioBaseline = paper.height - kMargin + kFolioSize + 8;
  layout.puzzlePages = (puzzles + perPage - 1) / perPage;
  if (answers && puzzles > 0) {
    AnswerPager pager(layout);
    int last = layout.puzzlePages;
    for (uint8_t rows : rowCounts) last = pager.Next(rows).page;
    layout.answerPages = last - layout.puzzlePages + 1;
  }
  return layout;
}

PuzzlePlace PlacePuzzle(const SheetLayout& layout, int i, const PuzzleRecord& record) {
  const double top = ContentTop(layout);
  const double share = (ContentBottom(layout) - top) / layout.perPage;
  const double width = layout.paper.width - 2 * kMargin;
  const Box slot = {kMargin, top + (i % layout.perPage) * share, width, share};
  PuzzlePlace place = PlaceIn(record, slot, layout.perPage);
  place.page = i / layout.perPage;
  return place;
}

// Answer entries follow one another down the page: the number and description, then the
// quotation's rows as on the board; an entry never breaks across pages.
constexpr double kAnswerLine = kAnswerSize * 1.35;
constexpr double kAnswerGap = kAnswerSize * 0.7;

AnswerPager::AnswerPager(const SheetLayout& layout)
    : top_(ContentTop(layout)),
      bottom_(ContentBottom(layout)),
      page_(layout.puzzlePages),
      y_(top_) {}

AnswerPlace AnswerPager::Next(int rows) {
  const double height = kAnswerLine * (1 + rows);
  if (y_ + height > bottom_ && y_ > top_) {
    ++page_;
    y_ = top_;
  }
  AnswerPlace place;
  place.page = page_;
  place.headingBaseline = y_ + kAnswerSize;
  for (int r = 1; r <= rows; ++r) {
    place.rowBaselines.push_back(place.headingBaseline + r * kAnswerLine);
  }
  y_ += height + kAnswerGap;
  return place;
}

SheetLayout LayOutSheets(const std::vector<PrintedPuzzle>& puzzles, const Paper& paper, int perPage,
                         bool answers) {
  std::vector<uint8_t> rowCounts;
  for (const PrintedPuzzle& puzzle : puzzles) {
    rowCounts.push_back(static_cast<uint8_t>(puzzle.record.rows));
  }
  const int count = static_cast<int>(puzzles.size());
  SheetLayout layout = LayOutFrame(paper, perPage, answers, count, rowCounts);
  for (int i = 0; i < count; ++i)
    layout.puzzles.push_back(PlacePuzzle(layout, i, puzzles[i].record));
  if (answers) {
    AnswerPager pager(layout);
    for (const PrintedPuzzle& puzzle : puzzles)
      layout.answers.push_back(pager.Next(puzzle.record.rows));
  }
  return layout;
}
