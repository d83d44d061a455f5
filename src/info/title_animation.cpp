// The animated title: six cipher symbols in yellow, then one by one in a fixed order each is
// wiped and replaced by its white block letter of GLYPHO. The pauses between steps are fixed;
// only the final wait can be cut short.
#include "info/title_screens.h"
#include "screen/screen.h"
#include "screen/timed_wait.h"

void DrawSymbolGlyph(int column, const std::string& glyph) {
  const int width = static_cast<int>(glyph.size()) / 8;
  for (int r = 0; r < 8; ++r) PutText(column, 10 + r, Yellow, Blue, glyph.substr(r * width, width));
  WaitMs(300);
}

void EraseGlyphBlock(int column) {
  for (int row = 10; row <= 17; ++row) PutText(column, row, Blue, Blue, std::string(9, ' '));
  WaitMs(200);
}

void DrawLetterGlyph(int column, const std::string& glyph) {
  const int width = static_cast<int>(glyph.size()) / 7;
  for (int r = 0; r < 7; ++r) PutText(column, 11 + r, White, Blue, glyph.substr(r * width, width));
  WaitMs(300);
}

void ShowTitleAnimation() {
  SetTextBackground(Blue);
  ClearTextWindow();
  for (int position = 1; position <= 6; ++position) {
    DrawSymbolGlyph(titlePositions[position - 1].symbolColumn, SymbolGlyph(position));
  }
  for (int position : revealOrder) {
    const TitlePosition& at = titlePositions[position - 1];
    EraseGlyphBlock(at.eraseColumn);
    DrawLetterGlyph(at.letterColumn, LetterGlyph(position));
  }
  PutText(70, 18, White, Blue, "tm");
  TimedWait(3000);
}
