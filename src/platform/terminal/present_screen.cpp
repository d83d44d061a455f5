// The presenter: shows video memory on the terminal through the cell writer, which sends only
// what differs from what the terminal shows. PC colours become the terminal's colour numbers
// (or bold, or monochrome attributes); code page 437 bytes become their Unicode glyphs, or
// line-drawing and ASCII stand-ins without UTF-8. A terminal smaller than 80 x 25 shows a
// notice to enlarge it instead.
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/cp437_unicode.h"
#include "platform/terminal/cell_writer.h"
#include "platform/terminal/terminal_state.h"
#include "platform/video.h"

namespace {

// The notice shown while the terminal is smaller than the screen; Esc there ends the program
// (poll_input.cpp).
constexpr const char* kNoticeText = "Please enlarge the terminal to 80 x 25. It is";
constexpr const char* kNoticeWayOut = "Esc quits.";

// What the presenter keeps between frames.
struct Presenter {
  CellWriter writer;
  VideoCell converted[kScreenRows][kScreenColumns];  // the video memory `frame` was made from
  TermCell frame[kScreenRows][kScreenColumns];
  bool convertedValid = false;
  bool tooSmall = false;
  CursorShape shownShape = CursorShape::Underline;
  bool shapeKnown = false;
  char alternateOf[128] = {};  // the character selecting each VT100 line-drawing letter (acsc)
};
Presenter presenter;

// PC colour number (0-7) to the ANSI colour in the same place of the palette: the PC orders
// blue, green, red; ANSI red, green, blue.
constexpr int16_t kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Brightness of the PC colours, to decide which side of a cell is "light" in monochrome.
constexpr int kLuma[16] = {0, 19, 100, 119, 51, 70, 99, 170, 85, 104, 185, 204, 136, 155, 236, 255};
constexpr int kLightBackground = 99;     // green, brown, cyan and light grey are light
constexpr int kHighlightBackground = 4;  // red: every highlight and warning of the screens

// The attribute that stands for the red background: underline, or standout on a terminal
// that cannot underline.
uint8_t MarkAttribute() {
  return presenter.writer.caps.smul.empty() ? kTermStandout : kTermUnderline;
}

// The pen of a cell, and whether its character is shown at all (not in monochrome when it has
// its background colour).
TermPen CellPen(uint8_t attr, bool& visible) {
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;  // bit 7 would blink on the PC; the programs never set it
  visible = true;
  TermPen pen;
  switch (terminal.colourMode) {
    case ColourMode::Colour16:
      pen.fg = static_cast<int16_t>(kAnsiOf[fg & 7] + (fg & 8));
      pen.bg = kAnsiOf[bg];
      return pen;
    case ColourMode::Colour8:
      pen.fg = kAnsiOf[fg & 7];
      pen.bg = kAnsiOf[bg];
      if (fg & 8) pen.attrs = kTermBold;
      return pen;
    case ColourMode::Monochrome:
      break;
  }
  // As a monochrome adapter shows the attribute: dark on light is inverse, bright is bold.
  // Without colour the screens would lose what only red marks (the Hilite, the highlighted
  // menu item, list row and command, the practice mark, "DEL", warnings), so a red background
  // adds an underline; and a character in its own background colour (a warning taken away) is
  // not shown, as in colour.
  if (fg == bg) {
    visible = false;
    if (kLuma[bg] >= kLightBackground) pen.attrs = kTermReverse;
  } else if (bg == 0 && fg == 8) {
    pen.attrs = kTermDim;
  } else if (bg != 0 && kLuma[fg] < kLuma[bg]) {
    pen.attrs = kTermReverse;
  } else if (fg & 8) {
    pen.attrs = kTermBold;
  }
  if (bg == kHighlightBackground) pen.attrs |= MarkAttribute();
  return pen;
}

void SetUtf8(TermCell& cell, char32_t cp) {
  if (cp == 0) cp = U' ';
  if (cp < 0x80) {
    cell.text[0] = static_cast<char>(cp);
    cell.size = 1;
  } else if (cp < 0x800) {
    cell.text[0] = static_cast<char>(0xC0 | (cp >> 6));
    cell.text[1] = static_cast<char>(0x80 | (cp & 0x3F));
    cell.size = 2;
  } else {
    cell.text[0] = static_cast<char>(0xE0 | (cp >> 12));
    cell.text[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    cell.text[2] = static_cast<char>(0x80 | (cp & 0x3F));
    cell.size = 3;
  }
}

TermCell Convert(VideoCell cell) {
  TermCell out;
  bool visible = true;
  out.pen = CellPen(cell.attr, visible);
  uint8_t ch = visible ? cell.ch : ' ';
  if (terminal.utf8) {
    SetUtf8(out, Cp437ToUnicode(ch));
    return out;
  }
  char letter = Cp437LineDrawing(ch);
  if (letter > 0 && presenter.alternateOf[static_cast<unsigned char>(letter)] != 0) {
    out.text[0] = presenter.alternateOf[static_cast<unsigned char>(letter)];
    out.alternate = true;
  } else {
    out.text[0] = Cp437AsciiFallback(ch);
  }
  out.size = 1;
  return out;
}

}  // namespace

TermCell PresenterCellOf(VideoCell cell) {
  return Convert(cell);
}

namespace {

void Send() {
  if (!presenter.writer.out.empty()) WriteTerminal(presenter.writer.out);
  presenter.writer.out.clear();
}

void DrawNotice(const TerminalSize& size) {
  WriterForget(presenter.writer);
  WriterCursorVisible(presenter.writer, false);
  WriterClearScreen(presenter.writer);
  // Word-wrapped to the width there is, centred: the size needed, the size there is, and the
  // way out.
  const std::string words = std::string(kNoticeText) + " " + std::to_string(size.cols) + " x " +
                            std::to_string(size.rows) + " now.";
  std::vector<std::string> lines(1);
  for (const std::string& paragraph : {words, std::string(kNoticeWayOut)}) {
    if (!lines.back().empty()) lines.emplace_back();
    size_t start = 0;
    while (start < paragraph.size()) {
      size_t end = paragraph.find(' ', start);
      if (end == std::string::npos) end = paragraph.size();
      const std::string word = paragraph.substr(start, end - start);
      start = end + 1;
      std::string& line = lines.back();
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > terminal.sizeColumns) {
        lines.push_back(word);
      } else {
        line += (line.empty() ? "" : " ") + word;
      }
    }
  }
  int top = (terminal.sizeRows - static_cast<int>(lines.size())) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    int row = top + static_cast<int>(i);
    if (row < 0 || row >= terminal.sizeRows) continue;
    int left = (terminal.sizeColumns - static_cast<int>(lines[i].size())) / 2;
    std::string text = lines[i].substr(0, static_cast<size_t>(terminal.sizeColumns));
    WriterText(presenter.writer, row, left < 0 ? 0 : left, text);
  }
  presenter.writer.valid = false;  // the next frame clears the notice away
  presenter.shapeKnown = false;
  Send();
}

