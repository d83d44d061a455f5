// The least-bytes model behind the "least that can show the change" reference. It walks the
// changed cells in screen order and, for each one, pays the cheapest way to get the cursor
// there (an absolute or relative move, carriage return and line feeds, the automatic wrap, or
// rewriting the unchanged cells in between), the shortest SGR that sets its colours from those
// the terminal has (from the attributes left by the last update, as nothing resets them), and its
// glyph in UTF-8, or for a run of changed blanks the erase (ECH) of them all when that is shorter
// and leaves them as they are to be; at the end it pays for putting a visible cursor in its place.
// A cell is changed when anything in it differs, a blank's foreground too. An erased cell takes
// the current background (bce) and, depending on the terminal, the current foreground or the
// terminal's own: only blanks in the terminal's own foreground, without attributes, are sure to
// come out of an erase as they are to be. With REP, a run of one glyph in one colour (changed
// cells, and unchanged ones between them that look the same) may go out as the glyph and one
// repeat, ESC [ n b, when that is shorter than the glyphs; the cursor then ends past the run as
// after writing it (with the wrap pending at the row's end).
#include "bench/screen_cost.h"

#include <algorithm>

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Pen {
  int fg;
  int bg;
  bool bold;
  bool reverse;
  bool underline;
  bool operator==(const Pen&) const = default;
};

constexpr Pen kDefaultPen{-1, -1, false, false, false};

Pen PenOf(const PtyCell& cell) {
  return Pen{cell.fg, cell.bg, cell.bold, cell.reverse, cell.underline};
}

bool IsBlank(const PtyCell& cell) {
  return cell.ch == 0 || cell.ch == U' ';
}

// Two cells are the same when glyph, colours and attributes are (an erased cell is a blank).
bool LookSame(const PtyCell& a, const PtyCell& b) {
  const bool blanks = IsBlank(a) && IsBlank(b);
  return (blanks || a.ch == b.ch) && PenOf(a) == PenOf(b);
}

size_t Digits(int n) {
  size_t digits = 1;
  while (n >= 10) n /= 10, ++digits;
  return digits;
}

size_t GlyphBytes(char32_t ch) {
  if (ch < 0x80) return 1;
  if (ch < 0x800) return 2;
  if (ch < 0x10000) return 3;
  return 4;
}

// The SGR parameter for a colour: "31", "94", "104", "39", "38;5;123".
size_t ColourParamBytes(int index, bool foreground) {
  if (index < 0) return 2;
  if (index < 8) return 2;
  if (index < 16) return foreground ? 2 : 3;
  return 5 + Digits(index);
}

size_t SgrBytes(size_t paramBytes, size_t params) {
  return params == 0 ? 3 : 3 + paramBytes + (params - 1);  // ESC [ p;p;p m
}

size_t PenChangeBytes(const Pen& from, const Pen& to) {
  if (from == to) return 0;
  size_t bytes = 0;
  size_t count = 0;
  auto add = [&](size_t length) { bytes += length, ++count; };
  if (from.fg != to.fg) add(ColourParamBytes(to.fg, true));
  if (from.bg != to.bg) add(ColourParamBytes(to.bg, false));
  if (from.bold != to.bold) add(to.bold ? 1 : 2);
  if (from.reverse != to.reverse) add(to.reverse ? 1 : 2);
  if (from.underline != to.underline) add(to.underline ? 1 : 2);
  const size_t stepwise = SgrBytes(bytes, count);
  // Or reset everything and set what differs from the default.
  bytes = 0;
  count = 0;
  if (to.fg >= 0) add(ColourParamBytes(to.fg, true));
  if (to.bg >= 0) add(ColourParamBytes(to.bg, false));
  if (to.bold) add(1);
  if (to.reverse) add(1);
  if (to.underline) add(1);
  const size_t reset = count == 0 ? 3 : SgrBytes(bytes + 1, count + 1);
  return std::min(stepwise, reset);
}

struct Cursor {
  int row;  // 0-based
  int column;
  bool wrapPending;  // just wrote the last column: relative moves are not to be trusted
};

size_t Counted(int n) {
  return n == 1 ? 3 : 3 + Digits(n);  // ESC [ n C and the like
}

