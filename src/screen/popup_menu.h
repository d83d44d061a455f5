// The boxed pop-up menu: headings, items with prefixes, one highlighted; chosen by Enter, a
// function key, a digit or letter, or the mouse. The caller's spec is read only.
#pragma once

#include <cstdint>
#include <string>

struct PopupMenuSpec {
  std::string title;      // at most 40 characters; empty = none
  std::string subtitle;   // at most 40 characters
  std::string items[30];  // at most 40 characters each, item 1 first (items[0])
  int16_t itemCount;
  uint8_t itemsPerRow;
  uint8_t prefixStyle;  // 0 none, 1 numbers, 2 letters, 3 function keys, 4 hot capital letter
  uint8_t boxLeft;      // 0 = centred
  uint8_t boxTop;       // 0 = centred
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
void RunPopupMenu(const PopupMenuSpec& spec, bool restoreScreen, int16_t& choice, int16_t& outcome);
