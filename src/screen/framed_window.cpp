// The frame sets, the titled frame drawn relative to the text window, the framed window that
// leaves its interior as the text window, and the titled full screen most screens start from.
#include "screen/framed_window.h"

#include <algorithm>

#include "screen/screen.h"

const FrameSet singleFrame = {218, 196, 191, 179, 179, 192, 196, 217};
const FrameSet doubleFrame = {201, 205, 187, 186, 186, 200, 205, 188};

void DrawTitledFrame(int left, int top, int right, int bottom, const std::string& title,
                     uint8_t attribute, const FrameSet& frame) {
  const int inner = right - left - 1;
  PutWindowChars(left, top, 1, frame[0], attribute);
  PutWindowChars(left + 1, top, inner, frame[1], attribute);
  PutWindowChars(right, top, 1, frame[2], attribute);

  // A long title is cut to the edge between the corners, so that the frame stays whole.
  const std::string shown = title.substr(0, std::max(0, inner));
  const int length = static_cast<int>(shown.size());
  if (length > 0) {
    PutWindowText(left + 1 + (right - left - length) / 2, top, shown, attribute);
  }

  for (int row = top + 1; row < bottom; ++row) {
    PutWindowChars(left, row, 1, frame[3], attribute);
    PutWindowChars(right, row, 1, frame[4], attribute);
  }

  PutWindowChars(left, bottom, 1, frame[5], attribute);
  PutWindowChars(left + 1, bottom, inner, frame[6], attribute);
  PutWindowChars(right, bottom, 1, frame[7], attribute);
}

void FramedWindow(int left, int top, int right, int bottom, const std::string& title,
                  uint8_t interior, uint8_t frameColours, const FrameSet& frame) {
  DrawTitledFrame(left, top, right, bottom, title, frameColours, frame);
  SetTextWindow(left + 1, top + 1, right - 1, bottom - 1);
  SetColors(interior & 0x0F, interior >> 4);
  ClearTextWindow();
}

void TitledScreen(const std::string& title, uint8_t bottomMode, uint8_t shade) {
  const int bottom = bottomMode == 1 ? 23 : 24;
  SetColors(Yellow, Black);
  ClearTextWindow();
  FramedWindow(1, 1, 80, bottom, title, ColourAttr(Yellow, Blue), ColourAttr(White, Blue),
               doubleFrame);
  if (shade == 2) FillArea(2, 2, 79, bottom - 1, Blue, Black, 178);
  SetTextWindow(1, 1, 80, 25);
}
