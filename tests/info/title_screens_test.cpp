// The title screens on the headless machine: the artwork fits its table, the logo screen's
// panels and shadows, the animation's end picture, and the waits on the virtual clock.
#include "info/title_screens.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/base/mouse.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "screen/screen.h"
#include "test_support/headless_fixture.h"

namespace {

// True when each byte of the text is in the set. An empty text passes too, so the tests check the
// length separately.
bool OnlyFrom(const std::string& text, const std::set<uint8_t>& allowed) {
  for (char c : text) {
    if (allowed.count(static_cast<uint8_t>(c)) == 0) return false;
  }
  return true;
}

// True when some character of column k (0-based) of a glyph of the given width is not blank.
bool ColumnUsed(const std::string& glyph, int width, int k) {
  // A glyph is one string with its rows end to end, so stepping by the width stays in one column:
  // with width 9 and k = 8 it looks at indexes 8, 17, 26 and so on. The width must be above zero
  // or i would not move.
  for (size_t i = k; i < glyph.size(); i += width) {
    if (glyph[i] != ' ') return true;
  }
  return false;
}

TEST(TitleArtTest, GlyphsFitTheirColumnsAndUseOnlyTheirCharacters) {
  // Positions count from 1, as the glyph functions take them, while the table is indexed from 0.
  for (int position = 1; position <= 6; ++position) {
    const TitlePosition& at = titlePositions[position - 1];
    const std::string symbol = SymbolGlyph(position);
    const std::string letter = LetterGlyph(position);
    // A symbol is eight rows tall and a letter seven, with each row padded to the full width, so
    // the length must be exactly rows times width.
    EXPECT_EQ(symbol.size(), 8u * at.symbolWidth) << position;
    EXPECT_EQ(letter.size(), 7u * at.letterWidth) << position;
    EXPECT_TRUE(OnlyFrom(symbol, {178, 176, ' '})) << position;
    EXPECT_TRUE(OnlyFrom(letter, {219, 176, ' '})) << position;
    // A glyph of nothing but blanks would pass the character check above, so its main character
    // must really occur.
    EXPECT_NE(symbol.find(static_cast<char>(178)), std::string::npos) << position;
    EXPECT_NE(letter.find(static_cast<char>(219)), std::string::npos) << position;
    // The glyph uses its whole width, and the nine-column erase block covers the symbol.
    EXPECT_TRUE(ColumnUsed(symbol, at.symbolWidth, 0) &&
                ColumnUsed(symbol, at.symbolWidth, at.symbolWidth - 1))
        << position;
    EXPECT_TRUE(ColumnUsed(letter, at.letterWidth, 0) &&
                ColumnUsed(letter, at.letterWidth, at.letterWidth - 1))
        << position;
    // Together these two keep the symbol inside the erase block. Both sums are the first column
    // past an end: a block at 10 covers 10 to 18, so a symbol of width 7 at 11, which ends at 17,
    // gives 19 >= 18 and fits.
    EXPECT_LE(at.eraseColumn, at.symbolColumn);
    EXPECT_GE(at.eraseColumn + 9, at.symbolColumn + at.symbolWidth);
  }
}

TEST(TitleArtTest, PanelsAreFramedAndOfTheirFixedSize) {
  LogoPanel logo;
  BuildLogoPanel(logo);
  // 62 columns of inside and two of frame make the 64 columns that each line of the panel has.
  const std::string logoTop = "\xC9" + std::string(62, '\xCD') + "\xBB";
  const std::string logoBottom = "\xC8" + std::string(62, '\xCD') + "\xBC";
  EXPECT_EQ(logo.lines[0], logoTop);
  EXPECT_EQ(logo.lines[10], logoBottom);
  EXPECT_EQ(logo.lines[1], "\xBA" + std::string(62, ' ') + "\xBA");
  EXPECT_EQ(logo.lines[9], logo.lines[1]);
  // The inside may hold capital letters as well as the block characters, since the panel carries
  // text beside its artwork.
  std::set<uint8_t> logoChars = {219, 176, ' '};
  for (char c = 'A'; c <= 'Z'; ++c) logoChars.insert(static_cast<uint8_t>(c));
  for (int line = 2; line <= 8; ++line) {
    // An assertion rather than an expectation: front(), back() and substr() below rely on the line
    // having its 64 characters.
    ASSERT_EQ(logo.lines[line].size(), 64u) << line;
    EXPECT_EQ(static_cast<uint8_t>(logo.lines[line].front()), 186) << line;
    EXPECT_EQ(static_cast<uint8_t>(logo.lines[line].back()), 186) << line;
    EXPECT_TRUE(OnlyFrom(logo.lines[line].substr(1, 62), logoChars)) << line;
  }

  ContactPanel contact;
  BuildContactPanel(contact);
  EXPECT_EQ(contact.lines[0], "\xC9" + std::string(27, '\xCD') + "\xBB");
  EXPECT_EQ(contact.lines[5], "\xC8" + std::string(27, '\xCD') + "\xBC");
  for (int line = 1; line <= 4; ++line) {
    ASSERT_EQ(contact.lines[line].size(), 29u) << line;
    EXPECT_EQ(static_cast<uint8_t>(contact.lines[line].front()), 186) << line;
    EXPECT_EQ(static_cast<uint8_t>(contact.lines[line].back()), 186) << line;
  }
  EXPECT_FALSE(IsAllBlank(contact.lines[1].substr(1, 27)));
  EXPECT_FALSE(IsAllBlank(contact.lines[2].substr(1, 27)));
  EXPECT_TRUE(IsAllBlank(contact.lines[3].substr(1, 27)));
  EXPECT_FALSE(IsAllBlank(contact.lines[4].substr(1, 27)));
}

struct CellProbe {
  int column;
  int row;
  uint8_t ch;
  uint8_t attr;
};

// Columns and rows count from 1, so 80,25 is the bottom right corner. The position is printed on
// failure, because one call checks many cells.
void ExpectCells(const std::vector<CellProbe>& probes) {
  for (const CellProbe& p : probes) {
    EXPECT_EQ(HeadlessCharAt(p.column, p.row), p.ch) << p.column << "," << p.row;
    EXPECT_EQ(HeadlessAttrAt(p.column, p.row), p.attr) << p.column << "," << p.row;
  }
}

using TitleScreenTest = HeadlessScreenTest;

// The probes sit on both sides of each edge. The logo panel fills columns 7 to 70 of rows 5 to 15;
// its shadow is solid, two columns wide (71 and 72), and starts one row down and two columns in,
// so 8,16 is still background. The contact panel, columns 25 to 53 of rows 18 to 23, has a thinner
// shadow of half blocks, in column 54 and row 24.
TEST_F(TitleScreenTest, LogoScreenPlacesPanelsAndShadows) {
  ShowLogoScreen();
  ExpectCells({
      {1, 1, 178, 0x01},   {80, 25, 178, 0x01}, {6, 5, 178, 0x01},   {71, 5, 178, 0x01},
      {7, 5, 201, 0x4F},   {70, 5, 187, 0x4F},  {7, 15, 200, 0x4F},  {70, 15, 188, 0x4F},
      {7, 10, 186, 0x4F},  {8, 6, ' ', 0x4F},   {71, 6, 219, 0x00},  {72, 16, 219, 0x00},
      {9, 16, 219, 0x00},  {8, 16, 178, 0x01},  {73, 10, 178, 0x01}, {71, 17, 178, 0x01},
      {25, 18, 201, 0x30}, {53, 18, 187, 0x30}, {25, 23, 200, 0x30}, {53, 23, 188, 0x30},
      {26, 21, ' ', 0x30}, {26, 24, 223, 0x00}, {54, 24, 223, 0x00}, {25, 24, 178, 0x01},
      {55, 24, 178, 0x01}, {54, 19, 221, 0x00}, {54, 23, 221, 0x00}, {54, 18, 178, 0x01},
  });
  LogoPanel logo;
  BuildLogoPanel(logo);
  for (int line = 0; line < 11; ++line) {
    // The panel's first column, 7, is index 6 of the row text. This compares whole lines, where
    // the probes above took only single cells.
    EXPECT_EQ(HeadlessRowText(5 + line).substr(6, 64), logo.lines[line]) << line;
  }
}

TEST_F(TitleScreenTest, AnimationEndsWithTheWholeWordAndNoSymbolLeft) {
  ShowTitleAnimation();
  for (int position = 1; position <= 6; ++position) {
    const TitlePosition& at = titlePositions[position - 1];
    const std::string letter = LetterGlyph(position);
    for (int r = 0; r < 7; ++r) {
      // The letters stand on rows 11 to 17. Row r of a glyph starts at r times its width, and the
      // table's columns count from 1, hence the -1.
      EXPECT_EQ(HeadlessRowText(11 + r).substr(at.letterColumn - 1, at.letterWidth),
                letter.substr(r * at.letterWidth, at.letterWidth))
          << "position " << position << " row " << 11 + r;
      EXPECT_EQ(HeadlessAttrAt(at.letterColumn, 11 + r), 0x1F);
    }
  }
  // Symbols are drawn with character 178 and letters are not, so one such cell anywhere means that
  // a symbol was not fully erased.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(HeadlessRowText(row).find(static_cast<char>(178)), std::string::npos) << row;
  }
  ExpectCells({{70, 18, 't', 0x1F}, {71, 18, 'm', 0x1F}, {1, 1, ' ', 0x17}, {80, 25, ' ', 0x17}});
  EXPECT_TRUE(IsAllBlank(HeadlessRowText(10)));
}

