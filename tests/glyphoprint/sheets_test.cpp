// glyphoprint's sheets, read back from the PDF it writes: the page counts for 1, 2 and 4 to a
// page and with answers, the text layer (descriptions everywhere, quotations only on the answer
// pages), the boxes on the rendered pages where the layout puts them, inked symbols and empty
// letter boxes, a saved position's letters, and the paper sizes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "glyphoprint/glyphoprint_test_support.h"
#include "glyphoprint/sheet_layout.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "test_support/temp_dir.h"

namespace {

constexpr double kDpi = 100;
constexpr int kInk = 128;  // a pixel darker than this is ink

// The chosen Glyphograms of a puzzle file, all read.
struct TestBook {
  std::vector<PrintedPuzzle> puzzles;
};

class SheetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    MakePuzzleFile("BOOK");
  }
  void TearDown() override {
    if (puzzleFile.fd >= 0) close(puzzleFile.fd);
    puzzleFile = RecordFile{};
  }
  // The Glyphograms as glyphoprint reads them, for the layout the drawing follows.
  TestBook Book(const std::string& selection = "") {
    PuzzleBook book;
    std::string problem;
    TestBook read;
    EXPECT_TRUE(OpenPuzzleBook("BOOK.glp", selection, book, problem)) << problem;
    for (int n = 1; n < static_cast<int>(book.chosen.size()); ++n) {
      PrintedPuzzle puzzle;
      if (book.chosen[static_cast<size_t>(n)] && ReadBookPuzzle(book, n, puzzle, problem)) {
        read.puzzles.push_back(puzzle);
      }
    }
    ClosePuzzleBook();
    return read;
  }

 private:
  ScopedTempDir dir_;
};

// glyphoprint only reads: a write-protected puzzle file, read by a user who may not write it,
// is printed all the same.
TEST_F(SheetsTest, AWriteProtectedPuzzleFileIsRead) {
  ASSERT_EQ(chmod(".", 0755), 0);
  ASSERT_EQ(chmod("BOOK.glp", 0444), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(seteuid(65534), 0);  // so that the permissions apply
  }
  PuzzleBook book;
  std::string problem;
  const bool read = OpenPuzzleBook("BOOK.glp", "", book, problem);
  if (read) ClosePuzzleBook();
  if (getuid() == 0) {
    ASSERT_EQ(seteuid(0), 0);
  }
  EXPECT_TRUE(read) << problem;
  EXPECT_EQ(book.creator, "Jo March");
}

// The darkest pixel within a pixel of the point (x, y), in points.
int DarkestNear(const GreyPage& page, double x, double y) {
  int darkest = 255;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      darkest = std::min(darkest, page.At(page.PixelOf(x) + dx, page.PixelOf(y) + dy));
    }
  }
  return darkest;
}

// Pixels of ink inside `box` once a fifth of its side is left off all round (clear of its lines).
int InkInside(const GreyPage& page, const Box& box) {
  const double inset = box.w / 5;
  int ink = 0;
  for (int y = page.PixelOf(box.y + inset); y <= page.PixelOf(box.y + box.h - inset); ++y) {
    for (int x = page.PixelOf(box.x + inset); x <= page.PixelOf(box.x + box.w - inset); ++x) {
      if (page.At(x, y) < kInk) ++ink;
    }
  }
  return ink;
}

// The middles of the four sides are inked.
bool SidesInked(const GreyPage& page, const Box& box) {
  return DarkestNear(page, box.x + box.w / 2, box.y) < kInk &&
         DarkestNear(page, box.x + box.w / 2, box.y + box.h) < kInk &&
         DarkestNear(page, box.x, box.y + box.h / 2) < kInk &&
         DarkestNear(page, box.x + box.w, box.y + box.h / 2) < kInk;
}

// Within `outer`, up to the rounding of the layout's arithmetic.
bool Inside(const Box& inner, const Box& outer) {
  constexpr double kSlack = 0.01;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// The quotations and descriptions of kQuotations, in order.
void QuotationsAndDescriptions(std::vector<std::string>& quotations,
                               std::vector<std::string>& descriptions) {
  std::istringstream in(kQuotations);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("-- ", 0) == 0) {
      descriptions.push_back(line.substr(3));
    } else if (!line.empty()) {
      quotations.push_back(Upper(line));
    }
  }
}

