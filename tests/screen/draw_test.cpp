// Drawing in absolute coordinates: text, centring, filled areas, frames and boxes, and
// clipping of calls that reach past the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/video.h"
#include "test_support/headless_fixture.h"

namespace {

using DrawTest = HeadlessScreenTest;

// Draws on the headless screen and reads the cells back. Columns and rows count from 1, while the
// string from HeadlessRowText is indexed from 0, hence the column - 1 in many checks. An untouched
// cell reads as 0, not as a space, so a 0 beside a shape proves that the drawing stopped at its
// edge. Loops over cases start a new screen each time to keep that true.
TEST_F(DrawTest, PutTextStoresBytesWithAttributeAndLeavesCursor) {
  std::string text = "A";
  text += static_cast<char>(219);
  text += static_cast<char>(16);
  PutText(5, 3, Yellow, Red, text);
  EXPECT_EQ(HeadlessCharAt(5, 3), 'A');
  EXPECT_EQ(HeadlessCharAt(6, 3), 219);
  EXPECT_EQ(HeadlessCharAt(7, 3), 16);
  // An attribute is 16 times the background plus the foreground: Red is 4 and Yellow 14, which
  // makes 78.
  EXPECT_EQ(HeadlessAttrAt(7, 3), 16 * 4 + 14);
  EXPECT_EQ(HeadlessCharAt(8, 3), 0);
  EXPECT_EQ(videoCursorColumn, 1);
  EXPECT_EQ(videoCursorRow, 1);
}

TEST_F(DrawTest, PutTextWrapsPastColumn80AndStopsAtScreenEnd) {
  PutText(78, 2, LightGrey, Black, "ABCDE");
  EXPECT_EQ(HeadlessRowText(2).substr(77), "ABC");
  // D and E continue in columns 1 and 2 of the next row; the zero after them is a cell that was
  // not written.
  EXPECT_EQ(HeadlessRowText(3).substr(0, 3), std::string("DE") + '\0');

  PutText(79, 25, LightGrey, Black, "XYZW");  // nothing lands past the last cell
  EXPECT_EQ(HeadlessCharAt(79, 25), 'X');
  EXPECT_EQ(HeadlessCharAt(80, 25), 'Y');
  // Text that runs off the last cell does not come round to the top of the screen.
  EXPECT_EQ(HeadlessCharAt(1, 1), 0);

  PutText(1, 10, LightGrey, Black, std::string(100, 'Q'));  // at most 80 characters
  EXPECT_EQ(HeadlessRowText(10), std::string(80, 'Q'));
  EXPECT_EQ(HeadlessCharAt(1, 11), 0);
}

TEST_F(DrawTest, PutCentredColumns) {
  struct Case {
    int left, right;
    std::string text;
    int firstColumn;
  };
  // The spare columns are halved and rounded down to find the left margin. "ABC" in 10 to 19
  // leaves 7, so 3 go before it and it starts at 13; "ABCD" leaves 6 and starts at 13 as well.
  // Text wider than the range starts at its left edge and runs on past the right one.
  const std::vector<Case> cases = {
      {10, 19, "ABC", 13},  {10, 19, "ABCDEFGHIJ", 10}, {10, 19, "ABCDEFGHIJKL", 10},
      {10, 19, "ABCD", 13}, {1, 80, "X", 40},           {24, 55, "G L Y P H O", 34},
  };
  for (const auto& c : cases) {
    StartHeadlessScreen();
    PutCentred(c.left, c.right, 5, White, Cyan, c.text);
    std::string row = HeadlessRowText(5);
    EXPECT_EQ(row.find(c.text[0]), static_cast<size_t>(c.firstColumn - 1)) << c.text;
    EXPECT_EQ(row.substr(c.firstColumn - 1, c.text.size()), c.text);
  }
}

TEST_F(DrawTest, FillAndClearAreaCoverExactlyTheRectangle) {
  FillArea(3, 2, 5, 4, Blue, Black, 178);
  // The sweep goes one cell beyond the rectangle on each side, so an area one row or column too
  // large would show.
  for (int row = 1; row <= 5; ++row)
    for (int column = 1; column <= 6; ++column) {
      bool inside = column >= 3 && column <= 5 && row >= 2 && row <= 4;
      EXPECT_EQ(HeadlessCharAt(column, row), inside ? 178 : 0) << column << "," << row;
      EXPECT_EQ(HeadlessAttrAt(column, row), inside ? 1 : 0);
    }

  ClearArea(70, 10, 95, 10, Black, Cyan);  // x2 above 80 counts as 80
  EXPECT_EQ(HeadlessRowText(10).substr(69), std::string(11, ' '));
  EXPECT_EQ(HeadlessAttrAt(80, 10), 0x30);
  // An area is cut off at column 80, where PutText would go on in the next row.
  EXPECT_EQ(HeadlessCharAt(1, 11), 0);
}

TEST_F(DrawTest, AreasReachingOffTheScreenAreClipped) {
  VideoCell before[kScreenRows][kScreenColumns];
  FillArea(-5, -5, 200, 200, LightGrey, Black, 'x');
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(HeadlessRowText(row), std::string(80, 'x'));
  std::memcpy(before, videoMemory, sizeof before);
  // These three calls lie wholly off the screen: below row 25, right of column 80, and far above
  // and left of the first cell.
  DrawFrame(-3, 30, 90, 40, LightGrey, Black, 2);
  DrawBox(81, 26, 100, 30, LightGrey, Black, 1);
  PutText(-100, -100, LightGrey, Black, "ABC");
  // Whole cells are compared, so a changed colour would be noticed as well as a changed character.
  EXPECT_EQ(std::memcmp(before, videoMemory, sizeof before), 0);
}

// The character codes expected for a style: the four corners, then the horizontal and vertical
// edges.
struct FrameCase {
  int style;
  uint8_t tl, tr, bl, br, h, v;
};

TEST_F(DrawTest, DrawFrameStyles) {
  // Style 1 is single and 2 double; 3 has double sides with single top and bottom, and 4 the
  // reverse. 7 draws the same as 2, and 9 the same as 4. 42 and 177 are themselves the character
  // used for the whole frame.
  const std::vector<FrameCase> cases = {
      {0, ' ', ' ', ' ', ' ', ' ', ' '},   {1, 218, 191, 192, 217, 196, 179},
      {2, 201, 187, 200, 188, 205, 186},   {3, 214, 183, 211, 189, 196, 186},
      {4, 213, 184, 212, 190, 205, 179},   {7, 201, 187, 200, 188, 205, 186},
      {9, 213, 184, 212, 190, 205, 179},   {42, '*', '*', '*', '*', '*', '*'},
      {177, 177, 177, 177, 177, 177, 177},
  };
  for (const auto& c : cases) {
    StartHeadlessScreen();
    DrawFrame(10, 5, 14, 8, White, Blue, c.style);
    SCOPED_TRACE(c.style);
    EXPECT_EQ(HeadlessCharAt(10, 5), c.tl);
    EXPECT_EQ(HeadlessCharAt(14, 5), c.tr);
    EXPECT_EQ(HeadlessCharAt(10, 8), c.bl);
    EXPECT_EQ(HeadlessCharAt(14, 8), c.br);
    for (int column = 11; column <= 13; ++column) {
      EXPECT_EQ(HeadlessCharAt(column, 5), c.h);
      EXPECT_EQ(HeadlessCharAt(column, 8), c.h);
      EXPECT_EQ(HeadlessCharAt(column, 6), 0);  // interior untouched
    }
    for (int row = 6; row <= 7; ++row) {
      EXPECT_EQ(HeadlessCharAt(10, row), c.v);
      EXPECT_EQ(HeadlessCharAt(14, row), c.v);
    }
    EXPECT_EQ(HeadlessAttrAt(14, 8), 0x1F);
    EXPECT_EQ(HeadlessCharAt(9, 5), 0);
    EXPECT_EQ(HeadlessCharAt(15, 5), 0);
    EXPECT_EQ(HeadlessCharAt(10, 9), 0);
  }
}

TEST_F(DrawTest, DrawFrameOneRowHighShowsItsBottomRow) {
  DrawFrame(1, 1, 4, 1, LightGrey, Black, 1);
  // Top and bottom fall on the same row, and the bottom corners 192 and 217 are the ones that stay
  // visible.
  std::string expected = {static_cast<char>(192), static_cast<char>(196), static_cast<char>(196),
                          static_cast<char>(217)};
  EXPECT_EQ(HeadlessRowText(1).substr(0, 4), expected);
}

TEST_F(DrawTest, DrawBoxClearsTheInterior) {
  // A background of '#' shows both what the box clears and what it leaves alone.
  FillArea(1, 1, 80, 25, LightGrey, Black, '#');
  DrawBox(2, 2, 6, 5, Black, LightGrey, 1);
  // Columns 1 to 7: background, left edge, three cleared cells, right edge, background. 0xB3 is
  // 179, the single vertical line.
  EXPECT_EQ(HeadlessRowText(3).substr(0, 7), "#\xB3   \xB3#");
  EXPECT_EQ(HeadlessRowText(4).substr(0, 7), "#\xB3   \xB3#");
  EXPECT_EQ(HeadlessAttrAt(4, 3), 0x70);
  EXPECT_EQ(HeadlessAttrAt(7, 3), 0x07);
}

}  // namespace
