// The line input field: key sequences and the text, cursor and ending key they leave, the
// immediate return on F10, the insert cursor, and what the field ignores.
#include "screen/edit_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video.h"
#include "test_support/widget_script.h"

namespace {

// Feeds scripted keys to EditField and checks the edited string, the cursor column, lastKey and
// the screen. Most behaviour is in one table of FieldCase entries, each run on a new screen with
// its keys scripted before the call, since the field reads them until one ends it. The later tests
// take what the table cannot show: colours, entry with F10 already set, the cursor shape in the
// middle of an edit, and mouse codes.
constexpr int kColumn = 10;
constexpr int kRow = 5;

// One run of the field. lastKey goes in as a space, so a space in wantLastKey means that the field
// left it alone.
struct FieldCase {
  const char* name;
  std::string text;            // on entry (its length is the width)
  std::vector<uint8_t> codes;  // the keys, the last one ending the field
  std::string wantText;
  int wantP;  // cursor position in the field after the call (1-based)
  uint8_t wantLastKey;
  // Last and with a default, so that only the case about quotation rows has to give it.
  FieldCharacters characters = FieldCharacters::Full;
};

std::vector<uint8_t> Typed(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Takes the first list by value, so it can append to its own copy and hand that back.
std::vector<uint8_t> Then(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(WidgetTest, EditFieldKeySequences) {
  // The width never changes: inserting pushes the last character out, and deleting fills up with a
  // space on the right. Typing "abcdefg" in five cells fills four, then e, f and g replace each
  // other in the fifth, giving "abcdg" with p = 5. In "AB DE" three Rights put the cursor on D;
  // Backspace steps back to the space at p = 3 and deletes nothing, whereas after a letter it
  // deletes that letter. Esc empties the string, but the cursor stays where typing had left it.
  const std::vector<FieldCase> cases = {
      {"typing overwrites and moves right", "     ", Then(Typed("abc"), {KeyEnter}), "abc  ", 4,
       ' '},
      {"typing in the last cell replaces it again and again", "     ",
       Then(Typed("abcdefg"), {KeyEnter}), "abcdg", 5, ' '},
      {"insert at p = 1 in a full field drops the last character",
       "ABCDE",
       {KeyIns, 'x', KeyEnter},
       "xABCD",
       2,
       ' '},
      {"insert in the middle", "ABCDE", {KeyRight, KeyIns, 'x', 'y', KeyEnter}, "AxyBC", 4, ' '},
      {"Backspace at p = 1 deletes under the cursor",
       "ABCDE",
       {KeyBackspace, KeyEnter},
       "BCDE ",
       1,
       ' '},
      {"Ctrl+Backspace acts as Backspace",
       "ABCDE",
       {KeyRight, KeyCtrlBackspace, KeyEnter},
       "BCDE ",
       1,
       ' '},
      {"Backspace after a space moves onto it and keeps it",
       "AB DE",
       {KeyRight, KeyRight, KeyRight, KeyBackspace, KeyEnter},
       "AB DE",
       3,
       ' '},
      {"Del on a space keeps the last character",
       "AB DE",
       {KeyRight, KeyRight, KeyDel, KeyEnter},
       "AB DE",
       3,
       ' '},
      {"Del on a letter closes the gap", "ABCDE", {KeyRight, KeyDel, KeyEnter}, "ACDE ", 2, ' '},
      {"End on a field of spaces goes to the first cell",
       "     ",
       {KeyRight, KeyRight, KeyEnd, KeyEnter},
       "     ",
       1,
       ' '},
      {"End on a full field stays on the last cell", "ABCDE", {KeyEnd, KeyEnter}, "ABCDE", 5, ' '},
      {"End goes to the first space after the text", "AB D ", {KeyEnd, KeyEnter}, "AB D ", 5, ' '},
      {"Home goes to the first cell", "ABCDE", {KeyEnd, KeyHome, KeyEnter}, "ABCDE", 1, ' '},
      {"Left stops at the first cell, Right at the last",
       "ABC",
       {KeyLeft, KeyRight, KeyRight, KeyRight, KeyRight, 'z', KeyEnter},
       "ABz",
       3,
       ' '},
      {"Esc gives the empty string", "ABCDE", {'x', KeyEsc}, "", 2, KeyEsc},
      {"F10 keeps the text and sets lastKey", "ABCDE", {'x', KeyF10}, "xBCDE", 2, KeyF10},
      {"Up leaves lastKey as it was", "ABCDE", {KeyUp}, "ABCDE", 1, ' '},
      {"PgUp, Down and PgDn end the field too", "ABCDE", {KeyPgDn}, "ABCDE", 1, ' '},
      {"digits, comma, colon and semicolon are ignored", "     ", Then(Typed("1,:;9a"), {KeyEnter}),
       "a    ", 2, ' '},
      {"other keys are ignored",
       "     ",
       {KeyF1, KeyTab, KeyShiftTab, 200 + 15, 1, 123, 'q', KeyEnter},
       "q    ",
       2,
       ' '},
      {"marks and letters keep their case", "      ", Then(Typed("a'-.?!"), {KeyEnter}), "a'-.?!",
       6, ' '},
      {"the quotation rows take no exclamation mark", "     ", Then(Typed("a!b"), {KeyEnter}),
       "ab   ", 3, ' ', FieldCharacters::Quotation},
  };
  for (const FieldCase& c : cases) {
    StartHeadlessScreen();
    ScriptCodesAsMouseActions(c.codes);
    // The field edits the string in place, so each case works on a copy.
    std::string text = c.text;
    uint8_t lastKey = ' ';
    SetColors(Black, Cyan);
    EditField(text, kColumn, kRow, lastKey, c.characters);
    EXPECT_EQ(text, c.wantText) << c.name;
    // Position 1 is kColumn itself, so p = 4 is column 13.
    EXPECT_EQ(CursorColumn(), kColumn + c.wantP - 1) << c.name;
    EXPECT_EQ(lastKey, c.wantLastKey) << c.name;
    // The underline has to be back on return even in the cases that press Ins and never switch it
    // off.
    EXPECT_EQ(videoCursorShape, CursorShape::Underline) << c.name;
    // Nothing left over means that the field ended on the last scripted key and not on an earlier
    // one.
    EXPECT_EQ(HeadlessPendingEvents(), 0) << c.name;
  }
}

TEST_F(WidgetTest, EditFieldDrawsTheTextInTheTextColours) {
  // H and i overwrite A and B. After Ins the X goes in at the third cell, C and D move right and E
  // drops out: "HiXCD".
  ScriptCodesAsMouseActions({'H', 'i', KeyIns, 'X', KeyEnter});
  std::string text = "ABCDE";
  uint8_t lastKey = ' ';
  SetColors(Black, Cyan);
  EditField(text, kColumn, kRow, lastKey);
  EXPECT_EQ(text, "HiXCD");
  EXPECT_EQ(HeadlessRowText(kRow).substr(kColumn - 1, 5), "HiXCD");
  for (int column = kColumn; column < kColumn + 5; ++column) {
    // Black on Cyan is 0x30, and cells that were never typed in must have it too.
    EXPECT_EQ(HeadlessAttrAt(column, kRow), 0x30) << column;
  }
}

TEST_F(WidgetTest, EditFieldEnteredWithF10ReturnsAtOnce) {
  ScriptCodesAsMouseActions({'x', KeyEnter});
  // Dashes stand where the field would draw, so any drawing would replace them.
  PutText(kColumn, kRow, LightGrey, Black, "-----");
  std::string text = "ABCDE";
  uint8_t lastKey = KeyF10;
  // A block differs from the underline that a normal call leaves behind, so it shows whether the
  // cursor was touched.
  SetCursorShape(CursorShape::Block);
  EditField(text, kColumn, kRow, lastKey);
  EXPECT_EQ(text, "ABCDE");
  EXPECT_EQ(lastKey, KeyF10);
  EXPECT_EQ(HeadlessRowText(kRow).substr(kColumn - 1, 5), "-----");
  EXPECT_EQ(HeadlessPendingEvents(), 2);  // no key was read
  EXPECT_EQ(videoCursorShape, CursorShape::Block);
}

TEST_F(WidgetTest, InsertModeShowsTheFullBlockCursor) {
  // The script stops right after Ins, which catches the field while it is still waiting in insert
  // mode.
  ScriptCodesAsMouseActions({KeyIns});
  std::string text = "ABCDE";
  uint8_t lastKey = ' ';
  EXPECT_TRUE(RunsOutOfScript([&] { EditField(text, kColumn, kRow, lastKey); }));
  EXPECT_EQ(videoCursorShape, CursorShape::Block);

  // Off again, and every new call starts in overwrite mode.
  StartHeadlessScreen();
  // The two Ins cancel out, so x replaces A and the first Enter ends the first call with "xBCDE".
  // The second call begins at the first cell again, where y replaces x; in insert mode the result
  // would be "yxBCD".
  ScriptCodesAsMouseActions({KeyIns, KeyIns, 'x', KeyEnter, 'y', KeyEnter});
  text = "ABCDE";
  EditField(text, kColumn, kRow, lastKey);
  EditField(text, kColumn, kRow, lastKey);
  EXPECT_EQ(text, "yBCDE");
}

TEST_F(WidgetMouseTest, EditFieldIgnoresTheMouse) {
  // The mouse codes come first: if one of them ended the field, the letter would never be read and
  // the text would stay blank.
  ScriptCodesAsMouseActions({MouseLeftButton, MouseRightButton, MouseUp, MouseDown, 'a', KeyEnter});
  std::string text = "     ";
  uint8_t lastKey = ' ';
  EditField(text, kColumn, kRow, lastKey);
  EXPECT_EQ(text, "a    ");
  EXPECT_EQ(lastKey, ' ');
}

}  // namespace
