// The scrolling pick list: a framed list of up to 60-character entries, one highlighted, moved
// through with the arrows, the page keys and the mouse.
#pragma once

#include <cstdint>
#include <string>

struct PickItem {
  std::string text;     // at most 60 characters
  uint8_t highlighted;  // 1 while drawn as the current entry
  uint8_t mark = 0;     // a character in the list's free first column; 0 for none
};

// items[1..count] are the entries (items[0] unused). Returns the chosen index, 0 when cancelled.
uint8_t PickFromList(PickItem* items, const std::string& title, uint8_t width, uint8_t count);
void DrawPickRows(PickItem* items, int first, int visible, uint8_t width);