// One run of the logo screen with at most one input event. Times are virtual milliseconds from the
// start of the run, and the button counts only when isKey is false.
struct WaitCase {
  const char* name;
  bool withMouse;
  int64_t eventAt;  // -1: no event
  bool isKey;       // else a mouse button press
  int button;
  int64_t expectedEndMs;
};

TEST(TitleWaitTest, LogoScreenWaitsTenSecondsUnlessAKeyOrRightButton) {
  // The screen notices input in steps of 100 ms: a key at 1000 ends it at once, one at 1050 only
  // at 1100. Without a key or the right button it ends at 9900.
  const std::vector<WaitCase> cases = {
      {"no input", false, -1, true, 0, 9900},
      {"key at 1 s", false, 1000, true, 0, 1000},
      {"key at 1.05 s", false, 1050, true, 0, 1100},
      {"key at 9 s", false, 9000, true, 0, 9000},
      {"right button", true, 2050, false, kMouseRight, 2100},
      {"left button", true, 2050, false, kMouseLeft, 9900},
  };
  for (const WaitCase& c : cases) {
    // The expected end times are absolute, so each case needs a machine whose clock starts at zero
    // again.
    StartHeadlessScreen(c.withMouse);
    if (c.eventAt >= 0) {
      if (c.isKey) {
        HeadlessScriptKeyAt(c.eventAt, PcKey{'x', 0});
      } else {
        HeadlessScriptMouseAt(c.eventAt, MouseReport{MouseReportKind::Press, c.button, 40, 13});
      }
    }
    ShowLogoScreen();
    EXPECT_EQ(HeadlessNowMs(), c.expectedEndMs) << c.name;
    EXPECT_FALSE(KeyWaiting()) << c.name;  // the key was consumed
  }
}

TEST(TitleWaitTest, KeysDuringTheAnimationDoNotShortenItsSteps) {
  struct AnimationCase {
    const char* name;
    std::vector<int64_t> keysAt;
    int64_t expectedEndMs;
    bool keyLeftOver;
  };
  // The drawing takes 4800 ms whatever is typed, and up to 2900 ms of waiting follow. A key typed
  // during the drawing stays queued and ends that wait after its first 100 ms, at 4900. The wait
  // does not empty the queue, so some of the six keys are left over.
  const std::vector<AnimationCase> cases = {
      {"no keys", {}, 4800 + 2900, false},
      {"one key at the start", {0}, 4800 + 100, false},
      {"keys all through", {100, 700, 1900, 2500, 3300, 4700}, 4800 + 100, true},
      {"key in the last wait", {6000}, 6000, false},
  };
  for (const AnimationCase& c : cases) {
    StartHeadlessScreen();
    for (int64_t at : c.keysAt) HeadlessScriptKeyAt(at, PcKey{' ', 0});
    ShowTitleAnimation();
    EXPECT_EQ(HeadlessNowMs(), c.expectedEndMs) << c.name;
    EXPECT_EQ(KeyWaiting(), c.keyLeftOver) << c.name;
  }
}

}  // namespace
