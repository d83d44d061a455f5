// Enciphering: the symbol alphabet's conditions, the substitution and key list it draws, and the
// screen positions of the board cells and key entries.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/base/cp437_unicode.h"
#include "platform/headless/headless.h"

namespace {

// A record as the layout leaves it: plain lines, rows and columns.
SourceRecord LaidOut(const std::vector<std::string>& lines) {
  SourceRecord record;
  size_t width = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    record.lines[i] = lines[i];
    width = std::max(width, lines[i].size());
  }
  record.rows = static_cast<int16_t>(lines.size());
  record.columns = static_cast<int16_t>(width);
  return record;
}

SourceRecord Enciphered(const std::vector<std::string>& lines) {
  SourceRecord record = LaidOut(lines);
  EncipherQuotation(record);
  PlaceCells(record);
  PlaceKeys(record);
  return record;
}

// The substitution as the key list records it: plain character to symbol.
std::map<uint8_t, uint8_t> Substitution(const SourceRecord& record) {
  std::map<uint8_t, uint8_t> map;
  for (int k = 0; k < record.keyCount; ++k) map[record.keys[k].solution] = record.keys[k].symbol;
  return map;
}

const std::vector<std::string> kPangram = {"THE QUICK BROWN FOX JUMPS", "OVER THE LAZY DOG. WHY?",
                                           "IT'S A WELL-KNOWN PANGRAM", "FOR ALL TYPISTS"};

class EncipherTest : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
};

TEST(SymbolAlphabet, ThirtyDistinctSymbolsThatNoQuotationHolds) {
  std::set<uint8_t> seen;
  for (uint8_t s : symbolAlphabet) {
    EXPECT_TRUE(seen.insert(s).second) << "repeated " << int(s);
    EXPECT_NE(s, ' ');
    EXPECT_NE(s, kBlankCell);
    EXPECT_NE(s, 0);
    EXPECT_FALSE(IsAcceptedCharacter(s)) << int(s);
    EXPECT_FALSE((s >= 'a' && s <= 'z') || (s >= '0' && s <= '9') || s == '!') << int(s);
  }
  EXPECT_EQ(seen.size(), 30u);
}

// Each symbol must take exactly one cell in a terminal: a narrow glyph, and none of the code page
// glyphs that terminals may show as a (double-width) emoji.
TEST(SymbolAlphabet, EverySymbolIsOneNarrowCell) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const std::set<char32_t> emojiCapable = {0x263A, 0x2665, 0x2666, 0x2663, 0x2660, 0x2642,
                                           0x2640, 0x263C, 0x2195, 0x203C, 0x2194, 0x25AC};
  for (uint8_t s : symbolAlphabet) {
    const char32_t cp = Cp437ToUnicode(s);
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1) << int(s);
    EXPECT_EQ(emojiCapable.count(cp), 0u) << int(s);
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST_F(EncipherTest, LookHasThreeKeysAndBothOsShowOneSymbol) {
  const SourceRecord r = Enciphered({"LOOK"});
  ASSERT_EQ(r.keyCount, 3);
  std::set<uint8_t> solutions;
  for (int k = 0; k < 3; ++k) solutions.insert(r.keys[k].solution);
  EXPECT_EQ(solutions, (std::set<uint8_t>{'L', 'O', 'K'}));
  EXPECT_EQ(r.cells[1][0].symbol, r.cells[2][0].symbol);
  EXPECT_NE(r.cells[0][0].symbol, r.cells[1][0].symbol);
  EXPECT_EQ(Substitution(r).at('O'), r.cells[1][0].symbol);
  EXPECT_EQ(r.lines[0].size(), 4u);
}

TEST_F(EncipherTest, AllThirtyCharactersGiveThirtyKeysOnThreeRows) {
  const SourceRecord r = Enciphered(kPangram);
  ASSERT_EQ(r.keyCount, 30);
  std::set<uint8_t> symbols;
  std::set<uint8_t> solutions;
  const std::set<uint8_t> alphabet(std::begin(symbolAlphabet), std::end(symbolAlphabet));
  for (int k = 1; k <= 30; ++k) {
    const KeyEntry& key = r.keys[k - 1];
    symbols.insert(key.symbol);
    solutions.insert(key.solution);
    EXPECT_EQ(alphabet.count(key.symbol), 1u) << k;
    EXPECT_EQ(key.entered, ' ') << k;
    EXPECT_EQ(key.highlight, 0) << k;
    EXPECT_EQ(key.x, 7 + 7 * ((k - 1) % 10)) << k;
    EXPECT_EQ(key.y, 18 + 2 * ((k - 1) / 10)) << k;
  }
  EXPECT_EQ(symbols.size(), 30u);
  EXPECT_EQ(solutions, std::set<uint8_t>(kAcceptedCharacters.begin(), kAcceptedCharacters.end()));
}

