// The quotation screen and the description step, driven by keys: what they store, the moves
// between the rows, the refusals with their warning box, and the key that closes the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "screen/screen.h"
#include "test_support/widget_script.h"

namespace {

// Drives the quotation screen and the description step without a keyboard. Each test first queues
// its whole key sequence, then calls the entry function, which takes the keys in order until one
// ends it. Where a screen has to be looked at while it still waits, the queue is left short and
// RunsOutOfScript catches the call at that point, so Row and HeadlessAttrAt read what was drawn so
// far.
void Type(const std::string& text) {
  for (char c : text) ScriptCodeAsMouseAction(static_cast<uint8_t>(c));
}

// Screen rows and columns count from 1 but the returned string counts from 0, so substr(18, 50)
// covers columns 19 to 68.
std::string Row(int row) {
  return HeadlessRowText(row);
}

class QuotationEntryTest : public WidgetTest {};

TEST_F(QuotationEntryTest, LowerCaseIsStoredAndLaidOutInUpperCase) {
  Type("the quick brown fox jumps over the lazy dog");
  ScriptCodeAsMouseAction(KeyF10);
  SourceRecord record;
  // Starts at 0 so that the later check for KeyF10 holds only if the call stored the closing key.
  uint8_t key = 0;
  EnterQuotation(record, key);
  EXPECT_EQ(key, KeyF10);
  EXPECT_EQ(record.quoteRow1, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG");
  EXPECT_EQ(record.quoteRow2, "");
  EXPECT_EQ(record.rows, 2);
  // The widest line sets the columns: the 43 characters break into 19 and 23 with the space
  // between them dropped.
  EXPECT_EQ(record.columns, 23);
  EXPECT_EQ(record.lines[0], "THE QUICK BROWN FOX");
  EXPECT_EQ(record.lines[1], "JUMPS OVER THE LAZY DOG");
}

TEST_F(QuotationEntryTest, TheScreenAndItsHelpRows) {
  SourceRecord record;
  record.quoteRow1 = "STORED ROW";
  uint8_t key = 0;
  // With no key queued, the call stops at its first wait, with the screen fully drawn.
  EXPECT_TRUE(RunsOutOfScript([&] { EnterQuotation(record, key); }));
  EXPECT_NE(Row(1).find(" ENTER THE QUOTATION "), std::string::npos);
  EXPECT_EQ(Row(6).substr(16, 53), "Enter the Quotation to be converted to a Glyphogram, ");
  EXPECT_EQ(Row(7).substr(16, 28), " then press F10 to continue.");
  EXPECT_EQ(Row(10).substr(5, 12), "Quotation : ");
  EXPECT_EQ(Row(10).substr(18, 50), PadToWidth("STORED ROW", 50, ' '));
  EXPECT_EQ(HeadlessAttrAt(19, 10), 0x30);
  EXPECT_EQ(HeadlessAttrAt(68, 12), 0x30);
  EXPECT_EQ(Row(24),
            CentreInWidth("F10 to save and continue          Esc to exit without saving", 80, ' '));
  EXPECT_EQ(Row(25), CentreInWidth("Acceptable Characters are  A thru Z  '  .  ?  -", 80, ' '));
  EXPECT_EQ(HeadlessAttrAt(1, 25), 0x30);
}

TEST_F(QuotationEntryTest, F10InTheFirstRowAcceptsBothRowsAsTheyStand) {
  SourceRecord record;
  // The cursor never enters this row, yet its lower case must still come out converted and joined
  // to the first row with one space.
  record.quoteRow2 = "world";
  Type("hello");
  ScriptCodeAsMouseAction(KeyF10);
  uint8_t key = 0;
  EnterQuotation(record, key);
  EXPECT_EQ(key, KeyF10);
  EXPECT_EQ(record.lines[0], "HELLO WORLD");
  EXPECT_EQ(record.quoteRow2, "WORLD");
}

TEST_F(QuotationEntryTest, EnterAndUpMoveBetweenTheRows) {
  SourceRecord record;
  Type("ab");
  ScriptCodeAsMouseAction(KeyEnter);
  Type("cd");
  ScriptCodeAsMouseAction(KeyUp);
  Type("x!");  // the quotation rows take no "!"
  ScriptCodeAsMouseAction(KeyF10);
  uint8_t key = 0;
  EnterQuotation(record, key);
  // Up returns to the start of the first row and typing replaces, so X takes the place of A; an
  // accepted "!" would have replaced the B.
  EXPECT_EQ(record.quoteRow1, "XB");
  EXPECT_EQ(record.quoteRow2, "CD");
}

TEST_F(QuotationEntryTest, EscLeavesTheRecordAsItWas) {
  SourceRecord record;
  record.quoteRow1 = "KEEP";
  Type("zz");
  // Leaving the row first shows that moving between rows does not store the typed text either.
  ScriptCodeAsMouseAction(KeyDown);
  ScriptCodeAsMouseAction(KeyEsc);
  uint8_t key = 0;
  EnterQuotation(record, key);
  EXPECT_EQ(key, KeyEsc);
  EXPECT_EQ(record.quoteRow1, "KEEP");
  // Still 0, so no layout was made from the abandoned text.
  EXPECT_EQ(record.rows, 0);
}

// The refused rows stay for the next attempt, the warning shows until a key, and that key is
// consumed: it does not land in the field edited next.
TEST_F(QuotationEntryTest, ALineTooLongIsRefusedWithWarningOne) {
  SourceRecord record;
  uint8_t key = 0;

  // Stop at the warning to look at it.
  Type(std::string(36, 'W'));
  // A word of 36 letters has no space to break at and exceeds the 34 characters of a display line.
  ScriptCodeAsMouseAction(KeyF10);
  EXPECT_TRUE(RunsOutOfScript([&] { EnterQuotation(record, key); }));
  EXPECT_EQ(
      Row(21).substr(2, 76),
      CentreInWidth("The Glyphogram will not line up correctly. Try again or press Esc", 76, ' '));
  EXPECT_EQ(Row(22).substr(2, 76), CentreInWidth("Press any key to continue.", 76, ' '));
  EXPECT_EQ(HeadlessAttrAt(3, 21), 0x4E);

  // The whole attempt, then a corrected one.
  StartHeadlessScreen();
  // A new record keeps whatever the interrupted call left in the old one out of the second
  // attempt.
  record = SourceRecord{};
  Type(std::string(36, 'W'));
  ScriptCodeAsMouseAction(KeyF10);
  ScriptCodeAsMouseAction('A');  // closes the warning
  // Eighteen steps from column 1 reach the 19th W, which the space replaces: 18 + 1 + 17 is still
  // 36 characters, now breakable into two lines.
  for (int i = 0; i < 18; ++i) ScriptCodeAsMouseAction(KeyRight);
  Type(" ");
  ScriptCodeAsMouseAction(KeyF10);
  EnterQuotation(record, key);
  EXPECT_EQ(key, KeyF10);
  EXPECT_EQ(record.quoteRow1, std::string(18, 'W') + " " + std::string(17, 'W'));
  EXPECT_EQ(record.rows, 2);
  EXPECT_EQ(HeadlessAttrAt(3, 21), 0x11);  // the box is hidden again
  EXPECT_EQ(HeadlessAttrAt(78, 22), 0x11);
}

TEST_F(QuotationEntryTest, AnEmptyQuotationIsRefusedWithWarningTwo) {
  SourceRecord record;
  ScriptCodeAsMouseAction(KeyF10);
  uint8_t key = 0;
  EXPECT_TRUE(RunsOutOfScript([&] { EnterQuotation(record, key); }));
  EXPECT_NE(Row(21).find("This line is used in the final Glyphogram and cannot be left blank."),
            std::string::npos);

  StartHeadlessScreen();
  // The first call used up its only key, so the full sequence is queued again from the start.
  record = SourceRecord{};
  ScriptCodeAsMouseAction(KeyF10);
  ScriptCodeAsMouseAction(KeyEnter);  // closes the warning
  Type("hi");
  ScriptCodeAsMouseAction(KeyF10);
  EnterQuotation(record, key);
  EXPECT_EQ(key, KeyF10);
  EXPECT_EQ(record.lines[0], "HI");
  EXPECT_EQ(record.columns, 2);
}

TEST_F(QuotationEntryTest, ABlankDescriptionIsRefusedAndTheCaseIsKept) {
  SourceRecord record;
  ScriptCodeAsMouseAction(KeyF10);
  ScriptCodeAsMouseAction('x');  // closes the warning
  // Unlike the quotation rows, this field takes "!" and keeps lower case; a leaked 'x' from the
  // warning would show up in the stored text.
  Type("Proverb!");
  ScriptCodeAsMouseAction(KeyF10);
  uint8_t key = 0;
  EnterDescription(record, key);
  EXPECT_EQ(key, KeyF10);
  EXPECT_EQ(record.description, "Proverb!");
  // The step leaves its screen standing after F10, so the rows can be read once the call has
  // returned.
  EXPECT_EQ(Row(17).substr(3, 14), "Description : ");
  EXPECT_EQ(Row(14).substr(16, 52), "Enter the name of the Quotation author or a clue to ");
}

TEST_F(QuotationEntryTest, EscInTheDescriptionKeepsTheStoredOne) {
  SourceRecord record;
  record.description = "Old";
  // As long as the stored text, so it replaces all of it in the field, while the record changes
  // only on acceptance.
  Type("New");
  ScriptCodeAsMouseAction(KeyEsc);
  uint8_t key = 0;
  EnterDescription(record, key);
  EXPECT_EQ(key, KeyEsc);
  EXPECT_EQ(record.description, "Old");
}

}  // namespace
