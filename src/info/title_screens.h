// The two title screens that open a run: the maker's logo screen and the animated title, in
// which six cipher symbols turn one by one into the block letters G L Y P H O.
#pragma once

#include <string>

// --- The screens; each leaves its picture standing for the next screen to clear.
void ShowLogoScreen();
void ShowTitleAnimation();

// --- The logo panel: 11 lines of 64 characters (a double frame around the maker's logo).
struct LogoPanel {
  std::string lines[11];
};
void BuildLogoPanel(LogoPanel& panel);

// --- The contact panel: 6 lines of 29 characters (a double frame around four lines).
struct ContactPanel {
  std::string lines[6];
};
void BuildContactPanel(ContactPanel& panel);

// --- The steps of the animation. A symbol glyph is 8 rows of (length / 8) characters, a
// letter glyph 7 rows of (length / 7), both read row by row.
void DrawSymbolGlyph(int column, const std::string& glyph);  // rows 10-17, then 300 ms
void EraseGlyphBlock(int column);                            // 9 x 8 blanks, then 200 ms
void DrawLetterGlyph(int column, const std::string& glyph);  // rows 11-17, then 300 ms

// --- The artwork and where it stands (title_art.cpp).
struct TitlePosition {
  int symbolColumn;
  int symbolWidth;
  int eraseColumn;
  int letterColumn;
  int letterWidth;
};
extern const TitlePosition titlePositions[6];  // positions 1-6 of the word, left to right
extern const int revealOrder[6];               // the positions in the order their letters appear

std::string SymbolGlyph(int position);       // position 1-6
std::string LetterGlyph(int position);       // position 1-6: G, L, Y, P, H, O
std::string LogoArtLine(int line);           // line 1-7 of the logo: 62 characters
extern const char* const contactDetails[4];  // 27 characters each