// Along the column: line feeds, CUD, CUU or VPA.
size_t VerticalBytes(int from, int to) {
  if (from == to) return 0;
  size_t best = 3 + Digits(to + 1);  // VPA
  if (to > from) best = std::min({best, static_cast<size_t>(to - from), Counted(to - from)});
  if (to < from) best = std::min(best, Counted(from - to));
  return best;
}

// Along the row: CR, CR and CUF, CUF, backspaces, CUB or HPA.
size_t HorizontalBytes(int from, int to) {
  if (from == to) return 0;
  size_t best = to == 0 ? 1 : 1 + Counted(to);              // CR, then CUF
  best = std::min(best, to == 0 ? 3 : 3 + Digits(to + 1));  // HPA
  if (to > from) best = std::min(best, Counted(to - from));
  if (to < from) best = std::min({best, static_cast<size_t>(from - to), Counted(from - to)});
  return best;
}

size_t MoveBytes(const Cursor& from, int row, int column) {
  if (from.wrapPending && row == from.row + 1 && column == 0) return 0;  // the automatic wrap
  // CUP, with the parameters that may be left out dropped.
  size_t best = row == 0 && column == 0 ? 3
                : column == 0           ? 3 + Digits(row + 1)
                                        : 4 + Digits(row + 1) + Digits(column + 1);
  if (from.wrapPending) {
    // Only a carriage return is sure of where it goes; then down and along.
    const size_t along = column == 0 ? 0 : std::min(Counted(column), 3 + Digits(column + 1));
    return std::min(best, 1 + VerticalBytes(from.row, row) + along);
  }
  // Any relative move is a move along the column and one along the row.
  return std::min(best, VerticalBytes(from.row, row) + HorizontalBytes(from.column, column));
}

// Rewriting the unchanged cells from the cursor up to `column` on its row, when they can be
// written with the current pen; otherwise no cheaper than moving.
size_t RewriteBytes(const ScreenShot& shot, const Cursor& from, int column, const Pen& pen,
                    size_t limit) {
  size_t bytes = 0;
  for (int c = from.column; c < column; ++c) {
    const PtyCell& cell = shot.cells[from.row][c];
    if (!(PenOf(cell) == pen)) return limit;
    bytes += GlyphBytes(IsBlank(cell) ? U' ' : cell.ch);
    if (bytes >= limit) return limit;
  }
  return bytes;
}

// The changed blanks from (row, column) on that are the same and in the terminal's own
// foreground without attributes: what one erase is sure to draw.
int ErasableRun(const ScreenShot& before, const ScreenShot& after, int row, int column) {
  const PtyCell& first = after.cells[row][column];
  const Pen pen = PenOf(first);
  if (!IsBlank(first) || !(pen == Pen{-1, first.bg, false, false, false})) return 0;
  int run = 0;
  for (int c = column; c < kColumns; ++c, ++run) {
    const PtyCell& cell = after.cells[row][c];
    if (!IsBlank(cell) || !(PenOf(cell) == pen) || LookSame(before.cells[row][c], cell)) break;
  }
  return run;
}

// The cells after (row, column) that look like it, up to the last of them that changed: what one
// repeat of it could draw. 0 when none.
int RepeatableRun(const ScreenShot& before, const ScreenShot& after, int row, int column) {
  const PtyCell& first = after.cells[row][column];
  int run = 0;
  for (int c = column + 1; c < kColumns && LookSame(after.cells[row][c], first); ++c) {
    if (!LookSame(before.cells[row][c], after.cells[row][c])) run = c - column;
  }
  return run;
}

// What a repeat of `count` more of the glyph costs beside writing them: the bytes saved, or 0.
size_t RepeatSaving(const PtyCell& cell, int count) {
  if (count <= 0) return 0;
  const size_t written = static_cast<size_t>(count) * GlyphBytes(IsBlank(cell) ? U' ' : cell.ch);
  const size_t repeat = 3 + Digits(count);
  return repeat < written ? written - repeat : 0;
}

}  // namespace

