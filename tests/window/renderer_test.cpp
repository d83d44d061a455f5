// The VGA renderer drawn into an off-screen surface and read back pixel by pixel: glyphs in the
// palette colours, the ninth column, the cursor shapes and blink phases, and that only changed
// cells are drawn again.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/vga_renderer.h"
#include "window/vga_colours.h"
#include "window/window_font.h"

namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GLYPHO_REQUIRE_FONT(font);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidthPixels, kScreenHeightPixels, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    std::memset(cells, 0, sizeof(cells));
  }
  void TearDown() override { SDL_FreeSurface(surface); }

  uint32_t Pixel(int x, int y) const {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                  y * surface->pitch);
    return row[x] & 0xFFFFFF;
  }

  // The colour a cell's pixel (x 0-8, line 0-15) must have, from the font and the attribute,
  // with the cursor's lines (if any) in the foreground colour.
  uint32_t Expected(int column, int row, int x, int line, CursorLines cursor = {0, -1}) const {
    VideoCell cell = cells[row - 1][column - 1];
    uint32_t fg = kVgaColours[cell.attr & 0x0F];
    uint32_t bg = kVgaColours[(cell.attr >> 4) & 0x07];
    if (line >= cursor.first && line <= cursor.last) return fg;
    uint8_t bits = font.rows[cell.ch][line];
    int bit = x < 8 ? x : (cell.ch >= 0xC0 && cell.ch <= 0xDF ? 7 : -1);
    return bit >= 0 && (bits & (0x80 >> bit)) ? fg : bg;
  }

  // Every pixel of the cell as expected; the first difference otherwise.
  ::testing::AssertionResult CellShows(int column, int row, CursorLines cursor = {0, -1}) const {
    for (int line = 0; line < kCellHeight; ++line) {
      for (int x = 0; x < kCellWidth; ++x) {
        uint32_t want = Expected(column, row, x, line, cursor);
        uint32_t got = Pixel((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + line);
        if (want != got)
          return ::testing::AssertionFailure()
                 << "cell (" << column << ", " << row << ") pixel (" << x << ", " << line
                 << "): " << std::hex << got << " instead of " << want;
      }
    }
    return ::testing::AssertionSuccess();
  }

  PaintResult Paint(CursorView cursor = {1, 1, CursorShape::Hidden, true}) {
    return PaintScreen(painter, surface, font, cells, cursor);
  }

  ScreenFont font{};
  SDL_Surface* surface = nullptr;
  VideoCell cells[kScreenRows][kScreenColumns];
  ScreenPainter painter;
};

TEST_F(RendererTest, GlyphsInTheirPaletteColoursWithTheNinthColumnOnlyForLineDrawing) {
  struct Case {
    int column, row;
    VideoCell cell;
  };
  const Case cases[] = {
      {1, 1, {'A', 0x1E}},    // yellow on blue
      {2, 1, {196, 0x07}},    // horizontal line: the ninth column continues it
      {3, 1, {0xC0, 0x4F}},   // first of the line-drawing range
      {4, 1, {0xDF, 0x70}},   // last of it: upper half block
      {5, 1, {0xBF, 0x2A}},   // just below the range: corner, ninth column blank
      {6, 1, {0xE0, 0x3B}},   // just above it
      {7, 1, {219, 0x0C}},    // full block: ninth column filled
      {8, 1, {178, 0x61}},    // dark shade
      {80, 25, {'z', 0x5D}},  // the last cell
      {40, 13, {16, 0x09}},   // right-pointing triangle, light blue
  };
  for (const Case& c : cases) cells[c.row - 1][c.column - 1] = c.cell;
  PaintResult painted = Paint();
  EXPECT_EQ(painted.cellsDrawn, kScreenColumns * kScreenRows);
  for (const Case& c : cases) EXPECT_TRUE(CellShows(c.column, c.row)) << int(c.cell.ch);
  // The ninth column of the horizontal line is lit somewhere, of the corner 0xBF nowhere.
  bool lit196 = false, lit191 = false;
  for (int line = 0; line < kCellHeight; ++line) {
    lit196 = lit196 || Pixel(2 * kCellWidth - 1, line) == kVgaColours[7];
    lit191 = lit191 || Pixel(5 * kCellWidth - 1, line) != kVgaColours[2];
  }
  EXPECT_TRUE(lit196);
  EXPECT_FALSE(lit191);
  // Attribute bit 7 (blink on the PC) does not brighten the background.
  cells[0][9] = {' ', 0xC0};
  Paint();
  EXPECT_EQ(Pixel(9 * kCellWidth + 4, 8), kVgaColours[4]);
}

