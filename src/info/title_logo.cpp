// The maker's logo screen: the framed logo panel in white on red and the contact panel in black
// on cyan, each with a black shadow, on a dark-shaded screen; it stands for ten seconds or
// until a key or the right mouse button.
#include <cstdint>

#include "info/title_screens.h"
#include "screen/screen.h"
#include "screen/timed_wait.h"

namespace {

// A framed panel line: left edge, the inner text, right edge.
std::string FramedLine(uint8_t left, const std::string& inner, uint8_t right) {
  return static_cast<char>(left) + inner + static_cast<char>(right);
}

std::string FrameEdge(uint8_t left, int innerWidth, uint8_t right) {
  return FramedLine(left, std::string(innerWidth, static_cast<char>(205)), right);
}

}  // namespace

void BuildLogoPanel(LogoPanel& panel) {
  const std::string blank(62, ' ');
  panel.lines[0] = FrameEdge(201, 62, 187);
  panel.lines[1] = FramedLine(186, blank, 186);
  for (int line = 1; line <= 7; ++line) {
    panel.lines[1 + line] = FramedLine(186, LogoArtLine(line), 186);
  }
  panel.lines[9] = FramedLine(186, blank, 186);
  panel.lines[10] = FrameEdge(200, 62, 188);
}

void BuildContactPanel(ContactPanel& panel) {
  panel.lines[0] = FrameEdge(201, 27, 187);
  for (int line = 0; line < 4; ++line) {
    panel.lines[1 + line] = FramedLine(186, contactDetails[line], 186);
  }
  panel.lines[5] = FrameEdge(200, 27, 188);
}

void ShowLogoScreen() {
  LogoPanel logo;
  BuildLogoPanel(logo);
  ContactPanel contact;
  BuildContactPanel(contact);

  SetColors(White, Black);
  ClearTextWindow();
  FillArea(1, 1, 80, 25, Blue, Black, 178);

  for (int line = 0; line < 11; ++line) PutText(7, 5 + line, White, Red, logo.lines[line]);
  const std::string block(1, static_cast<char>(219));
  for (int row = 6; row <= 16; ++row) PutText(71, row, Black, Black, block + block);
  PutText(9, 16, Black, Black, std::string(64, static_cast<char>(219)));

  for (int line = 0; line < 6; ++line) PutText(25, 18 + line, Black, Cyan, contact.lines[line]);
  PutText(26, 24, Black, Black, std::string(29, static_cast<char>(223)));
  for (int row = 19; row <= 23; ++row)
    PutText(54, row, Black, Black, std::string(1, static_cast<char>(221)));

  TimedWait(10000);
}
