// The cell writer's choices. Every control string comes from terminfo; the only thing assumed of
// its form is that two strings of the shape ESC [ parameters m may be sent as one, with their
// parameters joined by ';' (as terminal multiplexers do).
#include "platform/terminal/cell_writer.h"

#include <cstring>
#include <vector>

namespace {

// Two cells are the same on the terminal only when everything in them is: a blank's foreground
// shows too (the cursor takes its colour on many terminals, and copying with colours keeps it).
bool SameCell(const TermCell& a, const TermCell& b) {
  if (a.size == 0 || b.size == 0) return false;
  return a.size == b.size && std::memcmp(a.text, b.text, a.size) == 0 &&
         a.alternate == b.alternate && a.pen == b.pen;
}

// The parameters of a string of the form ESC [ digits and ';' m (the empty list as "0"), or false.
bool SgrParameters(const std::string& s, std::string& params) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  params = s.substr(2, s.size() - 3);
  for (char c : params) {
    if ((c < '0' || c > '9') && c != ';') return false;
  }
  if (params.empty()) params = "0";
  return true;
}

// The strings of one attribute change, sent as one SGR where their form allows.
std::string Combine(const std::vector<std::string>& parts) {
  std::string prefix;  // what cannot be joined, in its order before the joined parameters
  std::string joined;
  std::string params;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    std::string tail;
    // sgr0 such as ESC ( B ESC [ m: a leading part that is not SGR, then one that is.
    size_t csi = part.rfind("\x1b[");
    if (csi != std::string::npos && SgrParameters(part.substr(csi), tail)) {
      if (!joined.empty() && csi > 0) {
        // Not SGR in the middle: keep the order by sending what is joined so far.
        prefix += "\x1b[" + joined + "m";
        joined.clear();
      }
      prefix += part.substr(0, csi);
      joined += (joined.empty() ? "" : ";") + tail;
      continue;
    }
    if (!joined.empty()) prefix += "\x1b[" + joined + "m";
    joined.clear();
    prefix += part;
  }
  if (!joined.empty()) prefix += "\x1b[" + joined + "m";
  return prefix;
}

const std::string& AttributeString(const TerminfoCaps& caps, uint8_t bit) {
  switch (bit) {
    case kTermBold:
      return caps.bold;
    case kTermDim:
      return caps.dim;
    case kTermReverse:
      return caps.rev;
    case kTermUnderline:
      return caps.smul;
    default:
      return caps.smso;
  }
}

void SetPen(CellWriter& w, const TermPen& to) {
  if (w.penKnown && w.pen == to) return;
  const TerminfoCaps& caps = w.caps;
  std::vector<std::string> parts;
  TermPen from = w.pen;
  bool reset = !w.penKnown || (from.attrs & ~to.attrs) != 0;
  bool toDefault = (to.fg < 0 && from.fg >= 0) || (to.bg < 0 && from.bg >= 0);
  if (!reset && toDefault && caps.op.empty()) reset = true;
  if (reset) {
    // With the normal set in use, a reset that would also select it is sent without that part.
    parts.push_back(w.alternate == 0 ? caps.sgr0Plain : caps.sgr0);
    from = TermPen{};
    if (caps.sgr0EndsAlternate) w.alternate = 0;
  } else if (toDefault) {
    parts.push_back(caps.op);
    from.fg = from.bg = -1;
  }
  for (uint8_t bit = 1; bit <= kTermStandout; bit = static_cast<uint8_t>(bit << 1)) {
    if ((to.attrs & bit) != 0 && (from.attrs & bit) == 0)
      parts.push_back(AttributeString(caps, bit));
  }
  if (to.fg >= 0 && to.fg != from.fg) parts.push_back(TerminfoParam(caps.setaf, to.fg));
  if (to.bg >= 0 && to.bg != from.bg) parts.push_back(TerminfoParam(caps.setab, to.bg));
  w.out += Combine(parts);
  w.pen = to;
  w.penKnown = true;
}

