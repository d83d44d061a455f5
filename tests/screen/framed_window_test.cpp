// Titled frames, framed windows and titled screens: frame characters, title placement, the
// text window and colours they leave.
#include "screen/framed_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen.h"
#include "test_support/widget_script.h"

namespace {

using FramedWindowTest = WidgetTest;

TEST_F(FramedWindowTest, FramedWindowLeavesItsInteriorAsTextWindow) {
  FillArea(1, 1, 80, 25, Green, Magenta, '.');
  FramedWindow(10, 4, 20, 8, "Hi", ColourAttr(Black, LightGrey), ColourAttr(Black, Cyan),
               singleFrame);
  // HeadlessRowText gives a zero-based string, so offset 9 is column 10 and eleven characters
  // reach column 20. The title starts at column 10 + 1 + (10 - 2) / 2 = 15, with four edge
  // characters before it and three after.
  EXPECT_EQ(HeadlessRowText(4).substr(9, 11), "\xDA\xC4\xC4\xC4\xC4Hi\xC4\xC4\xC4\xBF");
  EXPECT_EQ(HeadlessRowText(6).substr(9, 11), "\xB3         \xB3");
  EXPECT_EQ(HeadlessRowText(8).substr(9, 11), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(HeadlessAttrAt(10, 4), 16 * 3);
  EXPECT_EQ(HeadlessAttrAt(11, 5), 16 * 7);
  EXPECT_EQ(HeadlessCharAt(9, 4), '.');
  EXPECT_EQ(HeadlessCharAt(10, 9), '.');
  // The text window left behind is the interior, one cell in from each edge of the frame.
  EXPECT_EQ(textWindow.x1, 11);
  EXPECT_EQ(textWindow.y1, 5);
  EXPECT_EQ(textWindow.x2, 19);
  EXPECT_EQ(textWindow.y2, 7);
  EXPECT_EQ(textForeground, 0);
  EXPECT_EQ(textBackground, 7);
}

TEST_F(FramedWindowTest, TitledScreen) {
  struct Case {
    uint8_t bottomMode;
    uint8_t shade;
    int bottom;
  };
  // Bottom mode 1 ends the frame on row 23; modes 0 and 2 take it down to row 24.
  const std::vector<Case> cases = {{1, 1, 23}, {1, 2, 23}, {0, 2, 24}, {2, 1, 24}};
  for (const Case& c : cases) {
    StartHeadlessScreen();
    FillArea(1, 1, 80, 25, Green, Magenta, '.');
    TitledScreen(" Title ", c.bottomMode, c.shade);
    EXPECT_EQ(HeadlessCharAt(1, 1), 201);
    EXPECT_EQ(HeadlessCharAt(80, 1), 187);
    EXPECT_EQ(HeadlessCharAt(1, c.bottom), 200);
    EXPECT_EQ(HeadlessCharAt(80, c.bottom), 188);
    EXPECT_EQ(HeadlessAttrAt(1, 1), 16 * 1 + 15);
    EXPECT_EQ(HeadlessRowText(1).substr(37, 7), " Title ");  // 2 + (79 - 7) div 2 = 38
    // Rows below the frame must be blanked over their full width, so none of the dots may survive
    // there.
    for (int row = c.bottom + 1; row <= 25; ++row) {
      EXPECT_EQ(HeadlessRowText(row), std::string(80, ' '));
      EXPECT_EQ(HeadlessAttrAt(40, row), 14);
    }
    const uint8_t inside = c.shade == 2 ? 178 : ' ';
    EXPECT_EQ(HeadlessCharAt(2, 2), inside);
    EXPECT_EQ(HeadlessCharAt(79, c.bottom - 1), inside);
    EXPECT_EQ(HeadlessAttrAt(2, 2), c.shade == 2 ? 1 : 16 * 1 + 14);
    EXPECT_EQ(textWindow.x1, 1);
    EXPECT_EQ(textWindow.y2, 25);
  }
}

TEST_F(FramedWindowTest, DoubleFrameSetAndLongTitleCut) {
  DrawTitledFrame(1, 1, 6, 3, "ABCDEFGH", ColourAttr(White, Blue), doubleFrame);
  // The literal is split after \xC9 because a hex escape takes in every hex digit that follows,
  // and A to D are hex digits. The closing zero shows that column 7 stays untouched.
  EXPECT_EQ(HeadlessRowText(1).substr(0, 7), std::string("\xC9") + "ABCD\xBB" + '\0');
  // The explicit length keeps the embedded zeros, which show that the interior is not filled.
  EXPECT_EQ(HeadlessRowText(2).substr(0, 6), std::string("\xBA\0\0\0\0\xBA", 6));
  EXPECT_EQ(HeadlessRowText(3).substr(0, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
}

}  // namespace
