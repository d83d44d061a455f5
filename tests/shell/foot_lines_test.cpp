// The foot lines: both texts decode from their tables to printable lines of their exact
// lengths, placed and coloured as every screen that shows them expects.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "test_support/headless_fixture.h"

namespace {

bool Printable(const std::string& text) {
  for (char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

using FootLinesTest = HeadlessScreenTest;

TEST_F(FootLinesTest, TheNoticeIsThirtyNineCharactersCentredInEighty) {
  const std::string text = BuildFooterText();
  ASSERT_EQ(text.size(), 80u);
  EXPECT_EQ(text.substr(0, 20), std::string(20, ' '));
  EXPECT_EQ(text.substr(59), std::string(21, ' '));
  const std::string notice = text.substr(20, 39);
  EXPECT_TRUE(Printable(notice)) << notice;
  EXPECT_NE(notice.front(), ' ');
  EXPECT_NE(notice.back(), ' ');
  EXPECT_NE(notice.find("Brindlewood"), std::string::npos) << notice;
}

TEST_F(FootLinesTest, TheContactLineIsSeventySevenCharactersOnRowTwentyFive) {
  footerText = BuildFooterText();
  FillArea(1, 1, 80, 25, Yellow, Blue, 'x');
  DrawFootLines();
  EXPECT_EQ(HeadlessRowText(24), footerText);
  const std::string row = HeadlessRowText(25);
  EXPECT_EQ(row[0], ' ');
  EXPECT_EQ(row.substr(78), "  ");
  const std::string contact = row.substr(1, 77);
  EXPECT_TRUE(Printable(contact)) << contact;
  EXPECT_NE(contact.front(), ' ');
  EXPECT_NE(contact.back(), ' ');
  EXPECT_NE(contact.find("GLYPHO"), std::string::npos) << contact;
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(HeadlessAttrAt(column, 24), 0x07) << column;
    EXPECT_EQ(HeadlessAttrAt(column, 25), 0x07) << column;
  }
  EXPECT_EQ(HeadlessCharAt(1, 23), 'x');  // nothing above the foot lines
}

}  // namespace
