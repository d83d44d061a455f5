// The pop-up menu: works out its geometry from the caller's spec (on a copy), draws the box,
// headings and items, and runs the key loop until an item is chosen or the menu is left.
#include "screen/popup_menu.h"

#include <algorithm>

#include "platform/video.h"
#include "screen/screen.h"

namespace {

constexpr int kMaxItems = 30;
constexpr int kMaxText = 40;
constexpr uint8_t kMarker = 16;  // right-pointing triangle

// The menu as RunPopupMenu lays it out: corrected fields, prefixed and padded item texts, and
// the box rectangle.
struct MenuLayout {
  PopupMenuSpec spec;  // the caller's spec with its out-of-range fields corrected
  // Can be smaller than spec.itemCount, because PrepareLayout cuts it when the box would be taller
  // than the screen. Drawing and key handling must therefore go by this count.
  int count;           // items shown and choosable
  int width;           // W, every item text's length
  int left, top, right, bottom;
  int headingRows;  // H
};

// Expects a style that PrepareLayout has already settled for the count. With Letters, n must stay
// within 26 to remain inside A-Z.
std::string ItemPrefix(MenuPrefix style, int n, int count) {
  switch (style) {
    case MenuPrefix::Numbers:
      return std::to_string(n) + " ";
    case MenuPrefix::Letters:
      return std::string(1, static_cast<char>('A' + n - 1)) + " ";
    case MenuPrefix::FunctionKeys:
      // With exactly ten items, F1 to F9 get a second space so that they are as long as "F10 " and
      // the texts line up. With fewer than ten, one space is enough.
      if (count < 10) return "F" + std::to_string(n) + " ";
      return n < 10 ? "F" + std::to_string(n) + "  " : "F10 ";
    default:
      return "";
  }
}

// Columns the frame and shadow add to the box width. It must agree with ItemColumn, which places
// the text inside the same box.
int FrameExtra(int style) {
  if (style == 0) return 0;
  if (style <= 4) return 2;
  if (style == 5) return 1;
  return 3;
}

// Rows taken by the border, with the shadow row counted in for styles 5 and up. PrepareLayout
// takes that row off again when it sets bottom.
int BorderRows(int style) {
  if (style == 0) return 0;
  if (style <= 5) return 2;
  return 3;
}

// First character of the text in A-Z, or 0 when there is none.
char FirstCapital(const std::string& text) {
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') return c;
  }
  return 0;
}

