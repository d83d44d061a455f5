// The key list: the joined grid of key boxes, ten to a line, and the entries in them, each a
// symbol with the letter the player entered beside it.
#include <algorithm>

#include "player/player.h"
#include "player/solving_aids.h"
#include "puzzle/puzzle_file.h"
#include "screen/screen.h"

namespace {

constexpr int kKeyTop = 17;

void PutEntry(const KeyEntry& entry, int fg, int bg) {
  PutText(entry.x, entry.y, fg, bg, std::string(1, static_cast<char>(entry.symbol)));
  PutText(entry.x + 2, entry.y, fg, bg, std::string(1, static_cast<char>(entry.entered)));
}

// With the aids shown: the count of the entry's cells in the two columns right of its box,
// which every line of boxes leaves free, in the boxes' colours.
void PutCount(int16_t k) {
  const KeyEntry& entry = currentRecord.keys[k - 1];
  if (entry.x + 5 > 79) return;
  PutText(entry.x + 4, entry.y, Black, LightGrey, CountText(SymbolCellCount(k)));
}

void WriteLineAt(int column, int row, const uint8_t (&chars)[5]) {
  PlaceCursor(column, row);
  WriteAtCursor(std::string(chars, chars + 5));
}

}  // namespace

void DrawKeyFrames(int16_t count) {
  static const uint8_t kTopFirst[5] = {201, 205, 209, 205, 187};
  static const uint8_t kTopJoined[5] = {204, 205, 216, 205, 185};
  static const uint8_t kMiddle[5] = {186, ' ', 179, ' ', 186};
  static const uint8_t kBottom[5] = {200, 205, 207, 205, 188};

  // Three lines of ten boxes fill rows 17 to 23; more boxes than entries would leave the frame.
  const int n = std::clamp<int>(count, 0, kKeyEntries);
  SetColors(Black, LightGrey);
  const int left = n <= 10 ? (82 - 7 * n) / 2 : 6;
  for (int k = 1; k <= n; ++k) {
    const int column = left + 7 * ((k - 1) % 10);
    const int top = kKeyTop + 2 * ((k - 1) / 10);
    WriteLineAt(column, top, k <= 10 ? kTopFirst : kTopJoined);
    WriteLineAt(column, top + 1, kMiddle);
    WriteLineAt(column, top + 2, kBottom);
  }
}

void DrawKeyList() {
  DrawKeyFrames(currentRecord.keyCount);
  SetColors(Black, LightGrey);
  for (int16_t k = 1; k <= currentRecord.keyCount; ++k) {
    const KeyEntry& entry = currentRecord.keys[k - 1];
    const bool marked = AidsShown() && IsDuplicateLetter(k);
    if (marked) {
      PutEntry(entry, kDuplicateForeground, kDuplicateBackground);
    } else if (entry.entered != ' ') {
      PutEntry(entry, 14, 1);
    } else {
      PutEntry(entry, 0, 7);
    }
    if (AidsShown()) {
      NoteDuplicateMarkDrawn(k, marked);
      PutCount(k);
    }
  }
}

void DrawKeyEntry(int16_t k) {
  if (k < 1 || k > currentRecord.keyCount) return;
  const KeyEntry& entry = currentRecord.keys[k - 1];
  const bool marked = AidsShown() && entry.highlight == 0 && IsDuplicateLetter(k);
  if (AidsShown()) NoteDuplicateMarkDrawn(k, marked);
  if (entry.highlight != 0) {
    PutEntry(entry, 14, 4);
  } else if (marked) {
    PutEntry(entry, kDuplicateForeground, kDuplicateBackground);
  } else if (entry.entered == ' ') {
    PutEntry(entry, 0, 7);
  } else {
    PutEntry(entry, 15, 1);
  }
}