ScreenShot TakeScreenShot(PtyTerminal& term) {
  ScreenShot shot{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      shot.cells[row - 1][column - 1] = term.Cell(column, row);
    }
  }
  shot.cursorRow = term.CursorRow();
  shot.cursorColumn = term.CursorColumn();
  shot.cursorVisible = term.CursorVisible();
  shot.pen = term.Pen();
  return shot;
}

size_t CountChangedCells(const ScreenShot& before, const ScreenShot& after) {
  size_t changed = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (!LookSame(before.cells[row][column], after.cells[row][column])) ++changed;
    }
  }
  return changed;
}

size_t LeastUpdateBytes(const ScreenShot& before, const ScreenShot& after, bool repeat) {
  size_t bytes = 0;
  if (before.cursorVisible != after.cursorVisible) bytes += 6;  // ESC [ ? 2 5 h / l
  Cursor cursor{before.cursorRow - 1, before.cursorColumn - 1, false};
  Pen pen = PenOf(before.pen);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const PtyCell& cell = after.cells[row][column];
      if (LookSame(before.cells[row][column], cell)) continue;
      if (cursor.row != row || cursor.column != column || cursor.wrapPending) {
        size_t move = MoveBytes(cursor, row, column);
        if (!cursor.wrapPending && cursor.row == row && cursor.column < column)
          move = std::min(move, RewriteBytes(after, cursor, column, pen, move));
        bytes += move;
      }
      const bool arrivedByWrap = cursor.wrapPending;
      const Pen next = PenOf(cell);
      bytes += PenChangeBytes(pen, next);
      pen = next;
      const int run = arrivedByWrap ? 0 : ErasableRun(before, after, row, column);
      if (run >= 2) {
        // Erasing the run (ECH, with the background colour) costs its count; the cursor stays.
        const size_t erase = 3 + Digits(run);
        int following = column + run;  // the next change on the row
        while (following < kColumns &&
               LookSame(before.cells[row][following], after.cells[row][following]))
          ++following;
        size_t written = static_cast<size_t>(run);
        size_t erased = erase;
        if (following < kColumns) {
          const int past = column + run;
          written += past < kColumns ? MoveBytes(Cursor{row, past, false}, row, following)
                                     : MoveBytes(Cursor{row, kColumns - 1, true}, row, following);
          erased += MoveBytes(Cursor{row, column, false}, row, following);
        }
        if (erased < written) {
          bytes += erase;
          cursor = Cursor{row, column, false};
          column += run - 1;
          continue;
        }
      }
      bytes += GlyphBytes(IsBlank(cell) ? U' ' : cell.ch);
      if (repeat) {
        const int more = RepeatableRun(before, after, row, column);
        if (const size_t saving = RepeatSaving(cell, more)) {
          // The run's cells written one by one cost at least their glyphs (a move over an
          // unchanged one is no cheaper than its glyph in the same colour).
          bytes += static_cast<size_t>(more) * GlyphBytes(IsBlank(cell) ? U' ' : cell.ch) - saving;
          column += more;
        }
      }
      cursor = column + 1 < kColumns ? Cursor{row, column + 1, false} : Cursor{row, column, true};
    }
  }
  if (after.cursorVisible) {
    const int row = after.cursorRow - 1;
    const int column = after.cursorColumn - 1;
    if (cursor.row != row || cursor.column != column || cursor.wrapPending)
      bytes += MoveBytes(cursor, row, column);
  }
  return bytes;
}

size_t RepaintBytes(const ScreenShot& shot, bool repeat) {
  size_t bytes = 0;
  Pen pen = kDefaultPen;
  for (const auto& row : shot.cells) {
    for (int column = 0; column < kColumns; ++column) {
      const PtyCell& cell = row[column];
      const Pen next = PenOf(cell);
      bytes += PenChangeBytes(pen, next) + GlyphBytes(IsBlank(cell) ? U' ' : cell.ch);
      pen = next;
      if (!repeat) continue;
      int more = 0;
      while (column + more + 1 < kColumns && LookSame(row[column + more + 1], cell)) ++more;
      if (const size_t saving = RepeatSaving(cell, more)) {
        bytes += static_cast<size_t>(more) * GlyphBytes(IsBlank(cell) ? U' ' : cell.ch) - saving;
        column += more;
      }
    }
  }
  return bytes;
}
