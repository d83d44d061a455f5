// keyecho: a small program on the real terminal platform for the end-to-end tests. It draws
// every code page 437 byte and the colour combinations, then shows each keystroke it decodes on
// row 20 ("K <count> ch=<ch> scan=<scan>") and the mouse driver's state on row 21. Keys:
// Ctrl+Q quits, Ctrl+R ends with run-time error 101, Ctrl+T sounds the tone, Ctrl+U / Ctrl+B /
// Ctrl+O set the cursor to underline / block / hidden.
#include <cstdio>
#include <string>

#include "platform/base/mouse.h"
#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "platform/session.h"
#include "platform/tone.h"
#include "platform/video.h"

namespace {

void Put(int column, int row, uint8_t attr, const std::string& text) {
  for (char c : text) {
    if (column > kScreenColumns) break;
    videoMemory[row - 1][column - 1] = VideoCell{static_cast<uint8_t>(c), attr};
    ++column;
  }
}

void PutLine(int row, uint8_t attr, const std::string& text) {
  std::string line = text;
  line.resize(kScreenColumns, ' ');
  Put(1, row, attr, line);
}

void DrawTestCard() {
  for (int row = 1; row <= kScreenRows; ++row) PutLine(row, 0x07, "");
  Put(1, 1, 0x0F, "keyecho");
  // Rows 3-6: all 256 bytes, 64 to a row, light grey on black.
  for (int b = 0; b < 256; ++b) {
    videoMemory[2 + b / 64][b % 64] = VideoCell{static_cast<uint8_t>(b), 0x07};
  }
  // Row 8: every foreground on black ('A' + fg); row 9: white on every background.
  for (int fg = 0; fg < 16; ++fg) {
    videoMemory[7][fg] = VideoCell{static_cast<uint8_t>('A' + fg), static_cast<uint8_t>(fg)};
  }
  for (int bg = 0; bg < 8; ++bg) {
    videoMemory[8][bg] =
        VideoCell{static_cast<uint8_t>('a' + bg), static_cast<uint8_t>(bg * 16 + 15)};
  }
  // Row 10: a framed box in yellow on blue, a black-on-grey bar, a shadow block.
  Put(1, 10, 0x1E, "\xC9\xCD\xCD\xBB\xDA\xC4\xBF\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF\x10");
  Put(20, 10, 0x70, "INVERSE");
  Put(30, 10, 0x08, "\xDB");
  Put(32, 10, 0x4E, "HIGHLIGHT");
  videoCursorShape = CursorShape::Hidden;
  videoCursorColumn = 1;
  videoCursorRow = 25;
}

}  // namespace

int main() {
  PlatformStart();
  DrawTestCard();
  MouseSetPointer(40, 13);
  int keys = 0;
  int reports = 0;
  int leftPresses = 0;
  int rightPresses = 0;
  MouseStatus last = MouseGetStatus();
  for (;;) {
    PollInput(-1);
    while (!KeyQueueEmpty()) {
      PcKey key = KeyQueuePop();
      ++keys;
      char line[80];
      std::snprintf(line, sizeof(line), "K %d ch=%d scan=%d", keys, key.ch, key.scan);
      PutLine(20, 0x07, line);
      switch (key.ch) {
        case 17:  // Ctrl+Q
          PlatformEnd();
          return 0;
        case 18:  // Ctrl+R
          RunError(101);
        case 20:  // Ctrl+T
          ToneSound(220, 200);
          break;
        case 21:  // Ctrl+U
          videoCursorShape = CursorShape::Underline;
          break;
        case 2:  // Ctrl+B
          videoCursorShape = CursorShape::Block;
          break;
        case 15:  // Ctrl+O
          videoCursorShape = CursorShape::Hidden;
          break;
        default:
          break;
      }
    }
    MouseStatus now = MouseGetStatus();
    int left = MouseTakePressCount(kMouseLeft);
    int right = MouseTakePressCount(kMouseRight);
    if (left + right > 0 || now.leftDown != last.leftDown || now.rightDown != last.rightDown ||
        now.column != last.column || now.row != last.row) {
      ++reports;
      leftPresses += left;
      rightPresses += right;
      char line[80];
      std::snprintf(line, sizeof(line), "M %d L=%d R=%d x=%d y=%d lp=%d rp=%d", reports,
                    now.leftDown, now.rightDown, now.column, now.row, leftPresses, rightPresses);
      PutLine(21, 0x07, line);
      last = now;
    }
  }
}