TEST_F(RendererTest, CursorShapesCoverTheirScanLinesInTheForegroundColour) {
  struct Case {
    CursorShape shape;
    CursorLines lines;
  };
  const Case cases[] = {
      // The PC's 8-line shapes doubled: underline 6-7, half block 4-6, block 0-7.
      {CursorShape::Underline, {12, 15}},
      {CursorShape::HalfBlock, {8, 13}},
      {CursorShape::Block, {0, 15}},
      {CursorShape::Hidden, {0, -1}},
  };
  cells[11][29] = {'W', 0x1E};
  for (const Case& c : cases) {
    EXPECT_EQ(CursorScanLines(c.shape).first, c.lines.first);
    EXPECT_EQ(CursorScanLines(c.shape).last, c.lines.last);
    Paint({30, 12, c.shape, true});
    EXPECT_TRUE(CellShows(30, 12, c.lines)) << int(c.shape);
    // The hidden half of the blink shows the plain cell.
    Paint({30, 12, c.shape, false});
    EXPECT_TRUE(CellShows(30, 12)) << int(c.shape);
  }
}

TEST_F(RendererTest, BlinkPhasesFollowTheVgaRate) {
  // 8 frames of 70 a second shown, 8 hidden.
  EXPECT_TRUE(CursorBlinkShown(0));
  EXPECT_TRUE(CursorBlinkShown(114285 - 1));
  EXPECT_FALSE(CursorBlinkShown(114286));
  EXPECT_FALSE(CursorBlinkShown(2 * 114285 - 1));
  EXPECT_TRUE(CursorBlinkShown(2 * 114286));
  EXPECT_EQ(MsUntilBlinkChange(0), 115);
  EXPECT_EQ(MsUntilBlinkChange(114000), 1);
  EXPECT_EQ(MsUntilBlinkChange(114285), 115);
}

TEST_F(RendererTest, OnlyChangedCellsAndTheCursorsCellsAreDrawnAgain) {
  cells[4][4] = {'X', 0x07};
  cells[4][5] = {'Y', 0x07};
  Paint();
  // Marks in two cells: one of them changes, the other keeps its mark as it is not redrawn.
  auto Mark = [&](int column, int row) {
    auto* p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                          ((row - 1) * kCellHeight) * surface->pitch);
    p[(column - 1) * kCellWidth] = 0x123456;
  };
  Mark(5, 5);
  Mark(6, 5);
  cells[4][5] = {'Z', 0x1F};
  PaintResult painted = Paint();
  EXPECT_EQ(painted.cellsDrawn, 1);
  EXPECT_EQ(painted.changed.x, 5 * kCellWidth);
  EXPECT_EQ(painted.changed.y, 4 * kCellHeight);
  EXPECT_EQ(painted.changed.w, kCellWidth);
  EXPECT_EQ(painted.changed.h, kCellHeight);
  EXPECT_TRUE(CellShows(6, 5));
  EXPECT_EQ(Pixel(4 * kCellWidth, 4 * kCellHeight), 0x123456u);

  // Nothing changed: nothing drawn.
  EXPECT_EQ(Paint().cellsDrawn, 0);
  // The cursor appears, moves, blinks off: its old and new cells only.
  EXPECT_EQ(Paint({5, 5, CursorShape::Underline, true}).cellsDrawn, 1);
  EXPECT_TRUE(CellShows(5, 5, {12, 15}));
  EXPECT_EQ(Paint({6, 5, CursorShape::Underline, true}).cellsDrawn, 2);
  EXPECT_TRUE(CellShows(5, 5));
  EXPECT_TRUE(CellShows(6, 5, {12, 15}));
  EXPECT_EQ(Paint({6, 5, CursorShape::Underline, false}).cellsDrawn, 1);
  EXPECT_EQ(Paint({6, 5, CursorShape::Underline, false}).cellsDrawn, 0);
  EXPECT_EQ(Paint({6, 5, CursorShape::Block, true}).cellsDrawn, 1);
  EXPECT_TRUE(CellShows(6, 5, {0, 15}));
}

}  // namespace