TEST_F(SheetsTest, PageCountsForEachLayoutWithAndWithoutAnswers) {
  struct Case {
    std::vector<std::string> arguments;
    int pages;
  };
  const std::vector<Case> cases = {
      {{}, 5},
      {{"--answers"}, 6},
      {{"--per-page", "2"}, 3},
      {{"-p", "2", "-a"}, 4},
      {{"--per-page", "4"}, 2},
      {{"--per-page", "4", "--answers"}, 3},
      {{"--numbers", "2,4-5"}, 3},
      {{"-n", "5,1", "-p", "4", "-a"}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"BOOK.glp", "-o", "out.pdf"});
    const CommandRun run = RunGlyphoprint(arguments, {"LC_ALL=C"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(PdfPages("out.pdf"), c.pages) << ::testing::PrintToString(c.arguments);
  }
}

TEST_F(SheetsTest, TextLayerHasDescriptionsAndOnlyTheAnswerPageHasTheQuotations) {
  const CommandRun run = RunGlyphoprint({"--answers", "BOOK.glp", "-o", "out.pdf"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(PdfPages("out.pdf"), kQuotationCount + 1);
  std::vector<std::string> quotations;
  std::vector<std::string> descriptions;
  QuotationsAndDescriptions(quotations, descriptions);
  ASSERT_EQ(quotations.size(), static_cast<size_t>(kQuotationCount));

  for (int page = 1; page <= kQuotationCount; ++page) {
    const std::string text = PdfText("out.pdf", page, page);
    EXPECT_NE(text.find("Glyphograms created by Jo March"), std::string::npos) << page;
    EXPECT_NE(text.find(std::to_string(page) + ". " + descriptions[page - 1]), std::string::npos)
        << page << ": " << text;
    EXPECT_NE(text.find(FolioText(page - 1, kQuotationCount + 1)), std::string::npos) << text;
    // Not one word of a quotation stands on a puzzle page.
    for (const std::string& quotation : quotations) {
      std::istringstream words(quotation);
      std::string word;
      while (words >> word) {
        if (word.size() < 3) continue;
        EXPECT_EQ(text.find(word), std::string::npos) << page << ": " << word;
      }
    }
  }
  const std::string answers = PdfText("out.pdf", kQuotationCount + 1, kQuotationCount + 1);
  EXPECT_NE(answers.find(kAnswerTitle), std::string::npos);
  for (int i = 0; i < kQuotationCount; ++i) {
    const std::string entry = std::to_string(i + 1) + ". " + descriptions[i] + " " + quotations[i];
    EXPECT_NE(answers.find(entry), std::string::npos) << entry << "\nin: " << answers;
  }
}

// Every box of every Glyphogram on `page` stands where the layout says: its sides are inked, a
// symbol box has ink inside, a letter box none unless `filled` says so; the gaps of the board
// are white; and all of it lies inside the Glyphogram's share of the page.
void ExpectPageAsLaidOut(const GreyPage& grey, const SheetLayout& layout, const TestBook& book,
                         int page) {
  int seen = 0;
  for (size_t i = 0; i < layout.puzzles.size(); ++i) {
    const PuzzlePlace& place = layout.puzzles[i];
    if (place.page != page) continue;
    ++seen;
    const PuzzleRecord& record = book.puzzles[i].record;
    ASSERT_FALSE(place.board.empty());
    ASSERT_EQ(place.keys.size(), static_cast<size_t>(record.keyCount));
    for (const std::vector<BoxPair>* pairs : {&place.board, &place.keys}) {
      for (const BoxPair& pair : *pairs) {
        const std::string where = "Glyphogram " + std::to_string(book.puzzles[i].number) +
                                  (pairs == &place.board ? " cell " : " key ") +
                                  std::to_string(pair.index) + "," + std::to_string(pair.row);
        EXPECT_TRUE(SidesInked(grey, pair.symbol)) << where;
        EXPECT_TRUE(SidesInked(grey, pair.letter)) << where;
        EXPECT_GT(InkInside(grey, pair.symbol), 0) << where << ": no symbol";
        EXPECT_EQ(InkInside(grey, pair.letter), 0) << where << ": letter box not empty";
        EXPECT_TRUE(Inside(pair.symbol, place.slot) && Inside(pair.letter, place.slot)) << where;
      }
    }
    // Blank cells are gaps: nothing is drawn where their boxes would be.
    const BoxPair& first = place.board.front();
    for (int r = 1; r <= record.rows; ++r) {
      for (int c = 1; c <= record.columns; ++c) {
        if (record.cells[c - 1][r - 1].symbol != ' ') continue;
        Box gap = first.symbol;
        gap.x += (c - first.index) * place.cell;
        gap.y += (r - first.row) * 2.5 * place.cell;
        gap.h = 2 * place.cell;
        EXPECT_EQ(InkInside(grey, gap), 0) << "gap " << c << "," << r;
      }
    }
  }
  EXPECT_GT(seen, 0) << "no Glyphogram on page " << page;
}

TEST_F(SheetsTest, RenderedBoxesStandWhereTheLayoutSaysSymbolsInkedLetterBoxesEmpty) {
  const TestBook book = Book();
  struct Case {
    int perPage;
    const char* paper;
    Paper size;
  };
  for (const Case& c :
       {Case{1, "a4", kPaperA4}, Case{2, "letter", kPaperLetter}, Case{4, "a4", kPaperA4}}) {
    const CommandRun run = RunGlyphoprint(
        {"-p", std::to_string(c.perPage), "--paper", c.paper, "BOOK.glp", "-o", "out.pdf"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const SheetLayout layout = LayOutSheets(book.puzzles, c.size, c.perPage, false);
    ASSERT_EQ(PdfPages("out.pdf"), layout.puzzlePages);
    for (int page = 0; page < layout.puzzlePages; ++page) {
      SCOPED_TRACE("per page " + std::to_string(c.perPage) + ", page " + std::to_string(page + 1));
      const GreyPage grey = RenderPage("out.pdf", page + 1, kDpi);
      ASSERT_EQ(grey.width, grey.PixelOf(c.size.width));
      ExpectPageAsLaidOut(grey, layout, book, page);
    }
  }
}

// A word of the text layer and where it stands, in points from the page's top left corner.
struct PlacedWord {
  std::string text;
  double top, bottom, left, right;
};

// The words of each page of `pdf` (pdftotext -bbox), page by page.
std::vector<std::vector<PlacedWord>> PlacedWords(const std::string& pdf) {
  const CommandRun run = RunCommand("pdftotext -bbox " + ShellQuoted(pdf) + " -");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::vector<PlacedWord>> pages;
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::istringstream lines(run.output);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    if (!pages.empty() && std::regex_search(line, m, word)) {
      pages.back().push_back(
          {m[5], std::stod(m[2]), std::stod(m[4]), std::stod(m[1]), std::stod(m[3])});
    }
  }
  return pages;
}

// A run of ink along a pixel row, from x0 to x1 (pixels, both inked).
struct InkRun {
  int y, x0, x1;
};

// The runs of ink at least `least` pixels long on each pixel row of `page`.
std::vector<InkRun> InkRuns(const GreyPage& page, int least) {
  std::vector<InkRun> runs;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (page.At(x, y) >= kInk) continue;
      const int x0 = x;
      while (x + 1 < page.width && page.At(x + 1, y) < kInk) ++x;
      if (x - x0 + 1 >= least) runs.push_back({y, x0, x});
    }
  }
  return runs;
}

// A horizontal line drawn across the page: its middle (in points) and the ink's extent.
struct DrawnLine {
  double y, left, right;
};

// The lines of at least `least` points, rows of ink that touch merged into one.
std::vector<DrawnLine> DrawnLines(const GreyPage& page, double least) {
  std::vector<DrawnLine> lines;
  int firstRow = -2, lastRow = -2;
  auto points = [&page](double pixels) { return pixels * 72.0 / page.dpi; };
  for (const InkRun& run : InkRuns(page, page.PixelOf(least))) {
    if (run.y == lastRow) continue;  // one line per row; a second run on it is another line
    if (run.y == lastRow + 1 && !lines.empty()) {
      lastRow = run.y;
      lines.back().y = points((firstRow + lastRow) / 2.0 + 0.5);
      continue;
    }
    firstRow = lastRow = run.y;
    lines.push_back({points(run.y + 0.5), points(run.x0), points(run.x1 + 1)});
  }
  return lines;
}

// The boxes' size and the centring, measured on the rendered page, against the rules: each
// Glyphogram's boxes are as large as its share of the page allows, at most 28, 24 or 20 points
// (about 10, 8.5 and 7 mm) for one, two or four to a page; a board too wide for that fills the
// width between the 42-point margins; the board and the first key line are centred on the page,
// and the second key line starts where the first does.
TEST_F(SheetsTest, BoxesAreAsLargeAsTheirShareAllowsAndCentredOnThePage) {
  constexpr double kA4Width = 595.276, kLetterWidth = 612, kMarginPoints = 42;
  const char* kLong = "Supercalifragilisticexpialidocious";  // 34 letters, 15 keys
  struct Case {
    const char* quotation;
    int perPage;
    const char* paper;
    double width;  // the page's
    int columns, keys;
    double cell;  // worked out by hand
  };
  const Case cases[] = {
      {"Bookkeeper", 1, "a4", kA4Width, 10, 6, 28},
      {"Bookkeeper", 2, "a4", kA4Width, 10, 6, 24},
      {"Bookkeeper", 4, "a4", kA4Width, 10, 6, 20},
      {"Bookkeeper", 4, "letter", kLetterWidth, 10, 6, 20},
      {kLong, 1, "a4", kA4Width, 34, 15, (kA4Width - 2 * kMarginPoints) / 34},
      {kLong, 4, "a4", kA4Width, 34, 15, (kA4Width - 2 * kMarginPoints) / 34},
      {kLong, 2, "letter", kLetterWidth, 34, 15, (kLetterWidth - 2 * kMarginPoints) / 34},
  };
  constexpr double kDpiHere = 144;  // two pixels to the point
  constexpr double kLine = 0.8;     // the boxes' lines
  int made = 0;
  for (const Case& c : cases) {
    const std::string base = "ONE" + std::to_string(++made);
    const std::string name =
        std::string(c.quotation) + " " + std::to_string(c.perPage) + " to a page on " + c.paper;
    MakePuzzleFile(base, std::string(c.quotation) + "\n-- Clerk\n");
    const CommandRun run = RunGlyphoprint(
        {"-p", std::to_string(c.perPage), "--paper", c.paper, base + ".glp", "-o", "one.pdf"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const GreyPage grey = RenderPage("one.pdf", 1, kDpiHere);

    // The rule under the title, then the board's three lines: the symbol boxes' tops, their
    // bottoms (the letter boxes' tops) and the letter boxes' bottoms. The key list's lines are
    // shorter: two boxes each.
    const std::vector<DrawnLine> lines = DrawnLines(grey, 3.5 * c.cell);
    ASSERT_GE(lines.size(), 4u) << name;
    const DrawnLine& top = lines[1];
    const DrawnLine& bottom = lines[3];
    EXPECT_NEAR(lines[2].y - top.y, c.cell, 0.5) << name;
    EXPECT_NEAR(bottom.y - top.y, 2 * c.cell, 0.5) << name;
    EXPECT_NEAR(top.right - top.left, c.columns * c.cell + kLine, 1) << name;
    EXPECT_NEAR((top.left + top.right) / 2, c.width / 2, 0.5) << name << ": the board";

    // The key list's top lines (an entry's bottom is a box below its top, the next line's top
    // 1.4 boxes): one run of two boxes per entry, ten to a line.
    std::vector<DrawnLine> keyLines;
    const double keysFrom = bottom.y + c.cell / 2;
    for (const InkRun& r : InkRuns(grey, grey.PixelOf(1.5 * c.cell))) {
      const double y = r.y * 72.0 / kDpiHere, left = r.x0 * 72.0 / kDpiHere,
                   right = (r.x1 + 1) * 72.0 / kDpiHere;
      if (y < keysFrom || right - left > 2.5 * c.cell) continue;
      if (!keyLines.empty() && y - keyLines.back().y < 1.2 * c.cell) {
        if (std::abs(y - keyLines.back().y) < 1) {  // the same row: widen the line
          keyLines.back().left = std::min(keyLines.back().left, left);
          keyLines.back().right = std::max(keyLines.back().right, right);
        }
        continue;
      }
      keyLines.push_back({y, left, right});
    }
    const int lineCount = (c.keys + 9) / 10;
    ASSERT_EQ(keyLines.size(), static_cast<size_t>(lineCount)) << name;
    const int first = std::min(c.keys, 10);
    EXPECT_NEAR(keyLines[0].right - keyLines[0].left,
                (2 * first + 0.6 * (first - 1)) * c.cell + kLine, 1)
        << name;
    EXPECT_NEAR((keyLines[0].left + keyLines[0].right) / 2, c.width / 2, 0.5)
        << name << ": the first key line";
    if (lineCount > 1) {
      EXPECT_NEAR(keyLines[1].left, keyLines[0].left, 0.5) << name;
    }

    // The description stands centred above the board, the page number at the foot.
    const double height = c.width == kLetterWidth ? 792 : 841.89;
    double pageLeft = c.width, pageRight = 0;
    const std::vector<std::vector<PlacedWord>> words = PlacedWords("one.pdf");
    ASSERT_EQ(words.size(), 1u) << name;
    for (const PlacedWord& w : words[0]) {
      if (w.text == "Clerk") {
        EXPECT_NEAR((w.left + w.right) / 2, c.width / 2, 0.5) << name << ": the description";
      }
      if (w.top > height - kMarginPoints) {  // below the bottom margin
        pageLeft = std::min(pageLeft, w.left);
        pageRight = std::max(pageRight, w.right);
      }
    }
    EXPECT_NEAR((pageLeft + pageRight) / 2, c.width / 2, 0.5) << name << ": the page number";
  }
}

// The answer pages: every entry whole on one page (its number and its rows), none below the
// bottom margin (42 points above the foot of the page, where only the page number stands),
// and a page left only when the next entry does not fit: the room left under the last entry is
// less than that entry's share on the next page (from its number to the next one's), up to
// the text's descent. The first page here is filled to within 5 points: a one-row entry, then
// thirteen of two rows.
TEST_F(SheetsTest, AnswerEntriesBreakToANewPageOnlyWhenTheyDoNotFit) {
  constexpr int kEntries = 30;
  std::string text = "Look before you leap.\n-- Aesop\n\n";
  for (int i = 1; i < kEntries; ++i) text += "Well done is better than well said.\n-- Franklin\n\n";
  MakePuzzleFile("ANSWERS", text);
  const CommandRun run =
      RunGlyphoprint({"-p", "4", "-a", "--paper", "a4", "ANSWERS.glp", "-o", "answers.pdf"});
  ASSERT_EQ(run.status, 0) << run.errors;
  constexpr double kBottom = 841.89 - 42;
  constexpr size_t kPuzzlePages = kEntries / 4 + 1;
  const std::vector<std::vector<PlacedWord>> pages = PlacedWords("answers.pdf");
  ASSERT_GT(pages.size(), kPuzzlePages + 1);
  const std::regex number(R"([0-9]+\.)");
  struct AnswerPage {
    std::vector<double> headings;  // the tops of the entries' numbers
    double lowest = 0;             // the foot of the lowest text but the page number
  };
  std::vector<AnswerPage> answers;
  int seen = 0;
  for (size_t p = kPuzzlePages; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    AnswerPage page;
    int oneRow = 0, twoRows = 0, secondRows = 0;
    for (const PlacedWord& w : pages[p]) {
      if (w.top > kBottom) continue;  // the page number
      EXPECT_LE(w.bottom, kBottom) << w.text << " past the bottom margin";
      page.lowest = std::max(page.lowest, w.bottom);
      if (std::regex_match(w.text, number)) {
        EXPECT_EQ(w.text, std::to_string(++seen) + ".");
        page.headings.push_back(w.top);
      }
      oneRow += w.text == "LOOK" ? 1 : 0;
      twoRows += w.text == "DONE" ? 1 : 0;
      secondRows += w.text == "SAID." ? 1 : 0;
    }
    EXPECT_EQ(oneRow + twoRows, static_cast<int>(page.headings.size()));
    EXPECT_EQ(secondRows, twoRows);
    answers.push_back(page);
  }
  EXPECT_EQ(seen, kEntries);
  ASSERT_GE(answers.size(), 2u);
  for (size_t p = 0; p + 1 < answers.size(); ++p) {
    const std::vector<double>& next = answers[p + 1].headings;
    ASSERT_GE(next.size(), 2u);
    EXPECT_LT(kBottom - answers[p].lowest, next[1] - next[0] + 2)
        << "answer page " << p + 1 << " had room for the next entry";
  }
}

TEST_F(SheetsTest, SavedPositionShowsItsLettersOnlyWithSaved) {
  // A player enters the right letters for the first three keys of Glyphogram 2 and saves.
  OpenPuzzleFileNamed("BOOK.glp");
  LoadPuzzle(2);
  for (int k = 1; k <= 3; ++k) {
    currentRecord.keys[k - 1].entered = currentRecord.keys[k - 1].solution;
    ApplyKeyToBoard(static_cast<int16_t>(k));
  }
  SavePuzzle(2);
  ClosePuzzleFile();
  const TestBook book = Book("2");
  const SheetLayout layout = LayOutSheets(book.puzzles, kPaperA4, 1, false);
  const PuzzleRecord& record = book.puzzles[0].record;
  const PuzzlePlace& place = layout.puzzles[0];

  for (const bool saved : {true, false}) {
    std::vector<std::string> arguments = {"-n", "2", "--paper", "a4", "BOOK.glp", "-o", "out.pdf"};
    if (saved) arguments.push_back("--saved");
    const CommandRun run = RunGlyphoprint(arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    const GreyPage grey = RenderPage("out.pdf", 1, kDpi);
    int lettersSeen = 0;
    for (const BoxPair& pair : place.board) {
      const uint8_t symbol = record.cells[pair.index - 1][pair.row - 1].symbol;
      bool entered = false;
      for (int k = 0; k < 3; ++k) entered = entered || record.keys[k].symbol == symbol;
      lettersSeen += entered ? 1 : 0;
      EXPECT_EQ(InkInside(grey, pair.letter) > 0, saved && entered)
          << "cell " << pair.index << "," << pair.row << (saved ? " with" : " without")
          << " --saved";
    }
    EXPECT_GT(lettersSeen, 0);
    for (const BoxPair& pair : place.keys) {
      EXPECT_EQ(InkInside(grey, pair.letter) > 0, saved && pair.index <= 3)
          << "key " << pair.index << (saved ? " with" : " without") << " --saved";
    }
  }
}

// The letters glyphomake --give writes are a saved position like a player's: --saved prints
// them in the board's and the key list's letter boxes, and only those.
TEST_F(SheetsTest, GivenLettersPrintWithSaved) {
  WriteWholeFile("given.txt", "Haste makes waste.\n-- Proverb\n");
  const CommandRun made =
      RunCommand(ShellQuoted(BinPath("glyphomake")) +
                 " --quiet --seed 19 --author 'Jo March' --give 3 -o GIVEN" + " given.txt");
  ASSERT_EQ(made.status, 0) << made.errors;
  PuzzleBook book;
  std::string problem;
  ASSERT_TRUE(OpenPuzzleBook("GIVEN.glp", "", book, problem)) << problem;
  PrintedPuzzle puzzle;
  ASSERT_TRUE(ReadBookPuzzle(book, 1, puzzle, problem)) << problem;
  ClosePuzzleBook();
  const PuzzleRecord& record = puzzle.record;
  int given = 0;
  for (int k = 0; k < record.keyCount; ++k) given += record.keys[k].entered != ' ' ? 1 : 0;
  ASSERT_EQ(given, 3);

  const SheetLayout layout = LayOutSheets({puzzle}, kPaperA4, 1, false);
  const PuzzlePlace& place = layout.puzzles[0];
  const CommandRun run =
      RunGlyphoprint({"--saved", "--paper", "a4", "GIVEN.glp", "-o", "given.pdf"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const GreyPage grey = RenderPage("given.pdf", 1, kDpi);
  for (const BoxPair& pair : place.board) {
    const BoardCell& cell = record.cells[pair.index - 1][pair.row - 1];
    EXPECT_EQ(InkInside(grey, pair.letter) > 0, cell.shown != cell.symbol)
        << "cell " << pair.index << "," << pair.row;
  }
  for (const BoxPair& pair : place.keys) {
    EXPECT_EQ(InkInside(grey, pair.letter) > 0, record.keys[pair.index - 1].entered != ' ')
        << "key " << pair.index;
  }
}

TEST_F(SheetsTest, PaperFromTheOptionOrElseTheLocale) {
  // A locale of US Letter paper, compiled here where the system has the locale sources.
  const std::string locales = (std::filesystem::current_path() / "locales").string();
  std::filesystem::create_directory(locales);
  const CommandRun compiled =
      RunCommand("localedef -i en_US -f UTF-8 " + ShellQuoted(locales + "/en_US.UTF-8"));
  struct Case {
    std::vector<std::string> env;
    std::vector<std::string> arguments;
    const char* size;
  };
  std::vector<Case> cases = {
      {{"LC_ALL=C"}, {}, "595.276 x 841.89 pts (A4)"},
      {{"LC_ALL=C"}, {"--paper", "letter"}, "612 x 792 pts (letter)"},
      {{"LC_ALL=C"}, {"--paper", "A4"}, "(A4)"},
  };
  if (compiled.status == 0) {
    cases.push_back({{"LOCPATH=" + locales, "LC_ALL=", "LC_PAPER=en_US.UTF-8"}, {}, "(letter)"});
    cases.push_back(
        {{"LOCPATH=" + locales, "LC_ALL=", "LC_PAPER=en_US.UTF-8"}, {"--paper", "a4"}, "(A4)"});
  } else {
    std::printf("no en_US locale could be compiled here (%s); the locale's Letter not tried\n",
                compiled.errors.c_str());
  }
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"BOOK.glp", "-o", "out.pdf"});
    const CommandRun run = RunGlyphoprint(arguments, c.env);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(PdfInfo("out.pdf").find(c.size), std::string::npos)
        << ::testing::PrintToString(c.env) << ::testing::PrintToString(c.arguments) << "\n"
        << PdfInfo("out.pdf");
  }
}

}  // namespace

// The page shown in the README: two Glyphograms to a page, rendered to PNG. With
// GLYPHOPRINT_DOCS_PNG=PATH the picture is also kept at PATH (docs/glyphoprint-page.png).
TEST_F(SheetsTest, PageRendersToPng) {
  const CommandRun run = RunGlyphoprint({"-p", "2", "--paper", "a4", "BOOK.glp", "-o", "out.pdf"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const CommandRun png = RunCommand("pdftoppm -png -gray -singlefile -r 60 -f 1 -l 1 out.pdf page");
  ASSERT_EQ(png.status, 0) << png.errors;
  const std::string picture = ReadText("page.png");
  ASSERT_EQ(picture.rfind("\x89PNG", 0), 0u);
  EXPECT_LT(picture.size(), 100000u) << "small enough to keep in the repository";
  if (const char* keep = std::getenv("GLYPHOPRINT_DOCS_PNG"); keep != nullptr && *keep != '\0') {
    WriteWholeFile(keep, picture);
  }
}