void SetAlternate(CellWriter& w, bool on) {
  if (w.alternate == (on ? 1 : 0)) return;
  w.out += on ? w.caps.smacs : w.caps.rmacs;
  w.alternate = on ? 1 : 0;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The cheaper of a string repeated n times and the counted form.
std::string Step(const std::string& one, const std::string& counted, int n) {
  if (n == 0) return std::string();
  std::string best = counted.empty() ? std::string() : TerminfoParam(counted, n);
  if (!one.empty() && (best.empty() || one.size() * static_cast<size_t>(n) < best.size()))
    best = Repeat(one, n);
  return best;
}

// The shortest of the moves that the terminal has (an empty one it lacks); ok false when none.
std::string Shortest(const std::vector<std::string>& options, bool& ok) {
  std::string best;
  ok = false;
  for (const std::string& option : options) {
    if (option.empty()) continue;
    if (!ok || option.size() < best.size()) best = option;
    ok = true;
  }
  return best;
}

// Shortest way along the row from column `from` to `to`, or empty with ok false.
std::string Horizontal(const CellWriter& w, int from, int to, bool& ok) {
  ok = true;
  if (from == to) return std::string();
  std::vector<std::string> options;
  if (to > from) options.push_back(Step(w.caps.cuf1, w.caps.cuf, to - from));
  if (to < from) options.push_back(Step(w.caps.cub1, w.caps.cub, from - to));
  if (!w.caps.cr.empty()) {
    std::string fromStart = Step(w.caps.cuf1, w.caps.cuf, to);
    if (to == 0 || !fromStart.empty()) options.push_back(w.caps.cr + fromStart);
  }
  if (!w.caps.hpa.empty()) options.push_back(TerminfoParam(w.caps.hpa, to));
  return Shortest(options, ok);
}

std::string Vertical(const CellWriter& w, int from, int to, bool& ok) {
  ok = true;
  if (from == to) return std::string();
  std::vector<std::string> options;
  if (to > from) options.push_back(Step(w.caps.cud1, w.caps.cud, to - from));
  if (to < from) options.push_back(Step(w.caps.cuu1, w.caps.cuu, from - to));
  if (!w.caps.vpa.empty()) options.push_back(TerminfoParam(w.caps.vpa, to));
  return Shortest(options, ok);
}

// The cheapest bytes that put the cursor at (row, column) from (fromRow, fromColumn), -1 when
// not known; with the last column just written, only absolute moves are sure.
std::string MoveBytes(const CellWriter& w, int fromRow, int fromColumn, bool wrapPending, int row,
                      int column) {
  std::string best = TerminfoParam(w.caps.cup, row, column);
  if (row == 0 && column == 0 && !w.caps.home.empty() && w.caps.home.size() < best.size())
    best = w.caps.home;
  if (fromRow < 0 || wrapPending) return best;
  bool verticalOk = false;
  bool horizontalOk = false;
  std::string vertical = Vertical(w, fromRow, row, verticalOk);
  std::string horizontal = Horizontal(w, fromColumn, column, horizontalOk);
  if (verticalOk && horizontalOk && vertical.size() + horizontal.size() < best.size())
    best = vertical + horizontal;
  return best;
}

// The shown cells between the cursor and `column` on its row, written again, when they can be
// with the current pen and character set; empty with ok false otherwise or when longer than
// `limit`.
std::string Rewrite(const CellWriter& w, int row, int column, size_t limit, bool& ok) {
  ok = false;
  std::string bytes;
  if (w.cursorRow != row || w.wrapPending || w.cursorColumn >= column || !w.penKnown) return bytes;
  for (int c = w.cursorColumn; c < column; ++c) {
    const TermCell& cell = w.shown[w.cursorRow][c];
    if (cell.size == 0 || !(cell.pen == w.pen) || (cell.alternate ? 1 : 0) != w.alternate)
      return bytes;
    bytes.append(cell.text, cell.size);
    if (bytes.size() >= limit) return bytes;
  }
  ok = true;
  return bytes;
}

void MoveTo(CellWriter& w, int row, int column) {
  if (w.cursorRow == row && w.cursorColumn == column && !w.wrapPending) return;
  if (w.wrapPending && w.caps.autoMargins && row == w.cursorRow + 1 && column == 0) {
    // The next character written wraps there by itself.
    return;
  }
  std::string move = MoveBytes(w, w.cursorRow, w.cursorColumn, w.wrapPending, row, column);
  bool ok = false;
  std::string again = Rewrite(w, row, column, move.size(), ok);
  w.out += ok && again.size() < move.size() ? again : move;
  w.cursorRow = row;
  w.cursorColumn = column;
  w.wrapPending = false;
}

// After a character in the cell at (row, column): where the cursor is.
void Advance(CellWriter& w, int row, int column) {
  w.wrapPending = false;
  if (column + 1 < w.columns) {
    w.cursorRow = row;
    w.cursorColumn = column + 1;
    return;
  }
  if (w.caps.autoMargins && w.caps.eatNewlineGlitch) {
    w.cursorRow = row;
    w.cursorColumn = column;
    w.wrapPending = true;
  } else {
    // Without xenl the entry says the cursor is on the next row, but terminals that are given
    // such an entry (an xterm with TERM=ansi) often keep it in the last column until the next
    // character: the next move is an absolute one, right on either.
    w.cursorRow = w.cursorColumn = -1;
  }
}

void Put(CellWriter& w, const TermCell& cell) {
  SetPen(w, cell.pen);
  if (!w.caps.smacs.empty() || cell.alternate) SetAlternate(w, cell.alternate);
  w.out.append(cell.text, cell.size);
}

// The bottom-right cell of a terminal with automatic margins: writing there would scroll it.
// Without the margins for that one character, or written one cell to the left and pushed into
// place by inserting its left neighbour; a terminal that can do neither keeps the cell.
bool PutLastCell(CellWriter& w, int row, int column, const TermCell& cell) {
  const TerminfoCaps& caps = w.caps;
  if (!caps.rmam.empty() && !caps.smam.empty()) {
    MoveTo(w, row, column);
    w.out += caps.rmam;
    Put(w, cell);
    w.out += caps.smam;
  } else if (column > 0 && (!caps.ich1.empty() || !caps.ich.empty() ||
                            (!caps.smir.empty() && !caps.rmir.empty()))) {
    const TermCell left = w.shown[row][column - 1];
    MoveTo(w, row, column - 1);
    Put(w, cell);
    w.cursorColumn = column;
    MoveTo(w, row, column - 1);
    if (!caps.ich1.empty() || !caps.ich.empty()) {
      w.out += !caps.ich1.empty() ? caps.ich1 : TerminfoParam(caps.ich, 1);
      Put(w, left);
    } else {
      w.out += caps.smir;
      Put(w, left);
      w.out += caps.rmir;
    }
  } else {
    return false;
  }
  w.cursorRow = w.cursorColumn = -1;
  w.wrapPending = false;
  return true;
}

// What an erase (ech) leaves in a cell with `pen` in use, where that is the same on every
// terminal: a blank with no attributes, in the terminal's own foreground (terminals differ on
// whether an erased cell takes the current foreground or their own, so only a pen with their
// own foreground gives one answer), in the pen's background on a terminal that erases with it
// (bce) and in its own background everywhere. False when it is not sure.
bool ErasedCell(const TerminfoCaps& caps, const TermPen& pen, TermCell& erased) {
  if (pen.fg >= 0 || pen.attrs != 0) return false;
  if (pen.bg >= 0 && !caps.backColourErase) return false;
  erased = TermCell{};
  erased.pen = pen;
  return true;
}

// A run of changed blanks from (row, column) erased in one (ech) rather than written, where the
// erase leaves each of them exactly as the frame has it and that is fewer bytes counting the
// move to the next change; false when not.
bool EraseRun(CellWriter& w, const TermCell (&frame)[kScreenRows][kScreenColumns], int row,
              int column, const TermCell& cell) {
  const TerminfoCaps& caps = w.caps;
  TermCell blank;
  if (caps.ech.empty() || !ErasedCell(caps, cell.pen, blank) || !SameCell(blank, cell))
    return false;
  const int end = kScreenColumns < w.columns ? kScreenColumns : w.columns;
  int after = column;  // the first column past the run
  while (after < end && SameCell(frame[row][after], blank) &&
         !SameCell(w.shown[row][after], frame[row][after]))
    ++after;
  const int count = after - column;
  if (count < 2) return false;
  int next = after;  // the next change on the row, if any
  while (next < end && SameCell(w.shown[row][next], frame[row][next])) ++next;
  const std::string erase = TerminfoParam(caps.ech, count);
  size_t written = static_cast<size_t>(count);
  size_t erased = erase.size();
  if (next < end) {
    const bool wraps = after >= w.columns;
    written += MoveBytes(w, row, wraps ? after - 1 : after, wraps, row, next).size();
    erased += MoveBytes(w, row, column, false, row, next).size();
  }
  if (erased >= written) return false;
  if (w.wrapPending) {
    // An erase does not take the pending wrap as a character does: go there outright.
    w.cursorRow = w.cursorColumn = -1;
    w.wrapPending = false;
  }
  MoveTo(w, row, column);
  SetPen(w, cell.pen);
  w.out += erase;
  for (int c = column; c < after; ++c) w.shown[row][c] = blank;
  w.lastRow = row;
  w.lastColumn = column;
  return true;
}

// A run of one glyph in one pen from (row, column) written once and repeated (rep's repeat of
// the last character written, which is the whole glyph, UTF-8 or not), where that is fewer bytes
// than writing it out; false when not. Glyphs of the alternate set are written out: terminals do
// not agree on whether a repeat maps its character again. The run stops at the last change it
// covers, and before the cursor would be left in the last column: a repeat that ends there
// leaves the wrap pending on some terminals (libvterm), so that the next character goes to the
// next row.
bool RepeatRun(CellWriter& w, const TermCell (&frame)[kScreenRows][kScreenColumns], int row,
               int column, const TermCell& cell) {
  if (w.caps.repTail.empty() || cell.alternate || cell.size == 0) return false;
  const int end = (kScreenColumns < w.columns ? kScreenColumns : w.columns) - 2;
  int after = column;    // the first column past the run
  int changed = column;  // the last change in it
  while (after < end && SameCell(frame[row][after], cell)) {
    if (!SameCell(w.shown[row][after], cell)) changed = after;
    ++after;
  }
  const int count = changed + 1 - column;
  if (count < 2) return false;
  const std::string tail = TerminfoParam(w.caps.repTail, count);
  if (tail.empty() || tail.size() >= static_cast<size_t>(count - 1) * cell.size) return false;
  MoveTo(w, row, column);
  Put(w, cell);
  w.out += tail;
  for (int c = column; c <= changed; ++c) w.shown[row][c] = cell;
  w.lastRow = row;
  w.lastColumn = changed;
  Advance(w, row, changed);
  return true;
}

// A cursor that cannot be hidden is put on the last cell written, where it stands on what just
// changed rather than on whatever follows it (often a frame's line). With xenl the cursor after
// the last column is in that cell already.
void ParkCursor(CellWriter& w) {
  if (w.wrapPending && w.cursorRow == w.lastRow && w.cursorColumn == w.lastColumn) return;
  MoveTo(w, w.lastRow, w.lastColumn);
}

}  // namespace

