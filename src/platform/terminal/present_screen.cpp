// The presenter: shows video memory on the terminal. A shadow copy of what the terminal shows
// lets each call touch only the cells that changed; ncurses then sends only the differences.
// PC colours become terminal colour pairs (or bold, or monochrome attributes); code page 437
// bytes become their Unicode glyphs, or line-drawing and ASCII stand-ins without UTF-8. A
// terminal smaller than 80 x 25 shows a notice to enlarge it instead.
#include <curses.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437_unicode.h"
#include "platform/terminal/terminal_state.h"
#include "platform/video.h"

namespace {

VideoCell shown[kScreenRows][kScreenColumns];
bool shownValid = false;  // false: the next present redraws every cell
bool tooSmall = false;
CursorShape shownShape = CursorShape::Underline;
bool shapeKnown = false;

// PC colour number (0-7) to the ANSI colour in the same place of the palette: the PC orders
// blue, green, red; ANSI red, green, blue.
constexpr short kAnsiOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// With 8 colours the 64 combinations need one pair more than the 63 that terminals such as
// xterm and linux offer besides pair 0; pair 0, declared light grey on black, takes that one.
constexpr int kGreyOnBlack = 7;

short PairFor(int fg, int bg) {
  if (terminal.colourMode == ColourMode::Colour16) return static_cast<short>(1 + bg * 16 + fg);
  int index = bg * 8 + (fg & 7);
  if (index == kGreyOnBlack) return 0;
  return static_cast<short>(index < kGreyOnBlack ? index + 1 : index);
}

void InitPairs() {
  if (terminal.colourMode == ColourMode::Colour8) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      if (terminal.colourMode == ColourMode::Colour16) {
        short ansi = static_cast<short>(kAnsiOf[fg & 7] + (fg & 8));
        init_pair(PairFor(fg, bg), ansi, kAnsiOf[bg]);
      } else if (fg < 8 && PairFor(fg, bg) != 0) {
        init_pair(PairFor(fg, bg), kAnsiOf[fg], kAnsiOf[bg]);
      }
    }
  }
}

// Brightness of the PC colours, to decide which side of a cell is "light" in monochrome.
constexpr int kLuma[16] = {0, 19, 100, 119, 51, 70, 99, 170, 85, 104, 185, 204, 136, 155, 236, 255};
constexpr int kLightBackground = 99;     // green, brown, cyan and light grey are light
constexpr int kHighlightBackground = 4;  // red: every highlight and warning of the screens

// The attribute that stands for the red background: underline, or standout on a terminal
// that cannot underline.
attr_t MarkAttribute() {
  return (termattrs() & A_UNDERLINE) != 0 ? A_UNDERLINE : A_STANDOUT;
}

// The attributes of a cell, and whether its character is shown at all (not in monochrome when
// it has its background colour).
attr_t CellAttributes(uint8_t attr, short& pair, bool& visible) {
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;  // bit 7 would blink on the PC; the programs never set it
  pair = 0;
  visible = true;
  switch (terminal.colourMode) {
    case ColourMode::Colour16:
      pair = PairFor(fg, bg);
      return A_NORMAL;
    case ColourMode::Colour8:
      pair = PairFor(fg, bg);
      return (fg & 8) ? A_BOLD : A_NORMAL;
    case ColourMode::Monochrome:
      break;
  }
  // As a monochrome adapter shows the attribute: dark on light is inverse, bright is bold.
  // Without colour the screens would lose what only red marks (the Hilite, the highlighted
  // menu item, list row and command, the practice mark, "DEL", warnings), so a red background
  // adds an underline; and a character in its own background colour (a warning taken away) is
  // not shown, as in colour.
  attr_t attrs = A_NORMAL;
  if (fg == bg) {
    visible = false;
    if (kLuma[bg] >= kLightBackground) attrs = A_REVERSE;
  } else if (bg == 0 && fg == 8) {
    attrs = A_DIM;
  } else if (bg != 0 && kLuma[fg] < kLuma[bg]) {
    attrs = A_REVERSE;
  } else if (fg & 8) {
    attrs = A_BOLD;
  }
  if (bg == kHighlightBackground) attrs |= MarkAttribute();
  return attrs;
}

