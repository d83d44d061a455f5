// The scrolling pick list: a help box at the foot of the screen and a framed list of up to 11
// visible rows with one highlighted entry, moved by the arrows, Home, End, PgUp, PgDn and the
// mouse, chosen by Enter or the left button, cancelled by Esc or the right button.
#include "screen/pick_list.h"

#include <algorithm>

#include "screen/framed_window.h"
#include "screen/screen.h"

namespace {

constexpr int kPageRows = 11;
constexpr uint8_t kListAttr = ColourAttr(Black, LightGrey);
constexpr uint8_t kHighlightAttr = ColourAttr(Yellow, Red);
constexpr uint8_t kListFrameAttr = ColourAttr(Black, Cyan);
constexpr uint8_t kHelpAttr = ColourAttr(Black, Cyan);
constexpr uint8_t kHelpFrameAttr = ColourAttr(Yellow, Blue);

void DrawPickHelp() {
  FramedWindow(2, 22, 79, 25, "", kHelpAttr, kHelpFrameAttr, singleFrame);
  SetTextWindow(1, 1, 80, 25);
  PutWindowText(13, 23, " Use Arrow keys, End, Home, PgUp or PgDn keys to move. ", kHelpAttr);
  PutWindowText(13, 24, " Use ENTER key to select or ESC to exit without choosing. ", kHelpAttr);
}

// An empty list: the help and the list's frame with no rows; nothing can be chosen, so every
// way out (Enter, Esc, either button) answers 0.
uint8_t RunEmptyList(const std::string& title, int left, int right) {
  DrawTitledFrame(left, 5, right, 6, title, kListFrameAttr, doubleFrame);
  SetCursorShape(CursorShape::Hidden);
  for (;;) {
    const uint8_t code = ReadKeyCode();
    if (code == KeyEnter || code == MouseLeftButton || code == KeyEsc || code == MouseRightButton) {
      break;
    }
  }
  SetCursorShape(CursorShape::Underline);
  return 0;
}

}  // namespace

void DrawPickRows(PickItem* items, int first, int visible, uint8_t width) {
  SetCursorShape(CursorShape::Hidden);
  for (int r = 1; r <= visible; ++r) {
    const PickItem& item = items[first + r - 1];
    if (item.highlighted == 1) {
      PutWindowText(2, r, PadToWidth(item.text, width - 1, ' '), kHighlightAttr);
    } else {
      PutWindowText(2, r, item.text, kListAttr);
    }
    if (item.mark != 0) PutWindowChars(1, r, 1, item.mark, kListAttr);
  }
}

uint8_t PickFromList(PickItem* items, const std::string& title, uint8_t width, uint8_t count) {
  for (int e = 1; e <= count; ++e) items[e].highlighted = 0;
  DrawPickHelp();

  const int visible = std::min<int>(count, kPageRows);
  const int left = 39 - width / 2;
  const int right = left + width + 2;
  if (count == 0) return RunEmptyList(title, left, right);

  FramedWindow(left, 5, right, visible + 6, title, kListAttr, kListFrameAttr, doubleFrame);

  int first = 1;
  int current = 1;
  uint8_t result = 0;
  bool done = false;
  while (!done) {
    ClearTextWindow();
    SetCursorShape(CursorShape::Hidden);
    items[current].highlighted = 1;
    DrawPickRows(items, first, visible, width);
    items[current].highlighted = 0;

    switch (ReadKeyCode()) {
      case KeyDown:
      case MouseDown:
        if (current - first + 1 < visible) {
          ++current;
        } else if (current < count) {
          ++current;
          ++first;
        }
        break;
      case KeyUp:
      case MouseUp:
        if (current > 1) --current;
        if (current < first) first = current;
        break;
      case KeyHome:
        first = 1;
        current = 1;
        break;
      case KeyEnd:
        current = count;
        first = count - visible + 1;
        break;
      case KeyPgDn:
        if (current + kPageRows > count) {
          current = count;
          first = count - visible + 1;
        } else {
          first = current + 1;
          current += kPageRows;
        }
        break;
      case KeyPgUp:
        if (current - kPageRows < 1) {
          current = 1;
          first = 1;
        } else {
          current -= kPageRows;
          first = current;
        }
        break;
      case KeyEnter:
      case MouseLeftButton:
        result = static_cast<uint8_t>(current);
        done = true;
        break;
      case KeyEsc:
      case MouseRightButton:
        result = 0;
        done = true;
        break;
      default:
        break;
    }
  }

  SetTextWindow(1, 1, 80, 25);
  SetCursorShape(CursorShape::Underline);
  return result;
}
