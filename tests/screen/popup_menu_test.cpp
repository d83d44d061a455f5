// The pop-up menu: box geometry and drawing from a PopupMenuSpec, prefix corrections, the key loop,
// and that the caller's spec is left as it was.
#include "screen/popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video.h"
#include "screen/screen.h"
#include "test_support/widget_script.h"

namespace {

constexpr uint8_t kMarker = 16;

// The main menu's settings with the given items.
PopupMenuSpec MainMenu(const std::vector<std::string>& items) {
  // The defaults go in first and the main menu's own settings over them; in the other order
  // SetMenuDefaults could undo these.
  PopupMenuSpec spec;
  SetMenuDefaults(spec);
  spec.title = "G L Y P H O";
  spec.subtitle = "Version 1.0";
  for (std::size_t i = 0; i < items.size(); ++i) spec.items[i] = items[i];
  spec.itemCount = static_cast<int16_t>(items.size());
  spec.itemsPerRow = 1;
  spec.prefixStyle = MenuPrefix::FunctionKeys;
  // A left position of 0 asks for a centred box, where other values give the column itself. The
  // tests below find the box at column 24 or 27, depending on its width.
  spec.boxLeft = 0;
  spec.boxTop = 10;
  spec.frameStyle = 7;
  spec.headingColour = White;
  spec.highlightBackground = Red;
  spec.itemColour = Black;
  spec.menuBackground = Cyan;
  spec.frameColour = Blue;
  spec.margin = 3;
  spec.escapeAllowed = false;
  return spec;
}

const std::vector<std::string> kFourItems = {"Create Glyphograms", "Play GLYPHO", "Announcement",
                                             "Quit"};
const std::vector<std::string> kThreeItems = {"Play GLYPHO", "Announcement", "Quit"};

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> items;
  for (int n = 1; n <= count; ++n) items.push_back("Item " + std::to_string(n));
  return items;
}

// Fills the screen with a pattern that no menu draws.
void FillScreen() {
  FillArea(1, 1, 80, 25, Green, Magenta, '.');
}

// The row of the marked item between rows from and to in the marker column, or 0.
int MarkedRow(int column, int from, int to) {
  for (int row = from; row <= to; ++row) {
    // The marker character is the sign of the current item, so this finds the highlight without
    // looking at colours.
    if (HeadlessCharAt(column, row) == kMarker) return row;
  }
  return 0;
}

struct RunResult {
  int16_t choice;
  int16_t outcome;  // 0 chosen, 1 left (MenuOutcome); -1 while still running
  bool stillRunning;
};

RunResult RunMenu(const PopupMenuSpec& spec, int16_t start, const std::vector<uint8_t>& codes,
                  bool restoreScreen = false) {
  ScriptCodesAsMouseActions(codes);
  // choice goes in as the start item and comes back as the chosen one, as RunPopupMenu takes it by
  // reference.
  RunResult r{start, -1, false};
  MenuOutcome outcome = MenuOutcome::Chosen;
  r.stillRunning = RunsOutOfScript([&] { RunPopupMenu(spec, restoreScreen, r.choice, outcome); });
  // The outcome is copied only after a real return. An interrupted menu keeps -1, so it cannot be
  // taken for Chosen, the value the variable starts with.
  if (!r.stillRunning) r.outcome = static_cast<int16_t>(outcome);
  return r;
}

using PopupMenuTest = WidgetTest;
using PopupMenuMouseTest = WidgetMouseTest;