// The order matters here: the count settles the prefix style, the prefixes settle the text
// lengths, and those settle the width and then the position. The height comes last and may still
// lower the count, but the prefixes and width already chosen stay as they are.
MenuLayout PrepareLayout(const PopupMenuSpec& caller) {
  MenuLayout m{};
  m.spec = caller;
  PopupMenuSpec& s = m.spec;
  if (s.itemsPerRow == 0) s.itemsPerRow = 1;
  m.count = std::clamp<int>(s.itemCount, 0, kMaxItems);
  s.itemCount = static_cast<int16_t>(m.count);
  // The digits reach only item 9, so a tenth item needs F10. Beyond ten items the style becomes
  // Letters, and beyond 26 no prefix is left that could name them all.
  if (s.prefixStyle == MenuPrefix::Numbers && m.count == 10)
    s.prefixStyle = MenuPrefix::FunctionKeys;
  if ((s.prefixStyle == MenuPrefix::Numbers || s.prefixStyle == MenuPrefix::FunctionKeys) &&
      m.count > 10) {
    s.prefixStyle = MenuPrefix::Letters;
  }
  if (s.prefixStyle > MenuPrefix::HotCapital || m.count > 26) s.prefixStyle = MenuPrefix::None;
  if (s.frameStyle > 9) s.frameStyle = 0;
  s.title = s.title.substr(0, kMaxText);
  s.subtitle = s.subtitle.substr(0, kMaxText);

  int longest = 0;
  for (int n = 1; n <= m.count; ++n) {
    std::string& text = s.items[n - 1];
    // The prefix goes on before the cut to 40 characters, so a long item loses the end of its text
    // and not its prefix.
    text = (ItemPrefix(s.prefixStyle, n, m.count) + text).substr(0, kMaxText);
    longest = std::max<int>(longest, text.size());
  }

  const int style = s.frameStyle;
  const int extra = FrameExtra(style);
  // A margin too wide for the screen would put the box off it; it is narrowed so that at least
  // one column is left for the items.
  const int widestMargin = (78 - extra) / 2;
  if (s.margin > widestMargin) s.margin = static_cast<uint8_t>(widestMargin);
  // Columns left for the marker and the text together. The limit on the margin keeps this at 1 or
  // more, so the width below cannot become negative.
  const int room = 79 - 2 * s.margin - extra;
  m.width = longest;
  if (m.width + 1 > room) m.width = room - 1;
  // Equal lengths make the highlight bar the same width on each row and let a redraw cover the
  // whole of the previous text.
  for (int n = 1; n <= m.count; ++n) {
    s.items[n - 1] = PadToWidth(s.items[n - 1], m.width, ' ');
  }

  const int boxWidth = 2 * s.margin + m.width + 1 + extra;
  // A centred box of width 40 gets left 20 and right 60. A box of width 30 asked for at column 60
  // would pass the edge, so it is moved to left 51 and right 80.
  m.left = s.boxLeft == 0 ? (80 - boxWidth) / 2 : s.boxLeft;
  if (m.left + boxWidth < 80) {
    m.right = m.left + boxWidth;
  } else {
    m.right = 80;
    m.left = 81 - boxWidth;
  }

  const int headings = (s.title.empty() ? 0 : 1) + (s.subtitle.empty() ? 0 : 1);
  // The headings are followed by one blank row, and style 5 takes one more row for its top line.
  // Title and subtitle in style 5 give 2 + 1 + 1 = 4.
  m.headingRows = headings + (headings > 0 ? 1 : 0) + (style == 5 ? 1 : 0);
  const int border = BorderRows(style);
  const int blankBelow = m.headingRows > 0 ? 1 : 0;
  int height = border + m.count + m.headingRows + blankBelow;
  if (height > 25) {
    // Only as many items are kept as fit on 25 rows. Thirty items in style 1 with a title leave 25
    // - 2 - 2 - 1 = 20, and the rest can be neither shown nor chosen.
    m.count = std::max(0, 25 - border - m.headingRows - blankBelow);
    height = 25;
  }

  m.top = s.boxTop == 0 ? (25 - height) / 2 + 1 : s.boxTop;
  // A box that would run off the bottom (shadow included) is moved up until it ends on row 25.
  if (m.top + height - 1 > 25) m.top = 26 - height;
  // Height includes the shadow row for styles 5 and up, so the box itself ends one row earlier.
  // With top 8 and height 11, bottom is 17 and the shadow lies on row 18.
  m.bottom = m.top + height - (style >= 5 ? 2 : 1);
  return m;
}

// Without a frame there is no border row to skip, so the items start one row higher. With top 5
// and two heading rows, item 1 is on row 8 when framed and on row 7 when not.
int ItemRow(const MenuLayout& m, int n) {
  return m.top + m.headingRows + n - (m.spec.frameStyle == 0 ? 1 : 0);
}

// Column of the text's first character. The cell just before it is kept for the marker, so a
// framed box at left 20 with margin 5 has its marker in column 26 and its text from 27.
int ItemColumn(const MenuLayout& m) {
  return m.left + m.spec.margin + (m.spec.frameStyle == 0 ? 1 : 2);
}

void DrawItemNormal(const MenuLayout& m, int n) {
  const PopupMenuSpec& s = m.spec;
  const std::string& text = s.items[n - 1];
  const int row = ItemRow(m, n);
  const int column = ItemColumn(m);
  // Blanks the marker cell, which DrawItemHighlighted may have filled while this item was current.
  PutText(column - 1, row, s.itemColour, s.menuBackground, " ");
  PutText(column, row, s.itemColour, s.menuBackground, text);
  if (s.prefixStyle == MenuPrefix::HotCapital) {
    if (const char hot = FirstCapital(text); hot != 0) {
      const int at = static_cast<int>(text.find(hot));
      PutText(column + at, row, s.headingColour, s.menuBackground, std::string(1, hot));
    }
  }
}

