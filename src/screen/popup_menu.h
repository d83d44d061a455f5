// The boxed pop-up menu: headings, items with prefixes, one highlighted; chosen by Enter, a
// function key, a digit or letter, or the mouse. The caller's spec is read only.
#pragma once

#include <cstdint>
#include <string>

// What goes before each item's text, and which keys choose an item at once.
enum class MenuPrefix : uint8_t {
  None,
  Numbers,       // "1 " ... "9 ": the digits choose
  Letters,       // "A " ... "Z ": the letters choose
  FunctionKeys,  // "F1 " ... "F10 ": the function keys and the digits choose
  HotCapital,    // no prefix; the item's first capital letter, shown in the heading colour, chooses
};

// How the menu ended: an item was chosen, or the menu was left (Esc, right button).
enum class MenuOutcome : int16_t { Chosen, Left };

struct PopupMenuSpec {
  std::string title;      // at most 40 characters; empty = none
  std::string subtitle;   // at most 40 characters
  std::string items[30];  // at most 40 characters each, item 1 first (items[0])
  int16_t itemCount;
  uint8_t itemsPerRow;
  MenuPrefix prefixStyle;
  uint8_t boxLeft;  // 0 = centred
  uint8_t boxTop;   // 0 = centred
  uint8_t frameStyle;
  uint8_t headingColour;
  uint8_t highlightBackground;
  uint8_t itemColour;
  uint8_t menuBackground;
  uint8_t frameColour;
  uint8_t margin;
  bool escapeAllowed;
};

void SetMenuDefaults(PopupMenuSpec& spec);
void RunPopupMenu(const PopupMenuSpec& spec, bool restoreScreen, int16_t& choice,
                  MenuOutcome& outcome);