TEST_F(PopupMenuTest, FourItemMainMenuGeometry) {
  FillScreen();
  // Enter ends the menu at once. As the screen is not restored, the box stays and can be examined
  // afterwards.
  const RunResult r = RunMenu(MainMenu(kFourItems), 1, {KeyEnter});
  ASSERT_FALSE(r.stillRunning);

  // Double-line frame in blue on cyan, columns 24-55, rows 10-19.
  EXPECT_EQ(HeadlessCharAt(24, 10), 201);
  EXPECT_EQ(HeadlessCharAt(55, 10), 187);
  EXPECT_EQ(HeadlessCharAt(24, 19), 200);
  EXPECT_EQ(HeadlessCharAt(55, 19), 188);
  EXPECT_EQ(HeadlessCharAt(40, 19), 205);
  EXPECT_EQ(HeadlessCharAt(24, 15), 186);
  EXPECT_EQ(HeadlessAttrAt(24, 10), 16 * 3 + 1);
  EXPECT_EQ(HeadlessCharAt(23, 10), '.');
  EXPECT_EQ(HeadlessCharAt(56, 12), '.');

  // The black shadow: column 23 on rows 11-20, row 20 from column 24 to 53.
  for (int row = 11; row <= 20; ++row) {
    // The shadow lies one column to the left of the box and one row below it.
    EXPECT_EQ(HeadlessCharAt(23, row), ' ') << row;
    EXPECT_EQ(HeadlessAttrAt(23, row), 0) << row;
  }
  for (int column = 24; column <= 53; ++column) {
    EXPECT_EQ(HeadlessCharAt(column, 20), ' ') << column;
    EXPECT_EQ(HeadlessAttrAt(column, 20), 0) << column;
  }
  // The shadow row stops short of the right corner in column 55, so the background shows again
  // from column 54.
  EXPECT_EQ(HeadlessCharAt(54, 20), '.');
  EXPECT_EQ(HeadlessCharAt(23, 21), '.');

  // Headings centred on rows 11 and 12 in white; row 13 blank.
  EXPECT_EQ(CellText(25, 11, 30), "         G L Y P H O          ");
  EXPECT_EQ(CellText(25, 12, 30), "         Version 1.0          ");
  EXPECT_EQ(HeadlessAttrAt(34, 11), 16 * 3 + 15);
  EXPECT_EQ(CellText(25, 13, 30), std::string(30, ' '));

  // Items on rows 14-17 from column 29, padded to 21 columns; markers in column 28.
  EXPECT_EQ(CellText(28, 14, 23), std::string(1, kMarker) + "F1 Create Glyphograms ");
  EXPECT_EQ(CellText(28, 15, 23), " F2 Play GLYPHO        ");
  EXPECT_EQ(CellText(28, 16, 23), " F3 Announcement       ");
  EXPECT_EQ(CellText(28, 17, 23), " F4 Quit               ");
  EXPECT_EQ(CellText(25, 18, 30), std::string(30, ' '));
  // On the current item the marker keeps the frame colour, blue, while the text takes the heading
  // colour, white, both on the red highlight. Other items are black on the menu background, marker
  // column included.
  EXPECT_EQ(HeadlessAttrAt(28, 14), 16 * 4 + 1);
  EXPECT_EQ(HeadlessAttrAt(29, 14), 16 * 4 + 15);
  EXPECT_EQ(HeadlessAttrAt(49, 14), 16 * 4 + 15);
  EXPECT_EQ(HeadlessAttrAt(29, 15), 16 * 3 + 0);
  EXPECT_EQ(HeadlessAttrAt(28, 15), 16 * 3 + 0);
}

TEST_F(PopupMenuTest, ThreeItemMainMenuGeometry) {
  FillScreen();
  RunMenu(MainMenu(kThreeItems), 2, {KeyEnter});
  // The longest text is now "F2 Announcement", 15 characters instead of 21, so the box is six
  // columns narrower and, being centred, gives up three on each side. One item fewer also brings
  // the bottom edge up by a row.
  EXPECT_EQ(HeadlessCharAt(27, 10), 201);
  EXPECT_EQ(HeadlessCharAt(52, 10), 187);
  EXPECT_EQ(HeadlessCharAt(27, 18), 200);
  EXPECT_EQ(HeadlessCharAt(52, 18), 188);
  EXPECT_EQ(HeadlessCharAt(26, 10), '.');
  EXPECT_EQ(HeadlessAttrAt(26, 19), 0);
  EXPECT_EQ(HeadlessCharAt(53, 11), '.');
  EXPECT_EQ(CellText(31, 15, 17), std::string(1, kMarker) + "F2 Announcement ");
}