void DrawCell(int row, int column, VideoCell cell) {
  short pair = 0;
  bool visible = true;
  attr_t attrs = CellAttributes(cell.attr, pair, visible);
  uint8_t ch = visible ? cell.ch : ' ';
  if (terminal.utf8) {
    wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
    cchar_t out;
    setcchar(&out, glyph, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row, column, &out);
    return;
  }
  chtype out = static_cast<chtype>(Cp437AsciiFallback(ch));
  char letter = Cp437LineDrawing(ch);
  if (letter != 0 && terminal.lineDrawing.find(letter) != std::string::npos) {
    out = NCURSES_ACS(letter);
  }
  mvwaddch(stdscr, row, column, out | attrs | COLOR_PAIR(pair));
}

void DrawNotice() {
  werase(stdscr);
  // Word-wrapped to the width there is, centred.
  const char* words[] = {"Please", "enlarge", "the", "terminal", "to", "80", "x", "25"};
  std::vector<std::string> lines(1);
  for (const char* word : words) {
    std::string& line = lines.back();
    if (!line.empty() &&
        static_cast<int>(line.size() + 1 + std::strlen(word)) > terminal.sizeColumns) {
      lines.emplace_back(word);
    } else {
      line += (line.empty() ? "" : " ") + std::string(word);
    }
  }
  int top = (terminal.sizeRows - static_cast<int>(lines.size())) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    int left = (terminal.sizeColumns - static_cast<int>(lines[i].size())) / 2;
    mvwaddnstr(stdscr, top + static_cast<int>(i), left < 0 ? 0 : left, lines[i].c_str(),
               terminal.sizeColumns);
  }
  curs_set(0);
  shapeKnown = false;
  wnoutrefresh(stdscr);
  doupdate();
}

void ShowCursor() {
  int column = videoCursorColumn < 1                ? 1
               : videoCursorColumn > kScreenColumns ? kScreenColumns
                                                    : videoCursorColumn;
  int row = videoCursorRow < 1 ? 1 : videoCursorRow > kScreenRows ? kScreenRows : videoCursorRow;
  // A hidden cursor is not put back in its cell after each frame: that move would be sent for
  // nothing with every keystroke.
  leaveok(stdscr, videoCursorShape == CursorShape::Hidden ? TRUE : FALSE);
  wmove(stdscr, row - 1, column - 1);
  if (shapeKnown && shownShape == videoCursorShape) return;
  curs_set(videoCursorShape == CursorShape::Hidden ? 0 : 1);
  shownShape = videoCursorShape;
  shapeKnown = true;
}

// The cursor's form, sent after the frame: underline for N, block for F and H (the terminal
// has no half block). Blinking, as the PC's cursor does.
void SendCursorStyle(bool changed) {
  if (!changed || videoCursorShape == CursorShape::Hidden) return;
  WriteTerminal(videoCursorShape == CursorShape::Underline ? terminal.cursorUnderline
                                                           : terminal.cursorBlock);
}

}  // namespace

void PresenterStart() {
  if (terminal.colourMode != ColourMode::Monochrome) InitPairs();
  shownValid = false;
  shapeKnown = false;
  FollowTerminalSize();
}

void FollowTerminalSize() {
  TerminalSize size = ReadTerminalSize(terminal.ttyFd);
  tooSmall = size.rows < kScreenRows || size.cols < kScreenColumns;
  // A side the terminal gives as 0 is drawn on as 80 x 25 are: the notice shows where any
  // terminal can show it.
  terminal.sizeRows = size.rows > 0 ? size.rows : kScreenRows;
  terminal.sizeColumns = size.cols > 0 ? size.cols : kScreenColumns;
  if (terminal.sizeRows != LINES || terminal.sizeColumns != COLS)
    resize_term(terminal.sizeRows, terminal.sizeColumns);
  werase(stdscr);
  clearok(curscr, TRUE);  // the terminal may have moved or lost what it showed
  shownValid = false;
  shapeKnown = false;  // and its cursor style, after a stop
  if (tooSmall) DrawNotice();
}

bool TerminalTooSmall() {
  return tooSmall;
}

bool VideoIsMonochrome() {
  return terminal.colourMode == ColourMode::Monochrome;
}

void PresentScreen() {
  if (!terminal.started) return;
  if (tooSmall) return;  // the notice stays until the terminal is large enough
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      VideoCell cell = videoMemory[row][column];
      VideoCell& old = shown[row][column];
      if (shownValid && old.ch == cell.ch && old.attr == cell.attr) continue;
      old = cell;
      DrawCell(row, column, cell);
    }
  }
  shownValid = true;
  bool shapeChanged = !shapeKnown || shownShape != videoCursorShape;
  ShowCursor();
  wnoutrefresh(stdscr);
  doupdate();
  SendCursorStyle(shapeChanged);
}