void WriterForget(CellWriter& w) {
  w.valid = false;
  w.penKnown = false;
  w.alternate = w.caps.smacs.empty() ? 0 : -1;  // without an alternate set, always off
  w.cursorRow = w.cursorColumn = -1;
  w.wrapPending = false;
  w.cursorVisible = -1;
}

void WriterResetPen(CellWriter& w) {
  if (w.penKnown && w.pen == TermPen{}) return;
  w.out += w.alternate == 0 ? w.caps.sgr0Plain : w.caps.sgr0;
  w.pen = TermPen{};
  w.penKnown = true;
  if (w.caps.sgr0EndsAlternate) w.alternate = 0;
}

void WriterClearScreen(CellWriter& w) {
  WriterResetPen(w);  // erased cells take the current background on some terminals
  if (!w.caps.clear.empty()) {
    w.out += w.caps.clear;
    w.cursorRow = w.cursorColumn = 0;
    w.wrapPending = false;
  }
  // Every cell is written after it: an erased cell is not a written blank on every terminal
  // (nor in what a terminal's selection copies).
  for (auto& row : w.shown) {
    for (TermCell& cell : row) cell.size = 0;
  }
}

void WriterMoveTo(CellWriter& w, int row, int column) {
  MoveTo(w, row, column);
}

