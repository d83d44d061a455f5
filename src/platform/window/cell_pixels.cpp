// The VGA text-mode renderer: glyph bitmaps into a plain 32-bit pixel buffer, cell by cell.
#include "platform/window/cell_pixels.h"

#include <algorithm>
#include <cstddef>

// Compares each cell of video memory, and the cursor, with what the painter recorded last time,
// repaints the cells that differ and returns their bounding box. The painter is the only record of
// what the buffer shows, so one painter belongs to one buffer, and a buffer whose contents were
// lost needs `valid` set to false. The blink functions only turn a time into a phase: the caller
// puts the phase in the CursorView, and a hidden phase is painted like a hidden cursor.
const uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

bool HasCursor(const CursorLines& lines) {
  return lines.first <= lines.last;
}

uint32_t PixelOf(const PixelLayout& layout, uint32_t rgb) {
  // With shifts 0, 8, 16 and alwaysSet 0xFF000000, brown 0xAA5500 becomes 0xFF0055AA.
  return (rgb >> 16) << layout.redShift | ((rgb >> 8) & 0xFF) << layout.greenShift |
         (rgb & 0xFF) << layout.blueShift | layout.alwaysSet;
}

void DrawCell(const PixelBuffer& target, const ScreenFont& font, WindowPalette palette, int column,
              int row, VideoCell cell, const CursorLines& cursor) {
  const CellLook look = LookOfAttribute(palette, cell.attr);
  uint32_t fgPixel = PixelOf(target.layout, look.fg);
  uint32_t bgPixel = PixelOf(target.layout, look.bg);
  bool ninthRepeats = cell.ch >= kFirstLineDrawingChar && cell.ch <= kLastLineDrawingChar;
  int x0 = (column - 1) * kCellWidth;
  int y0 = (row - 1) * kCellHeight;
  for (int line = 0; line < kCellHeight; ++line) {
    uint32_t* pixel = target.pixels + static_cast<ptrdiff_t>(y0 + line) * target.pitch + x0;
    // Cursor and underline lines fill all nine columns, so they join up between neighbouring
    // cells.
    if ((line >= cursor.first && line <= cursor.last) ||
        (look.underline && line == kUnderlineScanLine)) {
      std::fill(pixel, pixel + kCellWidth, fgPixel);
      continue;
    }
    uint8_t bits = look.glyphShown ? font.rows[cell.ch][line] : 0;
    for (int x = 0; x < kGlyphWidth; ++x) pixel[x] = (bits & (0x80 >> x)) ? fgPixel : bgPixel;
    pixel[kGlyphWidth] = ninthRepeats && (bits & 0x01) ? fgPixel : bgPixel;
  }
}

// The PC's shapes are given in the 8 scan lines of a colour adapter's cell (underline 6-7,
// half block 4-6, block 0-7); the 16-line cell doubles each.
constexpr CursorLines kUnderlineLines{12, 15};
constexpr CursorLines kHalfBlockLines{8, 13};
constexpr CursorLines kBlockLines{0, 15};

}  // namespace

CursorLines CursorScanLines(CursorShape shape) {
  switch (shape) {
    case CursorShape::Underline:
      return kUnderlineLines;
    case CursorShape::HalfBlock:
      return kHalfBlockLines;
    case CursorShape::Block:
      return kBlockLines;
    case CursorShape::Hidden:
      break;
  }
  // First above last makes the range empty: DrawCell's line test never matches and HasCursor is
  // false.
  return {0, -1};
}

bool CursorBlinkShown(uint64_t microseconds) {
  return (microseconds / kCursorBlinkPhaseUs) % 2 == 0;
}

int MsUntilBlinkChange(uint64_t microseconds) {
  // Rounded up so that a wait of this length does not end before the change: 1 us left gives 1 ms,
  // a whole phase 115 ms.
  uint64_t left = kCursorBlinkPhaseUs - microseconds % kCursorBlinkPhaseUs;
  return static_cast<int>((left + 999) / 1000);
}

PixelPaint PaintCells(ScreenPainter& painter, const PixelBuffer& target, const ScreenFont& font,
                      const VideoCell (&cells)[kScreenRows][kScreenColumns],
                      const CursorView& cursor) {
  CursorLines lines{0, -1};
  bool onScreen = cursor.column >= 1 && cursor.column <= kScreenColumns && cursor.row >= 1 &&
                  cursor.row <= kScreenRows;
  if (onScreen && cursor.blinkShown) lines = CursorScanLines(cursor.shape);
  // Cells count from 1, so 0 matches none; when the blink hides the cursor, its old cell still
  // counts as changed and is repainted without it.
  int newColumn = HasCursor(lines) ? cursor.column : 0;
  int newRow = HasCursor(lines) ? cursor.row : 0;
  bool cursorMoved = newColumn != painter.cursorColumn || newRow != painter.cursorRow ||
                     lines.first != painter.cursorLines.first ||
                     lines.last != painter.cursorLines.last;

  PixelPaint result{0, {0, 0, 0, 0}};
  // The bounds start inside out, so the first cell drawn sets all four.
  int left = kScreenColumns + 1, right = 0, top = kScreenRows + 1, bottom = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      VideoCell cell = cells[row - 1][column - 1];
      VideoCell& was = painter.drawn[row - 1][column - 1];
      bool isCursorCell = column == newColumn && row == newRow;
      bool wasCursorCell = column == painter.cursorColumn && row == painter.cursorRow;
      bool changed = !painter.valid || cell.ch != was.ch || cell.attr != was.attr ||
                     (cursorMoved && (isCursorCell || wasCursorCell));
      if (!changed) continue;
      DrawCell(target, font, painter.palette, column, row, cell,
               isCursorCell ? lines : CursorLines{0, -1});
      was = cell;
      ++result.cellsDrawn;
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
  }
  painter.valid = true;
  painter.cursorColumn = newColumn;
  painter.cursorRow = newRow;
  painter.cursorLines = lines;
  // One cell at column 3, row 2 gives x 18, y 16, w 9, h 16.
  if (result.cellsDrawn > 0)
    result.changed = {(left - 1) * kCellWidth, (top - 1) * kCellHeight,
                      (right - left + 1) * kCellWidth, (bottom - top + 1) * kCellHeight};
  return result;
}
