// The window stack: what a window saves and restores, its shadow, the full stack, and the
// message box.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/video.h"
#include "test_support/headless_fixture.h"

namespace {

using WindowStackTest = HeadlessScreenTest;

// A screen where every cell differs from its neighbours, so a misplaced restore shows.
void FillPattern() {
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      videoMemory[row - 1][column - 1] =
          VideoCell{static_cast<uint8_t>(33 + (column + row) % 90), static_cast<uint8_t>(row)};
}

bool SameScreen(const VideoCell (&a)[kScreenRows][kScreenColumns]) {
  return std::memcmp(a, videoMemory, sizeof videoMemory) == 0;
}

TEST_F(WindowStackTest, ShadowedWindowCoversAndRestoresExactly) {
  FillPattern();
  videoCursorColumn = 33;
  videoCursorRow = 21;
  SetCursorShape(CursorShape::HalfBlock);
  VideoCell before[kScreenRows][kScreenColumns];
  std::memcpy(before, videoMemory, sizeof before);

  OpenWindow(10, 6, 70, 16, Black, Cyan, 5);
  EXPECT_EQ(OpenWindowCount(), 1);
  // Style 5: blank border and cleared interior in black on cyan.
  EXPECT_EQ(HeadlessCharAt(10, 6), ' ');
  EXPECT_EQ(HeadlessAttrAt(10, 6), 0x30);
  EXPECT_EQ(HeadlessCharAt(40, 11), ' ');
  // Shadow: column 9 on rows 7-17, row 17 from column 10 to 68, dark grey full blocks.
  for (int row = 7; row <= 17; ++row) {
    EXPECT_EQ(HeadlessCharAt(9, row), 219) << row;
    EXPECT_EQ(HeadlessAttrAt(9, row), 8);
  }
  for (int column = 10; column <= 68; ++column) EXPECT_EQ(HeadlessCharAt(column, 17), 219);
  EXPECT_EQ(HeadlessCharAt(9, 6), before[5][8].ch);
  EXPECT_EQ(HeadlessCharAt(69, 17), before[16][68].ch);
  EXPECT_EQ(HeadlessCharAt(71, 10), before[9][70].ch);
  EXPECT_EQ(HeadlessCharAt(10, 18), before[17][9].ch);

  // What is drawn over the saved area (columns 9-70, rows 6-17) and the cursor all come back.
  FillArea(9, 6, 70, 17, White, Red, 'Z');
  videoCursorColumn = 50;
  videoCursorRow = 8;
  SetCursorShape(CursorShape::Hidden);
  CloseWindow();
  EXPECT_TRUE(SameScreen(before));
  EXPECT_EQ(videoCursorColumn, 33);
  EXPECT_EQ(videoCursorRow, 21);
  EXPECT_EQ(videoCursorShape, CursorShape::HalfBlock);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(WindowStackTest, SavedAreaIsTheWindowAndItsShadowOnly) {
  FillPattern();
  VideoCell before[kScreenRows][kScreenColumns];
  std::memcpy(before, videoMemory, sizeof before);
  OpenWindow(10, 6, 70, 16, Black, Cyan, 7);
  // Cells just outside the saved rectangle, changed while the window is open, stay changed.
  PutText(8, 10, LightGrey, Black, "*");
  PutText(71, 10, LightGrey, Black, "*");
  PutText(30, 5, LightGrey, Black, "*");
  PutText(30, 18, LightGrey, Black, "*");
  CloseWindow();
  EXPECT_EQ(HeadlessCharAt(8, 10), '*');
  EXPECT_EQ(HeadlessCharAt(71, 10), '*');
  EXPECT_EQ(HeadlessCharAt(30, 5), '*');
  EXPECT_EQ(HeadlessCharAt(30, 18), '*');
  EXPECT_EQ(HeadlessCharAt(9, 6), before[5][8].ch);
  EXPECT_EQ(HeadlessCharAt(70, 17), before[16][69].ch);
}

TEST_F(WindowStackTest, WindowWithoutShadowSavesOnlyItsRectangle) {
  FillPattern();
  VideoCell before[kScreenRows][kScreenColumns];
  std::memcpy(before, videoMemory, sizeof before);
  OpenWindow(20, 10, 60, 14, Black, LightGrey, 2);
  EXPECT_EQ(HeadlessCharAt(20, 10), 201);
  EXPECT_EQ(HeadlessCharAt(60, 14), 188);
  EXPECT_EQ(HeadlessCharAt(19, 11), before[10][18].ch);  // no shadow
  EXPECT_EQ(HeadlessCharAt(20, 15), before[14][19].ch);
  PutText(19, 11, LightGrey, Black, "*");
  CloseWindow();
  EXPECT_EQ(HeadlessCharAt(19, 11), '*');
  EXPECT_EQ(HeadlessCharAt(40, 12), before[11][39].ch);
}

TEST_F(WindowStackTest, NestedWindowsCloseInReverseOrder) {
  FillPattern();
  VideoCell before[kScreenRows][kScreenColumns];
  std::memcpy(before, videoMemory, sizeof before);
  OpenWindow(5, 5, 30, 15, Black, Cyan, 6);
  VideoCell afterFirst[kScreenRows][kScreenColumns];
  std::memcpy(afterFirst, videoMemory, sizeof afterFirst);
  OpenWindow(20, 10, 50, 20, Yellow, Red, 2);
  CloseWindow();
  EXPECT_TRUE(SameScreen(afterFirst));
  CloseWindow();
  EXPECT_TRUE(SameScreen(before));
}

TEST_F(WindowStackTest, CloseWindowOnEmptyStackDoesNothing) {
  FillPattern();
  VideoCell before[kScreenRows][kScreenColumns];
  std::memcpy(before, videoMemory, sizeof before);
  CloseWindow();
  EXPECT_TRUE(SameScreen(before));
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(WindowStackTest, EleventhWindowIsDrawnButPairsStayMatched) {
  FillPattern();
  VideoCell before[kScreenRows][kScreenColumns];
  std::memcpy(before, videoMemory, sizeof before);
  for (int i = 0; i < 10; ++i) OpenWindow(2 + i, 2 + i, 40 + i, 12 + i, Black, Cyan, 7);
  EXPECT_EQ(OpenWindowCount(), 10);
  VideoCell withTen[kScreenRows][kScreenColumns];
  std::memcpy(withTen, videoMemory, sizeof withTen);

  // The stack is full; this window lies inside the area the 10th one saved.
  OpenWindow(20, 12, 35, 18, Yellow, Red, 2);
  EXPECT_EQ(OpenWindowCount(), 10);
  EXPECT_EQ(HeadlessCharAt(20, 12), 201);
  CloseWindow();  // pairs with the 11th: restores nothing, pops nothing
  EXPECT_EQ(OpenWindowCount(), 10);
  EXPECT_EQ(HeadlessCharAt(20, 12), 201);

  for (int i = 0; i < 10; ++i) CloseWindow();
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_TRUE(SameScreen(before));
}

TEST_F(WindowStackTest, ShadowAtTheScreenEdgeIsClipped) {
  FillPattern();
  VideoCell before[kScreenRows][kScreenColumns];
  std::memcpy(before, videoMemory, sizeof before);
  OpenWindow(1, 20, 80, 25, Black, Cyan, 5);  // shadow would fall on column 0 and row 26
  EXPECT_EQ(HeadlessCharAt(1, 25), ' ');
  CloseWindow();
  EXPECT_TRUE(SameScreen(before));
}

TEST_F(WindowStackTest, InitWindowsEmptiesTheStack) {
  OpenWindow(10, 10, 20, 12, Black, LightGrey, 1);
  OpenWindow(10, 10, 20, 12, Black, LightGrey, 1);
  InitWindows();
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(WindowStackTest, ShowMessageGeometryAndDismissal) {
  FillPattern();
  videoCursorColumn = 7;
  videoCursorRow = 3;
  VideoCell before[kScreenRows][kScreenColumns];
  std::memcpy(before, videoMemory, sizeof before);
  const std::string text = " The printer is not ready ";
  ASSERT_EQ(text.size(), 26u);

  // Capture the screen while the message waits: the first blocking wait throws before any key.
  VideoCell shown[kScreenRows][kScreenColumns];
  EXPECT_THROW(ShowMessage(25, 12, Yellow, Red, 2, text), HeadlessScriptEnded);
  std::memcpy(shown, videoMemory, sizeof shown);
  EXPECT_EQ(shown[11][24].ch, 201);                // (25, 12)
  EXPECT_EQ(shown[13][51].ch, 188);                // (52, 14)
  EXPECT_EQ(shown[12][51].ch, 186);                // (52, 13)
  EXPECT_EQ(shown[11][52].ch, before[11][52].ch);  // column 53 untouched
  EXPECT_EQ(shown[14][30].ch, before[14][30].ch);  // row 15 untouched
  std::string row13;
  for (int column = 26; column <= 51; ++column)
    row13 += static_cast<char>(shown[12][column - 1].ch);
  EXPECT_EQ(row13, text);
  EXPECT_EQ(shown[12][25].attr, 0x4E);

  // With a key, the message is dismissed and the screen and cursor come back.
  InitWindows();
  std::memcpy(videoMemory, before, sizeof before);
  HeadlessScriptChar('x');
  HeadlessScriptChar('y');
  ShowMessage(25, 12, Yellow, Red, 2, text);
  EXPECT_TRUE(SameScreen(before));
  EXPECT_EQ(videoCursorColumn, 7);
  EXPECT_EQ(videoCursorRow, 3);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(ReadKeyCode(), 'y');  // only one key was taken
}

}  // namespace