void WriterText(CellWriter& w, int row, int column, const std::string& text) {
  WriterResetPen(w);
  if (w.alternate != 0 && !w.caps.rmacs.empty()) SetAlternate(w, false);
  MoveTo(w, row, column);
  w.out += text;
  w.cursorRow = w.cursorColumn = -1;
}

void WriterCursorVisible(CellWriter& w, bool visible) {
  if (w.cursorVisible == (visible ? 1 : 0)) return;
  w.out += visible ? w.caps.cnorm : w.caps.civis;
  w.cursorVisible = visible ? 1 : 0;
}

void WriterFrame(CellWriter& w, const TermCell (&frame)[kScreenRows][kScreenColumns], int cursorRow,
                 int cursorColumn, bool cursorVisible) {
  if (!w.valid) {
    WriterClearScreen(w);
    w.valid = true;
  }
  // Hidden before drawing, shown after: no cursor flickers across the changes.
  if (!cursorVisible) WriterCursorVisible(w, false);
  w.lastRow = w.lastColumn = -1;
  const int lastRow = w.rows - 1;
  const int lastColumn = w.columns - 1;
  for (int row = 0; row < kScreenRows && row < w.rows; ++row) {
    for (int column = 0; column < kScreenColumns && column < w.columns; ++column) {
      TermCell& old = w.shown[row][column];
      const TermCell& cell = frame[row][column];
      if (SameCell(old, cell)) continue;
      if (EraseRun(w, frame, row, column, cell)) continue;
      if (RepeatRun(w, frame, row, column, cell)) continue;
      if (row == lastRow && column == lastColumn && w.caps.autoMargins) {
        if (PutLastCell(w, row, column, cell)) {
          old = cell;
          w.lastRow = row;
          w.lastColumn = column;
        }
        continue;
      }
      MoveTo(w, row, column);
      Put(w, cell);
      old = cell;
      w.lastRow = row;
      w.lastColumn = column;
      Advance(w, row, column);
    }
  }
  if (cursorVisible) {
    MoveTo(w, cursorRow, cursorColumn);
    WriterCursorVisible(w, true);
  } else if (w.caps.civis.empty() && w.lastRow >= 0) {
    ParkCursor(w);
  }
}