void DrawItemHighlighted(const MenuLayout& m, int n) {
  const PopupMenuSpec& s = m.spec;
  const int row = ItemRow(m, n);
  const int column = ItemColumn(m);
  PutText(column - 1, row, s.frameColour, s.highlightBackground,
          std::string(1, static_cast<char>(kMarker)));
  PutText(column, row, s.headingColour, s.highlightBackground, s.items[n - 1]);
}

void DrawMenu(const MenuLayout& m, bool restoreScreen) {
  const PopupMenuSpec& s = m.spec;
  const int style = s.frameStyle;
  if (restoreScreen) {
    // OpenWindow saves the covered cells and the cursor and draws box and shadow itself. The other
    // branch saves nothing, so it paints the shadow here and must not be paired with CloseWindow.
    OpenWindow(m.left, m.top, m.right, m.bottom, s.itemColour, s.menuBackground, style);
  } else {
    ClearArea(m.left, m.top, m.right, m.bottom, s.itemColour, s.menuBackground);
    if (style >= 5 && m.left > 1) {
      ClearArea(m.left - 1, m.top + 1, m.left - 1, m.bottom + 1, Black, Black);
      ClearArea(m.left, m.bottom + 1, m.right - 2, m.bottom + 1, Black, Black);
    }
  }

  // Drawn again over the box because the frame has its own colour, while the box was made in the
  // item colour. Styles 6 to 9 are frames 1 to 4 with a shadow, hence the style - 5 below.
  if (style >= 1 && style <= 4) {
    DrawFrame(m.left, m.top, m.right, m.bottom, s.frameColour, s.menuBackground, style);
  } else if (style >= 6) {
    DrawFrame(m.left, m.top, m.right, m.bottom, s.frameColour, s.menuBackground, style - 5);
  } else if (style == 5) {
    FillArea(m.left, m.top, m.right, m.top, s.frameColour, s.menuBackground, 223);
    FillArea(m.left, m.top + m.headingRows - 1, m.right, m.top + m.headingRows - 1, s.frameColour,
             s.menuBackground, 196);
  }

  const int titleRow = style == 0 ? m.top : m.top + 1;
  if (!s.title.empty()) {
    PutCentred(m.left, m.right, titleRow, s.headingColour, s.menuBackground, s.title);
  }
  if (!s.subtitle.empty()) {
    const int subtitleRow = m.headingRows == 2 ? titleRow : titleRow + 1;
    PutCentred(m.left, m.right, subtitleRow, s.headingColour, s.menuBackground, s.subtitle);
  }
}

// The item that a key chooses at once (function key, digit, letter), or 0.
int DirectChoice(const MenuLayout& m, uint8_t code, int highlighted) {
  const PopupMenuSpec& s = m.spec;
  const int count = m.count;
  int n = 0;
  const MenuPrefix prefix = s.prefixStyle;
  const bool digitsChoose = prefix == MenuPrefix::Numbers || prefix == MenuPrefix::FunctionKeys;
  if (prefix == MenuPrefix::FunctionKeys && code >= KeyF1 && code <= KeyF10) n = code - KeyF1 + 1;
  if (digitsChoose && code >= '1' && code <= '9') n = code - '0';
  if (prefix == MenuPrefix::Letters && code >= 'A' && code <= 'Z') n = code - 'A' + 1;
  if (prefix == MenuPrefix::HotCapital && code >= 'A' && code <= 'Z') {
    // The search starts at the highlighted item and wraps, so when several items share a capital
    // the nearest one from there on wins. With five items and item 4 highlighted, the order is 4,
    // 5, 1, 2, 3. The count must not be zero, which RunPopupMenu rules out before any key is read.
    for (int step = 0; step < count; ++step) {
      const int candidate = (highlighted - 1 + step) % count + 1;
      if (FirstCapital(s.items[candidate - 1]) == static_cast<char>(code)) return candidate;
    }
  }
  // A key for an item past the last one, such as 7 in a menu of five, counts as no choice.
  return n <= count ? n : 0;
}

// What one key code does: the item highlighted after it, and whether it ends the menu, how.
struct MenuStep {
  int to;
  bool ends;
  // Read only when ends is true; in the other steps Chosen is just a filler.
  MenuOutcome outcome;
};