TEST_F(PopupMenuTest, WindowedMenuRestoresScreenAndCursor) {
  FillScreen();
  SetCursorShape(CursorShape::Block);
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(HeadlessRowText(row));

  // While it runs the box is there and the cursor is hidden.
  RunResult r = RunMenu(MainMenu(kFourItems), 1, {KeyDown});
  ASSERT_TRUE(r.stillRunning);
  EXPECT_EQ(HeadlessCharAt(24, 10), 201);
  EXPECT_EQ(MarkedRow(28, 14, 17), 15);
  EXPECT_EQ(videoCursorShape, CursorShape::Hidden);

  // The interrupted run never reached its end and left the box and a hidden cursor, so the
  // restoring run needs a fresh screen with the same pattern.
  StartHeadlessScreen();
  FillScreen();
  SetCursorShape(CursorShape::Block);
  r = RunMenu(MainMenu(kFourItems), 1, {KeyDown, KeyEnter}, true);
  ASSERT_FALSE(r.stillRunning);
  EXPECT_EQ(r.choice, 2);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(HeadlessRowText(row), before[row - 1]) << row;
  EXPECT_EQ(videoCursorShape, CursorShape::Block);
  // No window may stay open once the menu is done.
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(PopupMenuTest, LeavesCursorShapeAndSetsDeadZone) {
  SetCursorShape(CursorShape::HalfBlock);
  EXPECT_EQ(horizontalDeadZone, 1);
  RunMenu(MainMenu(kFourItems), 1, {KeyEnter});
  EXPECT_EQ(videoCursorShape, CursorShape::HalfBlock);
  // The menu widens the shared horizontal dead zone and leaves it so after returning. Later key
  // reads then need three columns of movement, not two, to give a code.
  EXPECT_EQ(horizontalDeadZone, 2);
  EXPECT_EQ(OpenWindowCount(), 0);
}

// One script for the four-item menu: the item it starts on, the codes fed to it, and where it must
// end up.
struct KeyCase {
  const char* name;
  bool escapeAllowed;
  int16_t start;
  std::vector<uint8_t> codes;
  int16_t choice;   // chosen item, or the marked one while still running
  int16_t outcome;  // -1 while still running
};

void CheckKeyCase(const KeyCase& c) {
  PopupMenuSpec spec = MainMenu(kFourItems);
  spec.escapeAllowed = c.escapeAllowed;
  const RunResult r = RunMenu(spec, c.start, c.codes);
  if (c.outcome < 0) {
    EXPECT_TRUE(r.stillRunning) << c.name;
    // The items stand on rows 14 to 17, so the row less 13 is the item number. Without a marker
    // this gives -13, which matches no case.
    EXPECT_EQ(MarkedRow(28, 14, 17) - 13, c.choice) << c.name;
  } else {
    EXPECT_FALSE(r.stillRunning) << c.name;
    EXPECT_EQ(r.choice, c.choice) << c.name;
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    // The box is still on the screen after the return, so the marker must agree with the answer
    // even when F2 or a digit chose an item directly.
    EXPECT_EQ(MarkedRow(28, 14, 17) - 13, c.choice) << c.name;
  }
}

TEST_F(PopupMenuTest, KeyLoop) {
  // The arrow keys wrap at both ends, and KeyRight and KeySpace act like KeyDown. Without
  // permission to escape, Esc only moves to the last item, and a second Esc stays there instead of
  // wrapping. Digits work beside the function keys, but numbers beyond the fourth item are
  // ignored. A start choice outside the list is pulled to the nearest end, 9 to 4 and 0 to 1.
  const std::vector<KeyCase> cases = {
      {"enter chooses the start item", false, 3, {KeyEnter}, 3, 0},
      {"up on the first wraps to the last", false, 1, {KeyUp}, 4, -1},
      {"left on the first wraps to the last", false, 1, {KeyLeft, KeyEnter}, 4, 0},
      {"down on the last wraps to the first", false, 4, {KeyDown, KeyEnter}, 1, 0},
      {"right and space move on", false, 1, {KeyRight, KeySpace, KeyEnter}, 3, 0},
      {"end then home", false, 2, {KeyEnd, KeyHome}, 1, -1},
      {"end", false, 2, {KeyEnd}, 4, -1},
      {"esc without escape moves to the last", false, 1, {KeyEsc}, 4, -1},
      {"second esc changes nothing, enter chooses", false, 2, {KeyEsc, KeyEsc, KeyEnter}, 4, 0},
      {"esc with escape leaves on the highlight", true, 2, {KeyDown, KeyEsc}, 3, 1},
      {"F2 chooses item 2", false, 4, {KeyF2}, 2, 0},
      {"digit 2 chooses item 2", false, 4, {'2'}, 2, 0},
      {"F4 chooses the last", false, 1, {KeyF4}, 4, 0},
      {"F5, 5 and 0 do nothing", false, 1, {KeyF5, '5', '0', KeyF10, KeyEnter}, 1, 0},
      {"letters do nothing with function keys", false, 1, {'b', 'B', KeyEnter}, 1, 0},
      {"a start choice past the end is the last", false, 9, {KeyEnter}, 4, 0},
      {"a start choice of 0 is the first", false, 0, {KeyEnter}, 1, 0},
  };
  for (const KeyCase& c : cases) {
    StartHeadlessScreen();
    CheckKeyCase(c);
  }
}

TEST_F(PopupMenuMouseTest, MouseMovesWithoutWrapAndButtonsChooseOrLeave) {
  // Unlike the arrow keys, mouse movement stops at the first and last item, and movement to the
  // right does nothing although KeyRight moves on. Two steps back from item 4, one up and one
  // left, reach item 2. The right button behaves like Esc in both settings.
  const std::vector<KeyCase> cases = {
      {"mouse up on the first does nothing", false, 1, {MouseUp, MouseLeft}, 1, -1},
      {"mouse down on the last does nothing", false, 4, {MouseDown}, 4, -1},
      {"mouse down moves on", false, 1, {MouseDown, MouseDown}, 3, -1},
      {"mouse up and left move back", false, 4, {MouseUp, MouseLeft}, 2, -1},
      {"mouse right does nothing", false, 2, {MouseRight}, 2, -1},
      {"left button chooses", false, 1, {MouseDown, MouseLeftButton}, 2, 0},
      {"right button without escape moves to the last", false, 1, {MouseRightButton}, 4, -1},
      {"right button with escape leaves", true, 2, {MouseRightButton}, 2, 1},
  };
  for (const KeyCase& c : cases) {
    // The mouse must be present, since the codes are scripted as mouse actions and would otherwise
    // give nothing.
    StartHeadlessScreen(true);
    CheckKeyCase(c);
  }
}

TEST_F(PopupMenuTest, PrefixCorrections) {
  struct Case {
    MenuPrefix style;
    int count;
    int item;  // item whose text is checked
    std::string text;
  };
  // A style with too few prefixes for the items gives way to the next: ten items are too many for
  // digits and get function keys, eleven get letters, and 27 get no prefix at all. An unknown
  // style also means no prefix. Once F10 is in use the shorter prefixes get an extra blank, so
  // that all the texts line up.
  const std::vector<Case> cases = {
      {MenuPrefix::Numbers, 9, 9, "9 Item 9"},
      {MenuPrefix::Numbers, 10, 1, "F1  Item 1"},
      {MenuPrefix::Numbers, 10, 10, "F10 Item 10"},
      {MenuPrefix::FunctionKeys, 10, 9, "F9  Item 9"},
      {MenuPrefix::FunctionKeys, 11, 1, "A Item 1"},
      {MenuPrefix::FunctionKeys, 11, 11, "K Item 11"},
      {MenuPrefix::Letters, 3, 3, "C Item 3"},
      {MenuPrefix::None, 3, 2, "Item 2"},
      {static_cast<MenuPrefix>(9), 3, 2, "Item 2"},
      {MenuPrefix::Letters, 27, 23, "Item 23"},
  };
  for (const Case& c : cases) {
    StartHeadlessScreen();
    PopupMenuSpec spec;
    SetMenuDefaults(spec);
    for (int n = 1; n <= c.count; ++n) spec.items[n - 1] = "Item " + std::to_string(n);
    spec.itemCount = static_cast<int16_t>(c.count);
    spec.prefixStyle = c.style;
    spec.frameStyle = 1;
    spec.boxTop = 1;
    // Drawing is all that matters here, so no codes are given and the menu stops at its first
    // read.
    RunMenu(spec, 1, {});
    // No headings: item n on row 1 + n; the longest text is the last item's.
    const std::string row = HeadlessRowText(1 + c.item);
    EXPECT_NE(row.find(c.text + " "), std::string::npos)
        << "style " << int(c.style) << " count " << c.count << ": " << row;
  }
}

TEST_F(PopupMenuTest, LettersAndHotCapitalsChoose) {
  struct Case {
    MenuPrefix style;
    int16_t start;
    uint8_t code;
    int16_t choice;
    int16_t outcome;
  };
  // Letters match in either case, and one past the last item, such as 'E' with four items, is
  // ignored. Capitals are searched for from the current item on, that item included, and then from
  // the top: 'a' gives Avocado from item 2, but Apple from item 1 and, after wrapping, from item
  // 4.
  const std::vector<Case> cases = {
      {MenuPrefix::Letters, 1, 'c', 3, 0},     {MenuPrefix::Letters, 1, 'C', 3, 0},
      {MenuPrefix::Letters, 1, 'E', 1, -1},    {MenuPrefix::Letters, 1, '1', 1, -1},
      {MenuPrefix::HotCapital, 2, 'a', 3, 0},  {MenuPrefix::HotCapital, 1, 'a', 1, 0},
      {MenuPrefix::HotCapital, 4, 'A', 1, 0},  {MenuPrefix::HotCapital, 1, 'b', 2, 0},
      {MenuPrefix::HotCapital, 1, 'x', 1, -1}, {MenuPrefix::HotCapital, 1, KeyF1, 1, -1},
  };
  for (const Case& c : cases) {
    StartHeadlessScreen();
    PopupMenuSpec spec;
    SetMenuDefaults(spec);
    const std::vector<std::string> items = {"Apple", "Banana", "Avocado", "cherry"};
    for (std::size_t i = 0; i < items.size(); ++i) spec.items[i] = items[i];
    spec.itemCount = 4;
    spec.prefixStyle = c.style;
    spec.frameStyle = 1;
    spec.boxTop = 1;
    const RunResult r = RunMenu(spec, c.start, {c.code});
    if (c.outcome < 0) {
      EXPECT_TRUE(r.stillRunning) << int(c.style) << " " << c.code;
    } else {
      EXPECT_FALSE(r.stillRunning) << int(c.style) << " " << c.code;
      EXPECT_EQ(r.choice, c.choice) << int(c.style) << " " << c.code;
    }
  }
}

TEST_F(PopupMenuTest, HotCapitalDrawnInHeadingColour) {
  PopupMenuSpec spec;
  SetMenuDefaults(spec);
  spec.items[0] = "Open";
  spec.items[1] = "save As";
  spec.itemCount = 2;
  spec.prefixStyle = MenuPrefix::HotCapital;
  spec.frameStyle = 1;
  spec.boxLeft = 10;
  spec.boxTop = 1;
  // The menu stays on item 1, so item 2 is seen in its normal colours, where the capital stands
  // out.
  RunMenu(spec, 1, {});
  // Item 2 on row 3 from column 10 + 5 + 2; its first capital is the A at offset 5.
  EXPECT_EQ(CellText(17, 3, 7), "save As");
  // The capital is in column 17 + 5 = 22. Only that letter takes the heading colour; the
  // lower-case letters on either side keep the item colour.
  EXPECT_EQ(HeadlessAttrAt(22, 3), 16 * 1 + 15);
  EXPECT_EQ(HeadlessAttrAt(17, 3), 16 * 1 + 7);
  EXPECT_EQ(HeadlessAttrAt(23, 3), 16 * 1 + 7);
}

TEST_F(PopupMenuTest, CallersSpecUnchangedAndRunsAlike) {
  const PopupMenuSpec spec = MainMenu(kFourItems);
  // The copy is taken before the run, to compare the caller's settings with afterwards.
  PopupMenuSpec copy = spec;
  RunMenu(spec, 1, {KeyEnter});
  std::vector<std::string> first;
  for (int row = 1; row <= 25; ++row) first.push_back(HeadlessRowText(row));
  for (int i = 0; i < 30; ++i) EXPECT_EQ(spec.items[i], copy.items[i]);
  EXPECT_EQ(spec.items[0], "Create Glyphograms");
  EXPECT_EQ(spec.itemCount, copy.itemCount);
  EXPECT_EQ(spec.prefixStyle, copy.prefixStyle);
  // The box was drawn at column 24, but the caller's 0 stays, so a second run centres it afresh.
  EXPECT_EQ(spec.boxLeft, 0);
  EXPECT_EQ(spec.boxTop, 10);

  // Ten numbered items change style in the copy only.
  PopupMenuSpec ten;
  SetMenuDefaults(ten);
  for (int n = 0; n < 10; ++n) ten.items[n] = "x";
  ten.itemCount = 10;
  // Ten items are drawn with function-key prefixes, as PrefixCorrections shows, yet the caller
  // still reads Numbers.
  RunMenu(ten, 1, {KeyEnter});
  EXPECT_EQ(ten.prefixStyle, MenuPrefix::Numbers);
  EXPECT_EQ(ten.items[9], "x");

  // From an equally blank screen the same spec must give the same picture, so the first run may
  // leave nothing behind that alters the second.
  StartHeadlessScreen();
  RunMenu(spec, 1, {KeyEnter});
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(HeadlessRowText(row), first[row - 1]) << row;
}

TEST_F(PopupMenuTest, TallMenuKeepsTheItemsThatFit) {
  // 30 items in a single frame without headings: 23 rows of items fit; the rest cannot be
  // reached.
  PopupMenuSpec spec;
  SetMenuDefaults(spec);
  const std::vector<std::string> items = Numbered(30);
  for (int n = 0; n < 30; ++n) spec.items[n] = items[n];
  spec.itemCount = 30;
  spec.frameStyle = 1;
  // End goes to the last item that fits, 23, and not to item 30 of the spec.
  RunResult r = RunMenu(spec, 1, {KeyEnd, KeyEnter});
  EXPECT_EQ(r.choice, 23);
  EXPECT_EQ(HeadlessCharAt(30, 1), 218);  // width 2 * 5 + 7 + 1 + 2, centred; height 25
  EXPECT_EQ(HeadlessCharAt(50, 25), 217);
  // The frame takes rows 1 and 25, which leaves rows 2 to 24 for items 1 to 23.
  EXPECT_NE(HeadlessRowText(24).find("Item 23"), std::string::npos);
  EXPECT_EQ(HeadlessRowText(25).find("Item 24"), std::string::npos);

  StartHeadlessScreen();
  // Wrapping upwards from the first item uses the same shortened count, so it cannot land on an
  // item that is not drawn.
  r = RunMenu(spec, 1, {KeyUp, KeyEnter});
  EXPECT_EQ(r.choice, 23);
}

TEST_F(PopupMenuTest, BoxTooLowIsMovedUp) {
  FillScreen();
  PopupMenuSpec spec = MainMenu(kFourItems);
  // The box has ten rows, so from row 20 it would run to row 29. It moves up to row 15, just far
  // enough for the shadow to fit as well.
  spec.boxTop = 20;
  RunMenu(spec, 1, {KeyEnter});
  // Height 11 with the shadow: the box ends on row 24 and its shadow on row 25.
  EXPECT_EQ(HeadlessCharAt(24, 15), 201);
  EXPECT_EQ(HeadlessCharAt(24, 24), 200);
  EXPECT_EQ(HeadlessAttrAt(30, 25), 0);
}

TEST_F(PopupMenuTest, HalfBlockFrameAndPlainFrame) {
  FillScreen();
  PopupMenuSpec spec;
  SetMenuDefaults(spec);  // frame style 5, margin 5
  spec.title = "Title";
  spec.subtitle = "Sub";
  spec.items[0] = "One";
  spec.items[1] = "Two";
  spec.itemCount = 2;
  spec.boxLeft = 10;
  spec.boxTop = 3;
  RunMenu(spec, 1, {});
  // W = 5 ("1 One"), width 2 * 5 + 5 + 1 + 1 = 17: columns 10-27. H = 4, height 2 + 2 + 4 + 1.
  for (int column = 10; column <= 27; ++column) EXPECT_EQ(HeadlessCharAt(column, 3), 223);
  EXPECT_EQ(HeadlessCharAt(28, 3), '.');
  // This frame style draws a line under the headings, where the main menu's style has a blank row.
  for (int column = 10; column <= 27; ++column) EXPECT_EQ(HeadlessCharAt(column, 6), 196);
  // Headings are centred over all 18 columns: 10 + (18 - 5) / 2 = 16 for the title and 10 + (18 -
  // 3) / 2 = 17 for the subtitle.
  EXPECT_EQ(CellText(16, 4, 5), "Title");
  EXPECT_EQ(CellText(17, 5, 3), "Sub");
  // The marker stands in column 10 + 5 + 1 = 16: the left edge, the margin, and one column for the
  // frame. The text follows directly after it.
  EXPECT_EQ(HeadlessCharAt(16, 8), kMarker);
  EXPECT_EQ(CellText(17, 8, 5), "1 One");
  EXPECT_EQ(CellText(17, 9, 5), "2 Two");
  EXPECT_EQ(HeadlessCharAt(10, 8), ' ');                  // no side lines
  EXPECT_EQ(CellText(10, 10, 18), std::string(18, ' '));  // bottom row of the box
  EXPECT_EQ(HeadlessAttrAt(9, 11), 0);                    // shadow
  EXPECT_EQ(HeadlessCharAt(9, 12), '.');
  EXPECT_EQ(HeadlessCharAt(20, 11), ' ');
  EXPECT_EQ(HeadlessCharAt(27, 11), '.');

  // Frame style 0, one heading: no frame, the heading on the top row, items just below the
  // blank row, text from boxLeft + margin + 1.
  StartHeadlessScreen();
  FillScreen();
  // The spec is used again with just the frame and the subtitle taken away, so the differences
  // below come from those two.
  spec.frameStyle = 0;
  spec.subtitle.clear();
  RunMenu(spec, 2, {});
  EXPECT_EQ(CellText(16, 3, 5), "Title");
  EXPECT_EQ(CellText(10, 4, 16), std::string(16, ' '));
  EXPECT_EQ(CellText(15, 5, 7), " 1 One ");
  // The start item is 2, so the marker is on the second item row. Without a frame column it stands
  // one column further left than before.
  EXPECT_EQ(HeadlessCharAt(15, 6), kMarker);
  EXPECT_EQ(CellText(10, 7, 16), std::string(16, ' '));
  // The row under the box keeps its dots: with no frame there is no shadow here.
  EXPECT_EQ(HeadlessCharAt(10, 8), '.');
}

}  // namespace