// Every non-blank cell holds the symbol of its plain character, every key's symbol stands on
// the board, blank cells show the full block, and short lines are padded with blank cells.
TEST_F(EncipherTest, BoardAndKeysAgree) {
  const SourceRecord r = Enciphered(kPangram);
  const std::map<uint8_t, uint8_t> substitution = Substitution(r);
  std::set<uint8_t> onBoard;
  ASSERT_EQ(r.columns, 25);
  for (int i = 0; i < r.rows; ++i) {
    ASSERT_EQ(r.lines[i].size(), 25u) << i;
    for (int j = 0; j < r.columns; ++j) {
      const BoardCell& cell = r.cells[j][i];
      const char plain = j < static_cast<int>(kPangram[i].size()) ? kPangram[i][j] : ' ';
      if (plain == ' ') {
        EXPECT_EQ(cell.symbol, ' ');
        EXPECT_EQ(cell.shown, kBlankCell);
      } else {
        EXPECT_EQ(cell.symbol, substitution.at(static_cast<uint8_t>(plain))) << plain;
        EXPECT_EQ(cell.shown, cell.symbol);
        onBoard.insert(cell.symbol);
      }
      EXPECT_EQ(static_cast<uint8_t>(r.lines[i][j]), cell.symbol);
    }
  }
  EXPECT_EQ(onBoard.size(), 30u);
  EXPECT_EQ(substitution.at('?'), r.cells[22][1].symbol);  // the question mark ending row 2
}

TEST_F(EncipherTest, EachEncipheringDrawsANewSubstitutionAndKeyOrder) {
  // The clock does not move between the two: the time of day and the microseconds are equal.
  SourceRecord first = Enciphered(kPangram);
  SourceRecord second = Enciphered(kPangram);
  EXPECT_NE(Substitution(first), Substitution(second));
  std::string firstOrder;
  std::string secondOrder;
  for (int k = 0; k < 30; ++k) {
    firstOrder += static_cast<char>(first.keys[k].solution);
    secondOrder += static_cast<char>(second.keys[k].solution);
  }
  EXPECT_NE(firstOrder, secondOrder);
  EXPECT_EQ(first.columns, second.columns);
  EXPECT_EQ(first.rows, second.rows);
  for (int j = 0; j < first.columns; ++j) {
    EXPECT_EQ(first.cells[j][3].x, second.cells[j][3].x);
    EXPECT_EQ(first.cells[j][3].y, second.cells[j][3].y);
  }
}

TEST_F(EncipherTest, CellPositionsCentreTheBoard) {
  struct Case {
    int columns;
    int rows;
    int firstX;
    int lastX;
  };
  for (const Case& c : std::vector<Case>{{34, 4, 7, 73}, {23, 2, 18, 62}, {1, 1, 40, 40}}) {
    std::vector<std::string> lines(static_cast<size_t>(c.rows), std::string(c.columns, 'A'));
    const SourceRecord r = Enciphered(lines);
    EXPECT_EQ(r.cells[0][0].x, c.firstX) << c.columns;
    EXPECT_EQ(r.cells[c.columns - 1][c.rows - 1].x, c.lastX) << c.columns;
    for (int i = 0; i < c.rows; ++i) EXPECT_EQ(r.cells[0][i].y, 5 + 2 * i) << c.columns;
  }
}

TEST_F(EncipherTest, KeyPositions) {
  struct Case {
    int keyCount;
    std::vector<int> wantX;
  };
  const std::vector<Case> cases = {
      {1, {38}},
      {4, {28, 35, 42, 49}},
      {10, {7, 14, 21, 28, 35, 42, 49, 56, 63, 70}},
      {11, {7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 7}},
  };
  for (const Case& c : cases) {
    SourceRecord r;
    r.keyCount = static_cast<int16_t>(c.keyCount);
    PlaceKeys(r);
    for (int k = 0; k < c.keyCount; ++k) {
      EXPECT_EQ(r.keys[k].x, c.wantX[static_cast<size_t>(k)]) << c.keyCount << " key " << k + 1;
      EXPECT_EQ(r.keys[k].y, k < 10 ? 18 : 20) << c.keyCount;
    }
  }
}

}  // namespace
