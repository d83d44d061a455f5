// The artwork of the title screens: the maker's logo, the contact panel, the six cipher symbols
// and the six block letters of GLYPHO, with the columns where each stands. The pictures are
// kept in a readable form: '#' is the full block (219), '%' the dark shade (178) and '.' the
// light shade (176); every other character stands for itself.
#include <cstdint>

#include "info/title_screens.h"

const TitlePosition titlePositions[6] = {
    {8, 8, 8, 8, 8},    {18, 7, 18, 18, 8}, {28, 6, 28, 29, 7},
    {38, 9, 38, 39, 8}, {52, 7, 52, 51, 7}, {63, 7, 63, 62, 8},
};

const int revealOrder[6] = {2, 4, 5, 3, 6, 1};

namespace {

// Large initials B and S with the rest of "Brindlewood Software" beside them.
const char* const logoArt[7] = {
    "   #######                           ######                   ",
    "   ##....##                         ##......                  ",
    "   #######..                         ######                   ",
    "   ##....##                           ....##                  ",
    "   ##.   ##.                        ##    ##.                 ",
    "   #######.. R I N D L E W O O D     ######.. O F T W A R E   ",
    "    .......                           ......                  ",
};

// Eight rows each: a diamond, an hourglass, a ring-topped cross, a target, an arrow, a crescent.
const char* const symbolArt[6][8] = {
    {"   %%   ", "  %..%  ", " %....% ", "%......%", "%......%", " %....% ", "  %..%  ",
     "   %%   "},
    {"%%%%%%%", " %...% ", "  %.%  ", "   %   ", "   %   ", "  %.%  ", " %...% ", "%%%%%%%"},
    {" %%%% ", "%%..%%", "%%..%%", " %%%% ", "%%%%%%", "  %%  ", "  %%  ", "  %%  "},
    {"  %%%%%  ", " %.....% ", "%..%%%..%", "%.%%%%%.%", "%.%%%%%.%", "%..%%%..%", " %.....% ",
     "  %%%%%  "},
    {"   %   ", "  %.%  ", " %...% ", "%%%.%%%", "  %.%  ", "  %.%  ", "  %.%  ", "  %%%  "},
    {"  %%%%%", " %%..  ", "%%..   ", "%%.    ", "%%.    ", "%%..   ", " %%..  ", "  %%%%%"},
};

// Seven rows each: the letter in full blocks with a light-shade shadow below and to the right.
const char* const letterArt[6][7] = {
    {" #####  ", "##...## ", "##.   ..", "##. ### ", "##.  ##.", " #####..", "  ..... "},
    {"##      ", "##.     ", "##.     ", "##.     ", "##.     ", "####### ", " ......."},
    {"##  ## ", "##. ##.", " ####..", "  ##.. ", "  ##.  ", "  ##.  ", "   ..  "},
    {"######  ", "##...## ", "##.  ##.", "######..", "##..... ", "##.     ", " ..     "},
    {"##  ## ", "##. ##.", "######.", "##..##.", "##. ##.", "##. ##.", " ..  .."},
    {" #####  ", "##...## ", "##.  ##.", "##.  ##.", "##.  ##.", " #####..", "  ..... "},
};

char ArtChar(char mark) {
  switch (mark) {
    case '#':
      return static_cast<char>(219);
    case '%':
      return static_cast<char>(178);
    case '.':
      return static_cast<char>(176);
    default:
      return mark;
  }
}

std::string ArtText(const char* const* rows, int rowCount) {
  std::string text;
  for (int r = 0; r < rowCount; ++r) {
    for (const char* p = rows[r]; *p != '\0'; ++p) text += ArtChar(*p);
  }
  return text;
}

}  // namespace

// The inner lines of the contact panel: two address lines, a blank line, one further contact.
const char* const contactDetails[4] = {
    "        7 Tanner Row       ",
    "     Fernhollow FH2 9QX    ",
    "                           ",
    "     Telephone 555-0147    ",
};

std::string SymbolGlyph(int position) {
  return ArtText(symbolArt[position - 1], 8);
}

std::string LetterGlyph(int position) {
  return ArtText(letterArt[position - 1], 7);
}

std::string LogoArtLine(int line) {
  return ArtText(&logoArt[line - 1], 1);
}
