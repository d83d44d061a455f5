// The text window: setting it, the cursor inside it, output that wraps and scrolls, clearing,
// and the window-relative writes that are cut at its right edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video.h"
#include "test_support/headless_fixture.h"

namespace {

using TextWindowTest = HeadlessScreenTest;

// A rectangle is taken when its corners lie within 1-80 by 1-25 and are in order; a single cell is
// enough. A rejected one must leave both the previous window and the cursor alone.
TEST_F(TextWindowTest, SetTextWindowAcceptsOnlyRectanglesOnTheScreen) {
  struct Case {
    int x1, y1, x2, y2;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {10, 5, 20, 8, true},  {1, 1, 80, 25, true},  {5, 5, 5, 5, true},    {21, 5, 20, 8, false},
      {10, 9, 20, 8, false}, {0, 1, 80, 25, false}, {1, 1, 81, 25, false}, {1, 1, 80, 26, false},
  };
  for (const auto& c : cases) {
    StartHeadlessScreen();
    SetTextWindow(3, 3, 30, 10);
    // Cell (7, 7) is neither the corner of the earlier window nor that of any accepted case, so a
    // cursor that was homed can be told from one left in place.
    videoCursorColumn = 7;
    videoCursorRow = 7;
    SetTextWindow(c.x1, c.y1, c.x2, c.y2);
    TextWindow expected =
        c.accepted ? TextWindow{c.x1, c.y1, c.x2, c.y2} : TextWindow{3, 3, 30, 10};
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    EXPECT_EQ(textWindow.x1, expected.x1);
    EXPECT_EQ(textWindow.y2, expected.y2);
    EXPECT_EQ(videoCursorColumn, c.accepted ? c.x1 : 7);
    EXPECT_EQ(videoCursorRow, c.accepted ? c.y1 : 7);
  }
}

// Window cell (1, 1) is screen cell (11, 6), so (3, 2) lands on 11+3-1 = 13 and 6+2-1 = 7.
// CursorColumn and CursorRow convert back the other way.
TEST_F(TextWindowTest, PlaceCursorIsRelativeAndIgnoresCellsOutside) {
  SetTextWindow(11, 6, 30, 10);  // 20 x 5
  PlaceCursor(3, 2);
  EXPECT_EQ(videoCursorColumn, 13);
  EXPECT_EQ(videoCursorRow, 7);
  EXPECT_EQ(CursorColumn(), 3);
  EXPECT_EQ(CursorRow(), 2);
  // One step beyond each of the four edges: the request is dropped, not clamped, so the cursor
  // keeps the last valid position.
  for (auto [column, row] : std::vector<std::pair<int, int>>{{0, 1}, {21, 1}, {1, 6}, {1, 0}}) {
    PlaceCursor(column, row);
    EXPECT_EQ(videoCursorColumn, 13);
    EXPECT_EQ(videoCursorRow, 7);
  }
  // The far corner itself is still inside: 11+20-1 = 30 and 6+5-1 = 10.
  PlaceCursor(20, 5);
  EXPECT_EQ(videoCursorColumn, 30);
  EXPECT_EQ(videoCursorRow, 10);
}

TEST_F(TextWindowTest, ClearTextWindowUsesTextColoursAndHomesCursor) {
  FillArea(1, 1, 80, 25, LightGrey, Black, '#');
  SetTextWindow(5, 5, 10, 7);
  SetColors(Yellow, Blue);
  PlaceCursor(4, 2);
  ClearTextWindow();
  // The eight characters cover columns 4-11: one untouched '#' on either side of the six cleared
  // cells in columns 5-10.
  EXPECT_EQ(HeadlessRowText(5).substr(3, 8), "#      #");
  EXPECT_EQ(HeadlessRowText(7).substr(3, 8), "#      #");
  EXPECT_EQ(HeadlessCharAt(5, 8), '#');
  // The attribute holds the background in the high four bits and the foreground in the low four:
  // blue 1 and yellow 14 give 0x1E.
  EXPECT_EQ(HeadlessAttrAt(5, 5), 0x1E);
  EXPECT_EQ(videoCursorColumn, 5);
  EXPECT_EQ(videoCursorRow, 5);
}

TEST_F(TextWindowTest, TextColoursKeepTheirRange) {
  SetColors(White, Red);
  EXPECT_EQ(textForeground, 15);
  EXPECT_EQ(textBackground, 4);
  // Setting one colour must leave the other as it was, which is why both are checked after each
  // call.
  SetTextBackground(Blue);
  EXPECT_EQ(textForeground, 15);
  EXPECT_EQ(textBackground, 1);
  SetTextForeground(Cyan);
  EXPECT_EQ(textForeground, 3);
  EXPECT_EQ(textBackground, 1);
}

TEST_F(TextWindowTest, WriteAtCursorWritesInTextColoursAndMovesOn) {
  SetColors(White, Blue);
  PlaceCursor(17, 14);
  WriteAtCursor("Solve");
  WriteAtCursor(" it");
  EXPECT_EQ(HeadlessRowText(14).substr(16, 8), "Solve it");
  EXPECT_EQ(HeadlessAttrAt(17, 14), 0x1F);
  // The second write continues where the first stopped: 17 plus eight characters is column 25.
  EXPECT_EQ(CursorColumn(), 25);
  EXPECT_EQ(CursorRow(), 14);
  std::string box = {static_cast<char>(201), static_cast<char>(205), static_cast<char>(209)};
  WriteAtCursor(box);  // every byte is drawn as its glyph
  EXPECT_EQ(HeadlessCharAt(25, 14), 201);
  EXPECT_EQ(HeadlessCharAt(27, 14), 209);
}

TEST_F(TextWindowTest, WriteAtCursorWrapsAtTheWindowEdgeAndScrolls) {
  FillArea(1, 1, 80, 25, LightGrey, Black, '.');
  SetTextWindow(5, 3, 8, 5);  // 4 x 3
  SetColors(Black, LightGrey);
  ClearTextWindow();
  // Ten letters in rows of four fill two rows and leave two on the third, so the cursor ends at
  // column 3 of row 3.
  WriteAtCursor("ABCDEFGHIJ");
  EXPECT_EQ(HeadlessRowText(3).substr(3, 6), ".ABCD.");
  EXPECT_EQ(HeadlessRowText(4).substr(3, 6), ".EFGH.");
  EXPECT_EQ(HeadlessRowText(5).substr(3, 6), ".IJ  .");
  EXPECT_EQ(CursorColumn(), 3);
  EXPECT_EQ(CursorRow(), 3);

  // K and L complete the bottom row, and M and N then go on the fresh row below the scrolled text.
  WriteAtCursor("KLMN");  // fills the bottom row: the window scrolls up one row
  EXPECT_EQ(HeadlessRowText(3).substr(3, 6), ".EFGH.");
  EXPECT_EQ(HeadlessRowText(4).substr(3, 6), ".IJKL.");
  EXPECT_EQ(HeadlessRowText(5).substr(3, 6), ".MN  .");
  // This cell was exposed by the scroll and not written since; it must carry the text colours,
  // light grey 7 behind black 0.
  EXPECT_EQ(HeadlessAttrAt(8, 5), 0x70);
  // The dots above and below the window show that the scroll moves only the window's own rows.
  EXPECT_EQ(HeadlessRowText(2).substr(3, 6), "......");
  EXPECT_EQ(HeadlessRowText(6).substr(3, 6), "......");
  EXPECT_EQ(CursorColumn(), 3);
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(TextWindowTest, WindowWritesAreRelativeAndCutAtTheRightEdge) {
  SetTextWindow(11, 6, 20, 10);  // 10 x 5
  PutWindowText(8, 2, "ABCDEF", ColourAttr(Yellow, Red));
  // Window column 8 is screen column 18, so only "ABC" fits before the edge at 20. The explicit
  // length is needed because untouched cells read as NUL, which would otherwise end the literal.
  EXPECT_EQ(HeadlessRowText(7).substr(16, 6), std::string("\0ABC\0\0", 6));
  EXPECT_EQ(HeadlessAttrAt(18, 7), 0x4E);
  PutWindowChars(9, 3, 5, 205, ColourAttr(Black, LightGrey));
  EXPECT_EQ(HeadlessCharAt(19, 8), 205);
  EXPECT_EQ(HeadlessCharAt(20, 8), 205);
  EXPECT_EQ(HeadlessCharAt(21, 8), 0);
  // Zero and negative counts write nothing, so the cell at (11, 9) is still 0 afterwards.
  PutWindowChars(1, 4, 0, 'x', ColourAttr(Black, LightGrey));
  PutWindowChars(1, 4, -3, 'x', ColourAttr(Black, LightGrey));
  EXPECT_EQ(HeadlessCharAt(11, 9), 0);

  // Cells outside the window write nothing at all.
  for (auto [column, row] : std::vector<std::pair<int, int>>{{0, 1}, {11, 1}, {1, 0}, {1, 6}}) {
    // Twelve characters exceed the window's width of ten, so a write starting at column 0 that was
    // merely clipped would leave a Z inside and be caught by the scan below.
    PutWindowText(column, row, "ZZZZZZZZZZZZ", ColourAttr(LightGrey, Black));
    PutWindowChars(column, row, 12, 'Z', ColourAttr(LightGrey, Black));
  }
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(HeadlessRowText(row).find('Z'), std::string::npos) << row;
  EXPECT_EQ(videoCursorColumn, 11);  // the cursor stays where SetTextWindow put it
  EXPECT_EQ(videoCursorRow, 6);
}

TEST_F(TextWindowTest, CursorShapes) {
  // Hidden comes first and last, so it is also set after a visible shape.
  const std::vector<CursorShape> shapes = {CursorShape::Hidden, CursorShape::Underline,
                                           CursorShape::Block, CursorShape::HalfBlock,
                                           CursorShape::Hidden};
  for (const CursorShape shape : shapes) {
    SetCursorShape(shape);
    EXPECT_EQ(videoCursorShape, shape) << static_cast<int>(shape);
  }
}

}  // namespace
