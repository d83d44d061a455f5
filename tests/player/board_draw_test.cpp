// Drawing a Glyphogram: the board frame and its cells, the key boxes and their two shades, the
// description and instructions, the creator's title and the file information panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player.h"
#include "test_support/player_test_support.h"

namespace {

// Text-mode attributes: the high hex digit is the background and the low one the foreground, so
// 0x4F is red (4) behind white (F).
constexpr uint8_t kGreyAttr = 0x70;        // black on light grey
constexpr uint8_t kLetterCellAttr = 0x4F;  // white on red
// DrawKeyList gives filled keys this shade, while DrawKeyEntry gives them kOneFilledAttr; the two
// differ only in the foreground digit. The description line uses this one too.
constexpr uint8_t kFullFilledAttr = 0x1E;  // yellow on blue
constexpr uint8_t kOneFilledAttr = 0x1F;   // white on blue
constexpr uint8_t kHiliteAttr = 0x4E;      // yellow on red

class BoardDrawTest : public PlayerTest {};

// The record is stored first because the drawing calls take no argument and work from
// currentRecord.
void DrawWhole(const PuzzleRecord& r) {
  currentRecord = r;
  ShowCreatorTitle();
  DrawBoard();
  ShowInstructions();
  DrawKeyList();
}

TEST_F(BoardDrawTest, BoardFrameSpansItsColumnsAndRows) {
  // The frame is centred on column 40 and starts on row 4: left is 40 - columns, right is 40 +
  // columns and bottom is 4 + 2 * rows. For 34 by 4 that gives 6, 74 and 12.
  struct Case {
    int16_t columns, rows;
    int left, right, bottom;
  };
  for (const Case& c : std::vector<Case>{
           {1, 1, 39, 41, 6}, {34, 4, 6, 74, 12}, {20, 1, 20, 60, 6}, {3, 2, 37, 43, 8}}) {
    // Each case needs a fresh screen: the checks for 0 around the frame would otherwise meet what
    // the 34-column board left behind when the 20-column one is drawn.
    StartHeadlessScreen();
    DrawBoardFrame(c.columns, c.rows);
    const std::string where = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    EXPECT_EQ(HeadlessCharAt(c.left, 4), 201) << where;
    EXPECT_EQ(HeadlessCharAt(c.right, 4), 187) << where;
    EXPECT_EQ(HeadlessCharAt(c.left, c.bottom), 200) << where;
    EXPECT_EQ(HeadlessCharAt(c.right, c.bottom), 188) << where;
    EXPECT_EQ(HeadlessCharAt(c.left - 1, 4), 0) << where;         // nothing left of the frame
    EXPECT_EQ(HeadlessCharAt(c.right + 1, 4), 0) << where;        // nor right of it
    EXPECT_EQ(HeadlessCharAt(c.left, c.bottom + 1), 0) << where;  // nor below
    for (int row = 4; row <= c.bottom; ++row) {
      for (int column = c.left; column <= c.right; ++column) {
        ASSERT_EQ(HeadlessAttrAt(column, row), kGreyAttr) << where << " " << column << "," << row;
      }
    }
    // The cells' spaces, the separators between them and between rows.
    for (int r = 1; r <= c.rows; ++r) {
      // Cells lie on odd rows from 5 and separator lines on the even rows between them. The
      // numbers are code page 437 line characters: 186 is the double side, 179 the thin bar, 209
      // and 207 the joints at top and bottom.
      EXPECT_EQ(HeadlessCharAt(c.left, 3 + 2 * r), 186) << where;
      EXPECT_EQ(HeadlessCharAt(c.right, 3 + 2 * r), 186) << where;
      for (int col = 1; col <= c.columns; ++col) {
        EXPECT_EQ(HeadlessCharAt(c.left + 2 * col - 1, 3 + 2 * r), ' ') << where;
        // After the last cell comes the frame itself, since left + 2 * columns equals right, so no
        // thin bar is expected there.
        if (col < c.columns) {
          EXPECT_EQ(HeadlessCharAt(c.left + 2 * col, 3 + 2 * r), 179) << where;
          EXPECT_EQ(HeadlessCharAt(c.left + 2 * col, 4), 209) << where;
          EXPECT_EQ(HeadlessCharAt(c.left + 2 * col, c.bottom), 207) << where;
        }
      }
      if (r < c.rows) {
        EXPECT_EQ(HeadlessCharAt(c.left, 4 + 2 * r), 199) << where;
        EXPECT_EQ(HeadlessCharAt(c.right, 4 + 2 * r), 182) << where;
        // A single column has no crossing inside: left + 2 would already be the right side, which
        // holds 182.
        if (c.columns > 1) {
          EXPECT_EQ(HeadlessCharAt(c.left + 2, 4 + 2 * r), 197) << where;
        }
      }
    }
  }
}

TEST_F(BoardDrawTest, CellsShowLettersSymbolsAndBlanks) {
  // "A? B": the second cell carries an entered question mark, the fourth is a symbol, the third
  // is blank as the editor writes it (full block) and a fifth as a reset leaves it (space).
  PuzzleRecord r = MakeGlyphogram({"A? BC"}, "Colours");
  r.cells[0][0].shown = 'A';
  r.cells[1][0].shown = '?';
  // The C gives way to a cell whose symbol and shown letter are both spaces. It must still come
  // out as kBlankCell, just like the space in the third cell.
  r.cells[4][0].symbol = ' ';
  r.cells[4][0].shown = ' ';
  currentRecord = r;
  DrawBoard();
  struct Cell {
    int c;
    uint8_t ch;
    uint8_t attr;
  };
  for (const Cell& cell : std::vector<Cell>{{1, 'A', kLetterCellAttr},
                                            {2, '?', kLetterCellAttr},
                                            {3, kBlankCell, kGreyAttr},
                                            {4, ReferenceSymbol('B'), kGreyAttr},
                                            {5, kBlankCell, kGreyAttr}}) {
    const int x = r.cells[cell.c - 1][0].x;
    // With 5 columns the left side is at 40 - 5 = 35, so the first cell is at 36 and the fifth at
    // 44. The drawing has to agree with the x stored in the cell.
    EXPECT_EQ(x, 34 + 2 * cell.c) << cell.c;  // 5 columns: the frame starts at 35
    EXPECT_EQ(HeadlessCharAt(x, 5), cell.ch) << cell.c;
    EXPECT_EQ(HeadlessAttrAt(x, 5), cell.attr) << cell.c;
  }
  EXPECT_EQ(CellText(36, 3, 7), "Colours");  // (80 - 7) div 2
  EXPECT_EQ(HeadlessAttrAt(36, 3), kFullFilledAttr);
}

TEST_F(BoardDrawTest, OneByOneBoardHasItsCellInTheMiddle) {
  currentRecord = MakeGlyphogram({"I"}, "");
  ASSERT_EQ(currentRecord.cells[0][0].x, 40);
  DrawBoard();
  EXPECT_EQ(HeadlessCharAt(39, 4), 201);
  EXPECT_EQ(HeadlessCharAt(41, 6), 188);
  EXPECT_EQ(HeadlessCharAt(40, 5), ReferenceSymbol('I'));
  // The double line runs unbroken above and below the only cell, because there is no second column
  // to need a joint.
  EXPECT_EQ(HeadlessCharAt(40, 4), 205);
  EXPECT_EQ(HeadlessCharAt(40, 6), 205);
}

// Boxes are 5 columns wide and 7 apart, and a line of them is centred: ten span 68 columns, from 6
// to 73, and a single one starts at 37. Lines are 2 rows apart though a box is 3 rows high, so
// neighbours share a row.
TEST_F(BoardDrawTest, KeyBoxesStandTenToALineAndJoin) {
  struct Box {
    int k, left, top;
  };
  struct Case {
    int n;
    std::vector<Box> boxes;
    int nothingAt;  // a column of row 17 just outside the line of boxes
  };
  const std::vector<Case> cases = {
      {1, {{1, 37, 17}}, 36},
      {10, {{1, 6, 17}, {10, 69, 17}}, 74},
      {11, {{1, 6, 17}, {10, 69, 17}, {11, 6, 19}}, 5},
      {30, {{1, 6, 17}, {20, 69, 19}, {21, 6, 21}, {30, 69, 21}}, 74},
  };
  for (const Case& c : cases) {
    StartHeadlessScreen();
    currentRecord = GlyphogramWithKeys(c.n);
    DrawKeyList();
    for (const Box& b : c.boxes) {
      // Only the first ten boxes have a plain top with corners; later ones start with the joints
      // that link them to the box above.
      const std::string top = b.k <= 10 ? "\xC9\xCD\xD1\xCD\xBB" : "\xCC\xCD\xD8\xCD\xB9";
      EXPECT_EQ(CellText(b.left, b.top, 5), top) << c.n << " box " << b.k;
      EXPECT_EQ(HeadlessCharAt(b.left, b.top + 1), 186) << c.n << " box " << b.k;
      EXPECT_EQ(HeadlessCharAt(b.left + 2, b.top + 1), 179) << c.n << " box " << b.k;
      // A box with one below it has that box's top line as its bottom line.
      const std::string bottom = b.k + 10 <= c.n ? "\xCC\xCD\xD8\xCD\xB9" : "\xC8\xCD\xCF\xCD\xBC";
      EXPECT_EQ(CellText(b.left, b.top + 2, 5), bottom) << c.n << " box " << b.k;
      // The entry sits in the box's gaps: its symbol, then the empty letter place.
      const KeyEntry& e = currentRecord.keys[b.k - 1];
      // An entry's x is the column of its symbol; the bar follows at x + 1 and the letter at x +
      // 2.
      EXPECT_EQ(e.x, b.left + 1);
      EXPECT_EQ(HeadlessCharAt(b.left + 1, b.top + 1), e.symbol) << c.n << " box " << b.k;
      EXPECT_EQ(HeadlessAttrAt(b.left + 1, b.top + 1), kGreyAttr) << c.n << " box " << b.k;
    }
    EXPECT_EQ(HeadlessCharAt(c.nothingAt, 17), 0) << c.n;
  }
  // With 11 entries box 11's top line replaced box 1's bottom line: row 19 shows the joint.
  currentRecord = GlyphogramWithKeys(11);
  // This draws over the 30-key screen left by the last case. Box 12 had put a joint (204) at
  // column 13, so the 200 expected there also shows that box 2's bottom line replaces old
  // contents.
  DrawKeyList();
  EXPECT_EQ(HeadlessCharAt(6, 19), 204);
  EXPECT_EQ(HeadlessCharAt(13, 19), 200);  // box 2 has none under it
}

TEST_F(BoardDrawTest, FilledEntryHasTwoShadesAndTheHiliteItsOwn) {
  currentRecord = GlyphogramWithKeys(3);
  currentRecord.keys[0].entered = 'A';
  currentRecord.keys[1].entered = 'X';
  DrawKeyList();
  const KeyEntry& one = currentRecord.keys[0];
  const KeyEntry& two = currentRecord.keys[1];
  const KeyEntry& three = currentRecord.keys[2];
  EXPECT_EQ(HeadlessCharAt(one.x + 2, one.y), 'A');
  struct Expect {
    const char* when;
    // A reference into currentRecord.keys, used only for the position; it holds as long as
    // currentRecord is changed in place.
    const KeyEntry& entry;
    uint8_t attr;
  };
  auto check = [](const std::vector<Expect>& expects) {
    for (const Expect& e : expects) {
      EXPECT_EQ(HeadlessAttrAt(e.entry.x, e.entry.y), e.attr) << e.when;
      EXPECT_EQ(HeadlessAttrAt(e.entry.x + 2, e.entry.y), e.attr) << e.when;
      EXPECT_EQ(HeadlessAttrAt(e.entry.x + 1, e.entry.y), kGreyAttr) << e.when;  // the bar
    }
  };
  check({{"full, filled", one, kFullFilledAttr},
         {"full, filled", two, kFullFilledAttr},
         {"full, empty", three, kGreyAttr}});
  // Key 2 is both filled and highlighted, and the Hilite must win over the filled shade. keys[]
  // counts from 0 but DrawKeyEntry from 1, so keys[1] is drawn by k = 2.
  currentRecord.keys[1].highlight = 1;
  for (int16_t k = 1; k <= 3; ++k) DrawKeyEntry(k);
  check({{"single, filled", one, kOneFilledAttr},
         {"single, Hilite", two, kHiliteAttr},
         {"single, empty", three, kGreyAttr}});
  // A full redraw ignores the Hilite.
  DrawKeyList();
  // Key 2 still has its highlight set here, so the filled shade can only come from the full
  // redraw.
  check({{"full again", two, kFullFilledAttr}});
}

TEST_F(BoardDrawTest, WholeScreenPlacesTitleDescriptionAndInstructions) {
  creatorName = "Ada Lovelace";
  DrawWhole(MakeGlyphogram({"LOOK BEFORE YOU LEAP"}, std::string(50, 'D')));
  const std::string title = " This GLYPHOGRAM was created by Ada Lovelace ";
  // The title is 45 characters long: 32 before the name, 12 for the name and a closing space. (79
  // - 45) / 2 = 17, which puts its start at column 19.
  EXPECT_EQ(CellText(1 + 1 + (79 - static_cast<int>(title.size())) / 2, 1, title.size()), title);
  EXPECT_EQ(HeadlessCharAt(1, 24), 200);
  EXPECT_EQ(HeadlessCharAt(80, 24), 188);
  EXPECT_EQ(HeadlessCharAt(2, 2), 178);  // shaded inside
  // 50 characters centred in 80 columns start at (80 - 50) / 2 = 15, with the shading right up to
  // column 14.
  EXPECT_EQ(CellText(15, 3, 50), std::string(50, 'D'));
  EXPECT_EQ(HeadlessCharAt(14, 3), 178);
  EXPECT_EQ(CellText(17, 14, 45), "Solve the Glyphograms by matching the symbols");
  EXPECT_EQ(CellText(17, 15, 43), "with letters of the alphabet or ' ? . and -");
  EXPECT_EQ(HeadlessAttrAt(17, 14), 0x1F);
  EXPECT_EQ(HeadlessAttrAt(59, 15), 0x1F);
  // The second line has 43 characters and ends at column 59. Shading at 60 shows that it is not
  // padded to the 45 of the first line.
  EXPECT_EQ(HeadlessCharAt(60, 15), 178);
}

// The title row has 78 columns between its corners and the title adds 33 characters to the name:
// 41 letters make 74 and fit, 50 make 83 and are cut. The panel line holds 40, so the Z of the
// 41-letter name is lost there but kept in the title.
TEST_F(BoardDrawTest, LongCreatorIsCutInThePanelAndKeepsTheTitleFrameWhole) {
  struct Case {
    std::string name;
    std::string panelLine;  // row 11, columns 20-59
    bool wholeInTitle;
  };
  const std::string forty(40, 'N');
  const std::vector<Case> cases = {
      {"Ada Lovelace", std::string(14, ' ') + "Ada Lovelace" + std::string(14, ' '), true},
      {forty + "Z", forty, true},
      {std::string(50, 'M'), std::string(40, 'M'), false},
      {std::string(255, 'W'), std::string(40, 'W'), false},
  };
  for (const Case& c : cases) {
    StartHeadlessScreen();
    creatorName = c.name;
    ShowCreatorTitle();
    const std::string row1 = HeadlessRowText(1);
    // The cast matters where char is signed: 201 would otherwise compare as -55. Index 0 of the
    // row text is column 1.
    EXPECT_EQ(static_cast<uint8_t>(row1[0]), 201) << c.name.size();
    EXPECT_EQ(static_cast<uint8_t>(row1[79]), 187) << c.name.size();
    EXPECT_EQ(row1.find(" This GLYPHOGRAM was created by " + c.name + " ") != std::string::npos,
              c.wholeInTitle)
        << c.name.size();
    // A cut title starts right after the corner, at column 2. One that fits is centred and starts
    // further right, at column 4 for the 41-letter name, so this comparison fails for it.
    EXPECT_EQ(row1.substr(1, 32) == " This GLYPHOGRAM was created by ", !c.wholeInTitle)
        << c.name.size();

    ShowFileInfo(1);
    EXPECT_EQ(CellText(20, 11, 40), c.panelLine) << c.name.size();
    EXPECT_EQ(HeadlessCharAt(62, 11), 186) << c.name.size();  // the panel's frame is whole
  }
}

TEST_F(BoardDrawTest, FileInfoPanelNamesCreatorAndCount) {
  // The panel takes the creator from this global and only the count as an argument.
  creatorName = "Ada Lovelace";
  ShowFileInfo(1);
  EXPECT_EQ(HeadlessCharAt(18, 8), 201);
  EXPECT_EQ(HeadlessCharAt(62, 14), 188);
  EXPECT_EQ(CellText(20, 9, 40), "    This GLYPHO file was created by     ");
  EXPECT_EQ(CellText(25, 13, 29), "and contains 1 Glyphogram(s).");
  EXPECT_EQ(HeadlessAttrAt(30, 12), kGreyAttr);
  ShowFileInfo(1234);
  // The count line starts at column 25 whatever the number's length, growing to the right from 29
  // to 32 characters, with no thousands separator.
  EXPECT_EQ(CellText(25, 13, 32), "and contains 1234 Glyphogram(s).");
}

}  // namespace
