// The string operations, including their cut and empty cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen.h"

namespace {

// Tables of inputs and expected results drive the string helpers, so a new edge case is usually
// one more row. The padding and centring tests share one row type, and the stripping and
// collapsing tests share another. Results are compared as whole strings, and most failures print
// the input text.
struct WidthCase {
  std::string text;
  int width;
  char ch;
  std::string expected;
};

// Text longer than the width is cut on the right, and zero or negative widths give an empty
// string. The last row pins the upper limit: a request for 300 yields 255 characters.
TEST(StringOps, PadToWidth) {
  const std::vector<WidthCase> cases = {
      {"", 3, '*', "***"},
      {"ABCD", 2, ' ', "AB"},
      {"AB", 5, '.', "AB..."},
      {"ABC", 3, ' ', "ABC"},
      {"ABC", 0, ' ', ""},
      {"ABC", -4, ' ', ""},
      {"", 300, 'x', std::string(255, 'x')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PadToWidth(c.text, c.width, c.ch), c.expected) << c.text << " / " << c.width;
}

// An odd spare cell goes to the right: "XY" in 7 leaves 5 spare, 2 before and 3 after.
TEST(StringOps, CentreInWidth) {
  const std::vector<WidthCase> cases = {
      {"AB", 5, '-', "-AB--"}, {"ABC", 2, '-', "AB"}, {"ABC", 3, '-', "ABC"},
      {"", 4, '=', "===="},    {"X", 2, ' ', "X "},   {"XY", 7, ' ', "  XY   "},
      {"ABC", 0, ' ', ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CentreInWidth(c.text, c.width, c.ch), c.expected) << c.text << " / " << c.width;
}

struct CharCase {
  std::string text;
  char ch;
  std::string expected;
};

TEST(StringOps, StripTrailing) {
  const std::vector<CharCase> cases = {
      {"     ", ' ', ""},   {"", ' ', ""},       {"AB  ", ' ', "AB"},   {"  AB", ' ', "  AB"},
      {"A B ", ' ', "A B"}, {"AB**", '*', "AB"}, {"AB  ", '*', "AB  "},
  };
  for (const auto& c : cases) EXPECT_EQ(StripTrailing(c.text, c.ch), c.expected) << c.text;
}

// Only runs of the given character shrink, so "AA  BB" with 'A' keeps both its spaces and its
// double B.
TEST(StringOps, CollapseRepeats) {
  const std::vector<CharCase> cases = {
      {"TWO   WORDS", ' ', "TWO WORDS"}, {"   LEAD AND TRAIL  ", ' ', " LEAD AND TRAIL "},
      {"A B C", ' ', "A B C"},           {"A--B---C", '-', "A-B-C"},
      {"AA  BB", 'A', "A  BB"},          {"", ' ', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CollapseRepeats(c.text, c.ch), c.expected) << c.text;
}

TEST(StringOps, RepeatCharAndIsAllBlank) {
  EXPECT_EQ(RepeatChar('#', 4), "####");
  EXPECT_EQ(RepeatChar('#', 0), "");
  EXPECT_EQ(RepeatChar('#', -1), "");

  // Only the space counts as blank, and an empty string passes. The NUL row is built with a length
  // because a plain literal would arrive as an empty string.
  const std::vector<std::pair<std::string, bool>> blanks = {
      {"", true}, {"   ", true}, {" a ", false}, {"\t", false}, {std::string(1, '\0'), false}};
  for (const auto& [text, expected] : blanks) EXPECT_EQ(IsAllBlank(text), expected) << text;
}

TEST(StringOps, UpcaseInPlaceTouchesOnlyAsciiLetters) {
  std::string text = "az AZ 09 'x-y.?";
  text += static_cast<char>(0x82);  // code page 437 e-acute stays as it is
  UpcaseInPlace(text);
  std::string expected = "AZ AZ 09 'X-Y.?";
  expected += static_cast<char>(0x82);
  EXPECT_EQ(text, expected);
}

}  // namespace
