// The layout of the two typed rows into display lines: where the lines are cut, the width, the
// joining of the rows, and the quotations that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"

namespace {

// One layout case: the two rows as typed, and either the lines and width they must give or the
// warning code that refuses them. An accepted case has code 0 and a refused one has no lines.
struct LayoutCase {
  const char* name;
  std::string row1;
  std::string row2;
  std::vector<std::string> wantLines;  // empty when refused
  // The length of the longest wanted line, so lines of 19 and 23 characters give 23. It stays 0 in
  // a refused case, where it is not compared.
  int wantColumns;
  int16_t wantCode;  // 0 when laid out
};

TEST(LayOutQuotation, Cases) {
  // A single word has no space to cut at, so these 36 letters cannot be brought down to the 34
  // that a display line may hold.
  const std::string word36(36, 'W');
  // The lengths in the names count the joined text, including the space put between the rows: 49 +
  // 1 + 24 = 74 gives three lines, and one letter more gives four. The cases with 34 and 35 O's
  // both total 49, so they differ only in their longest line.
  const std::vector<LayoutCase> cases = {
      {"the quick brown fox: L 43, M 25, two lines",
       "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
       "",
       {"THE QUICK BROWN FOX", "JUMPS OVER THE LAZY DOG"},
       23,
       0},
      {"33 characters stay on one line",
       "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJK",
       "",
       {"ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJK"},
       33,
       0},
      {"34 characters are cut into two lines",
       "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJKL",
       "",
       {"ABCDEFGHIJ", "ABCDEFGHIJ ABCDEFGHIJKL"},
       23,
       0},
      {"three lines from 50 to 74 characters",
       "A JOURNEY OF A THOUSAND MILES BEGINS",
       "WITH A SINGLE STEP.",
       {"A JOURNEY OF A", "THOUSAND MILES BEGINS", "WITH A SINGLE STEP."},
       21,
       0},
      {"four lines from 75 characters, one limit for every cut",
       "TO BE OR NOT TO BE THAT IS THE QUESTION WHETHER",
       "'TIS NOBLER IN THE MIND TO SUFFER THE SLINGS AND",
       {"TO BE OR NOT TO BE THAT IS", "THE QUESTION WHETHER 'TIS", "NOBLER IN THE MIND TO",
        "SUFFER THE SLINGS AND"},
       26,
       0},
      {"a display line of exactly 34 characters is taken",
       "ABCDEFGHIJKLMN",
       std::string(34, 'O'),
       {"ABCDEFGHIJKLMN", std::string(34, 'O')},
       34,
       0},
      {"a display line of 35 characters is refused with warning 1",
       "ABCDEFGHIJKLM",
       std::string(35, 'O'),
       {},
       0,
       1},
      {"49 characters are still two lines",
       "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ",
       "",
       {"AAAA BBBB CCCC DDDD EEEE", "FFFF GGGG HHHH IIII JJJJ"},
       24,
       0},
      {"50 characters are three lines",
       "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJJ",
       "",
       {"AAAA BBBB CCCC DDDD", "EEEE FFFF GGGG HHHH", "IIII JJJJJ"},
       19,
       0},
      {"74 characters are still three lines",
       "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ",
       "KKKK LLLL MMMM NNNN OOOO",
       {"AAAA BBBB CCCC DDDD EEEE", "FFFF GGGG HHHH IIII JJJJ", "KKKK LLLL MMMM NNNN OOOO"},
       24,
       0},
      {"75 characters are four lines",
       "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ",
       "KKKK LLLL MMMM NNNN OOOOO",
       {"AAAA BBBB CCCC DDDD", "EEEE FFFF GGGG HHHH", "IIII JJJJ KKKK LLLL", "MMMM NNNN OOOOO"},
       19,
       0},
      {"a first row ending mid-word is joined with a space",
       "THE QUICK BRO",
       "WN FOX",
       {"THE QUICK BRO WN FOX"},
       20,
       0},
      {"runs of spaces become one and a blank second row is dropped",
       "HELLO    THERE   WORLD   ",
       "      ",
       {"HELLO THERE WORLD"},
       17,
       0},
      {"a blank first row is dropped", "     ", "HELLO", {"HELLO"}, 5, 0},
      {"a leading space stays as one", "   HI", "", {" HI"}, 3, 0},
      {"the case is kept here", "Look", "", {"Look"}, 4, 0},
      {"a word of 36 letters is refused with warning 1", word36, "", {}, 0, 1},
      {"nothing typed is refused with warning 2", "    ", "", {}, 0, 2},
  };
  for (const LayoutCase& c : cases) {
    SourceRecord record;
    record.quoteRow1 = c.row1;
    record.quoteRow2 = c.row2;
    // Old values go in first, so that a refusal can be seen to leave them alone and a layout to
    // replace them. No accepted case wants 9 columns, so a width that was not set would show.
    for (std::string& line : record.lines) line = "old";
    record.rows = 3;
    record.columns = 9;
    bool refused = false;
    int16_t code = 0;
    LayOutQuotation(record, refused, code);
    // The flag and the code must agree: refused exactly when the code is not 0.
    EXPECT_EQ(refused, c.wantCode != 0) << c.name;
    EXPECT_EQ(code, c.wantCode) << c.name;
    if (c.wantCode != 0) {
      EXPECT_EQ(record.rows, 3) << c.name;
      EXPECT_EQ(record.columns, 9) << c.name;
      EXPECT_EQ(record.lines[0], "old") << c.name;
      continue;
    }
    // Must stop the test on a mismatch, because the loop below uses the row count to index the
    // wanted lines.
    ASSERT_EQ(record.rows, static_cast<int16_t>(c.wantLines.size())) << c.name;
    EXPECT_EQ(record.columns, c.wantColumns) << c.name;
    // Runs over the whole board, not just the rows in use: after a one-line layout such as
    // "HELLO", the lines below it must be empty and no longer "old".
    for (int i = 0; i < kBoardRows; ++i) {
      const std::string want = i < record.rows ? c.wantLines[static_cast<size_t>(i)] : "";
      EXPECT_EQ(record.lines[i], want) << c.name << " line " << i + 1;
    }
  }
}

// The layout also writes to its input: the typed rows in the record are trimmed in place, which
// the table above does not compare.
TEST(LayOutQuotation, StoresTheRowsWithoutTrailingSpaces) {
  SourceRecord record;
  record.quoteRow1 = "HELLO   ";
  record.quoteRow2 = "   ";
  bool refused = false;
  int16_t code = 0;
  LayOutQuotation(record, refused, code);
  EXPECT_EQ(record.quoteRow1, "HELLO");
  // A row of nothing but spaces is trimmed down to an empty string.
  EXPECT_EQ(record.quoteRow2, "");
}

}  // namespace