// The cursor's form, sent after the frame: underline for N, block for F and H (the
// terminal has no half block). Blinking, as the PC's cursor does.
void SendCursorStyle(bool changed) {
  if (!changed || videoCursorShape == CursorShape::Hidden) return;
  presenter.writer.out +=
      videoCursorShape == CursorShape::Underline ? terminal.cursorUnderline : terminal.cursorBlock;
}

}  // namespace

void PresenterStart() {
  presenter.writer.caps = ReadTerminfoCaps();
  std::memset(presenter.alternateOf, 0, sizeof presenter.alternateOf);
  const std::string& pairs = presenter.writer.caps.acsc;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    auto letter = static_cast<unsigned char>(pairs[i]);
    // A glyph the entry gives as a control byte (ansi's CAN, ST, ...) would act as one on most
    // terminals that are given the entry: the ASCII stand-in is shown instead.
    auto glyph = static_cast<unsigned char>(pairs[i + 1]);
    if (glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) continue;
    if (letter < 128 && terminal.lineDrawing.find(pairs[i]) != std::string::npos)
      presenter.alternateOf[letter] = pairs[i + 1];
  }
  presenter.convertedValid = false;
  WriteTerminal(PresenterEnterBytes());
  presenter.shapeKnown = false;
  FollowTerminalSize();
}

std::string PresenterEnterBytes() {
  WriterForget(presenter.writer);
  std::string bytes = presenter.writer.caps.smcup;
  if (!terminal.utf8) bytes += presenter.writer.caps.enacs;
  return bytes;
}

std::string PresenterLeaveBytes() {
  std::string bytes = presenter.writer.caps.sgr0 + presenter.writer.caps.cnorm;
  bytes += TerminfoParam(presenter.writer.caps.cup, terminal.sizeRows - 1, 0);
  bytes += presenter.writer.caps.rmcup;
  WriterForget(presenter.writer);
  presenter.shapeKnown = false;
  return bytes;
}

void FollowTerminalSize() {
  TerminalSize size = ReadTerminalSize(terminal.ttyFd);
  presenter.tooSmall = size.rows < kScreenRows || size.cols < kScreenColumns;
  // A side the terminal gives as 0 is drawn on as 80 x 25 are: the notice shows where any
  // terminal can show it.
  terminal.sizeRows = size.rows > 0 ? size.rows : kScreenRows;
  terminal.sizeColumns = size.cols > 0 ? size.cols : kScreenColumns;
  presenter.writer.rows = terminal.sizeRows;
  presenter.writer.columns = terminal.sizeColumns;
  WriterForget(presenter.writer);  // the terminal may have moved or lost what it showed
  presenter.shapeKnown = false;    // and its cursor style, after a stop
  if (presenter.tooSmall) DrawNotice(size);
}

bool TerminalTooSmall() {
  return presenter.tooSmall;
}

bool VideoIsMonochrome() {
  return terminal.colourMode == ColourMode::Monochrome;
}

void PresentScreen() {
  if (!terminal.started) return;
  if (presenter.tooSmall) return;  // the notice stays until the terminal is large enough
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      VideoCell cell = videoMemory[row][column];
      VideoCell& old = presenter.converted[row][column];
      if (presenter.convertedValid && old.ch == cell.ch && old.attr == cell.attr) continue;
      old = cell;
      presenter.frame[row][column] = Convert(cell);
    }
  }
  presenter.convertedValid = true;
  int column = videoCursorColumn < 1                ? 1
               : videoCursorColumn > kScreenColumns ? kScreenColumns
                                                    : videoCursorColumn;
  int row = videoCursorRow < 1 ? 1 : videoCursorRow > kScreenRows ? kScreenRows : videoCursorRow;
  bool visible = videoCursorShape != CursorShape::Hidden;
  bool shapeChanged = !presenter.shapeKnown || presenter.shownShape != videoCursorShape;
  // A hidden cursor is not put back in its cell after each frame: that move would be sent
  // for nothing with every keystroke.
  WriterFrame(presenter.writer, presenter.frame, row - 1, column - 1, visible);
  SendCursorStyle(shapeChanged);
  presenter.shownShape = videoCursorShape;
  presenter.shapeKnown = true;
  Send();
}
