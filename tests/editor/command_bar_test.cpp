// The command bars: choosing by hot letter, Enter and the arrows, the highlight and the prompt
// they draw, and the keys they ignore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "test_support/widget_script.h"

namespace {

// One run of a bar: the item highlighted at the start, the codes fed in and the item expected at
// the end. Items count from 1, so Left from 1 in the editor bar gives 3.
struct BarCase {
  const char* name;
  const CommandBar* bar;
  int16_t start;
  std::vector<uint8_t> codes;
  int16_t want;
};

TEST_F(WidgetMouseTest, RunCommandBarChoices) {
  const std::vector<BarCase> cases = {
      {"D chooses Delete at once", &glyphogramBar, 1, {'D'}, 2},
      {"a lower-case hot letter works", &glyphogramBar, 1, {'q'}, 3},
      {"Q chooses Quit in the editor bar", &editorBar, 2, {'Q'}, 3},
      {"a letter that begins no label does nothing", &editorBar, 1, {'Z', 'x', KeyEnter}, 1},
      {"Left on the first item goes to the last", &editorBar, 1, {KeyLeft, KeyEnter}, 3},
      {"Right on the last item goes to the first", &saveBar, 2, {KeyRight, KeyEnter}, 1},
      {"Enter takes the highlighted item", &saveBar, 2, {KeyEnter}, 2},
      {"mouse, digits and other keys do nothing",
       &editorBar,
       2,
       {MouseLeftButton, MouseRightButton, MouseDown, '1', KeyF1, KeyDown, KeyEsc, KeyEnter},
       2},
  };
  for (const BarCase& c : cases) {
    StartHeadlessScreen(true);
    ScriptCodesAsMouseActions(c.codes);
    // The same variable carries the starting item in and the chosen item out, so each case works
    // on a copy.
    int16_t choice = c.start;
    RunCommandBar(*c.bar, choice);
    EXPECT_EQ(choice, c.want) << c.name;
    // An empty queue shows that no earlier code ended the bar: had 'Z' chosen something, 'x' and
    // Enter would still be waiting.
    EXPECT_EQ(HeadlessPendingEvents(), 0) << c.name;
  }
}

TEST_F(WidgetTest, TheBarShowsItsItemsTheHighlightAndThePrompt) {
  ScriptCodesAsMouseActions({KeyRight});
  int16_t choice = 1;
  // Right only moves the highlight from 1 to 2; with no code that chooses, the script runs out
  // while the bar still waits, leaving its drawing to inspect.
  EXPECT_TRUE(RunsOutOfScript([&] { RunCommandBar(editorBar, choice); }));
  const std::string row24 = HeadlessRowText(24);
  // Text offsets count from 0 but attribute columns from 1, so offset 35 is column 36.
  EXPECT_EQ(row24.substr(15, 5), " Add ");
  EXPECT_EQ(row24.substr(35, 6), " View ");
  EXPECT_EQ(row24.substr(55, 6), " Quit ");
  EXPECT_EQ(HeadlessAttrAt(16, 24), 0x0F);  // Add no longer highlighted
  EXPECT_EQ(HeadlessAttrAt(36, 24), 0x4F);  // View is
  // Column 41 is the space after "View" (36 + 6 - 1): the highlight covers the padding too.
  EXPECT_EQ(HeadlessAttrAt(41, 24), 0x4F);
  EXPECT_EQ(HeadlessAttrAt(56, 24), 0x0F);
  EXPECT_EQ(HeadlessRowText(25).substr(0, 79),
            PadToWidth(" Press <ENTER> to view a Glyphogram. Arrow keys to move", 79, ' '));
  // The text comparison stops at column 79, so the last column is checked by its attribute alone.
  EXPECT_EQ(HeadlessAttrAt(80, 25), 0x0F);
}

}  // namespace