// Decides without drawing or changing anything; RunPopupMenu carries out the step. Keyboard
// movement wraps round at both ends, while mouse movement stops there.
MenuStep MenuKey(const MenuLayout& m, uint8_t code, int current) {
  const int count = m.count;
  const MenuStep stay{current, false, MenuOutcome::Chosen};
  // Done before the switch so that DirectChoice has to deal with capitals only.
  if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 'a' + 'A');
  switch (code) {
    case KeyDown:
    case KeyRight:
    case KeySpace:
      return MenuStep{current == count ? 1 : current + 1, false, MenuOutcome::Chosen};
    case KeyUp:
    case KeyLeft:
      return MenuStep{current == 1 ? count : current - 1, false, MenuOutcome::Chosen};
    case MouseDown:
      return current < count ? MenuStep{current + 1, false, MenuOutcome::Chosen} : stay;
    case MouseUp:
    case MouseLeft:
      return current > 1 ? MenuStep{current - 1, false, MenuOutcome::Chosen} : stay;
    case KeyHome:
      return MenuStep{1, false, MenuOutcome::Chosen};
    case KeyEnd:
      return MenuStep{count, false, MenuOutcome::Chosen};
    case KeyEnter:
    case MouseLeftButton:
      return MenuStep{current, true, MenuOutcome::Chosen};
    case KeyEsc:
    case MouseRightButton:
      if (m.spec.escapeAllowed) return MenuStep{current, true, MenuOutcome::Left};
      // When leaving is not allowed, Esc and the right button only move the highlight to the last
      // item, and the menu goes on.
      return MenuStep{count, false, MenuOutcome::Chosen};
    default:
      if (const int n = DirectChoice(m, code, current); n > 0) {
        return MenuStep{n, true, MenuOutcome::Chosen};
      }
      return stay;
  }
}

}  // namespace

// Reads monochromeDisplay, so InitScreen must have run first. In monochrome the highlight has the
// same background as the menu, and the marker and the heading colour show the current item.
void SetMenuDefaults(PopupMenuSpec& spec) {
  spec.title.clear();
  spec.subtitle.clear();
  for (std::string& item : spec.items) item.clear();
  spec.itemCount = 0;
  spec.itemsPerRow = 1;
  spec.prefixStyle = MenuPrefix::Numbers;
  spec.boxLeft = 0;
  spec.boxTop = 0;
  spec.frameStyle = 5;
  spec.headingColour = White;
  spec.highlightBackground = monochromeDisplay ? Black : Red;
  spec.itemColour = LightGrey;
  spec.menuBackground = monochromeDisplay ? Black : Blue;
  spec.frameColour = monochromeDisplay ? White : LightRed;
  spec.margin = 5;
  spec.escapeAllowed = true;
}

// A menu without items has nothing to choose: it answers choice 0, left, at once, without
// drawing.
void RunPopupMenu(const PopupMenuSpec& spec, bool restoreScreen, int16_t& choice,
                  MenuOutcome& outcome) {
  horizontalDeadZone = 2;
  const MenuLayout layout = PrepareLayout(spec);
  const int count = layout.count;
  if (count == 0) {
    choice = 0;
    outcome = MenuOutcome::Left;
    return;
  }

  const CursorShape savedShape = videoCursorShape;
  DrawMenu(layout, restoreScreen);  // the window, if any, keeps the cursor as it was
  SetCursorShape(CursorShape::Hidden);
  // The incoming choice sets the first highlight: 0 or less gives item 1, and a number past the
  // end gives the last item.
  int current = std::clamp<int>(choice, 1, count);
  for (int n = 1; n <= count; ++n) DrawItemNormal(layout, n);
  DrawItemHighlighted(layout, current);

  auto moveTo = [&](int n) {
    if (n == current) return;
    // The old item must be redrawn before current changes, since current is the only record of
    // which row is highlighted.
    DrawItemNormal(layout, current);
    current = n;
    DrawItemHighlighted(layout, current);
  };

  for (;;) {
    const MenuStep step = MenuKey(layout, ReadKeyCode(), current);
    // Moves before testing for the end, so an item chosen directly by its key becomes current and
    // is the one returned in choice.
    moveTo(step.to);
    if (step.ends) {
      outcome = step.outcome;
      break;
    }
  }
  // Also set when the menu was left, to the item then highlighted, so callers must look at outcome
  // before acting on choice.
  choice = static_cast<int16_t>(current);

  SetCursorShape(savedShape);
  if (restoreScreen) CloseWindow();
}
