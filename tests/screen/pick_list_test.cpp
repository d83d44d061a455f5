// The pick list: help box and list box geometry, title centring and cutting, scrolling with
// the arrows, Home, End, PgUp and PgDn, the answers of each way out, and the empty list.
#include "screen/pick_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/video.h"
#include "screen/screen.h"
#include "test_support/widget_script.h"

namespace {

// An attribute is 16 times the background plus the foreground: yellow on red for the current
// entry, black on light grey for the others.
constexpr uint8_t kHighlight = 16 * 4 + 14;
constexpr uint8_t kListAttr = 16 * 7;

std::vector<PickItem> Entries(int count) {
  // Entries count from 1, so slot 0 exists but holds no entry, and the vector is one longer than
  // the count.
  std::vector<PickItem> items(count + 1);
  for (int e = 1; e <= count; ++e) {
    char text[24];
    std::snprintf(text, sizeof text, "Entry %02d", e);
    items[e].text = text;
  }
  return items;
}

struct PickRun {
  int result;  // -1 while still running
};

PickRun RunPick(std::vector<PickItem>& items, const std::vector<uint8_t>& codes, uint8_t width = 10,
                const std::string& title = "Files") {
  ScriptCodesAsMouseActions(codes);
  // The -1 survives when the codes run out before PickFromList answers, which lets a test stop the
  // list at any point and look at the screen.
  PickRun run{-1};
  // Slot 0 is not an entry, so it is taken off again here; a vector of one item is the empty list.
  const int count = static_cast<int>(items.size()) - 1;
  RunsOutOfScript(
      [&] { run.result = PickFromList(items.data(), title, width, static_cast<uint8_t>(count)); });
  return run;
}

// Number of the entry shown on a list row of a width-10 list ("Entry NN" from column 36).
int EntryOnRow(int row) {
  // The text starts in column 36 and "Entry " takes six columns, so the two digits stand in
  // columns 42 and 43.
  return std::stoi(CellText(42, row, 2));
}

// The list row drawn highlighted, or 0.
int HighlightedRow(int rows) {
  for (int row = 6; row < 6 + rows; ++row) {
    if (HeadlessAttrAt(36, row) == kHighlight) return row;
  }
  return 0;
}

void FillScreen() {
  FillArea(1, 1, 80, 25, Green, Magenta, '.');
}

using PickListTest = WidgetTest;
using PickListMouseTest = WidgetMouseTest;

TEST_F(PickListTest, HelpBoxAndListBoxGeometry) {
  FillScreen();
  std::vector<PickItem> items = Entries(5);
  // With no codes the list is drawn once and then waits, so the checks below see its opening
  // state.
  ASSERT_EQ(RunPick(items, {}).result, -1);

  // Help box (2, 22)-(79, 25): single frame in yellow on blue, black on cyan inside.
  EXPECT_EQ(HeadlessCharAt(2, 22), 218);
  EXPECT_EQ(HeadlessCharAt(79, 22), 191);
  EXPECT_EQ(HeadlessCharAt(2, 25), 192);
  EXPECT_EQ(HeadlessCharAt(79, 25), 217);
  EXPECT_EQ(HeadlessAttrAt(2, 22), 16 * 1 + 14);
  EXPECT_EQ(CellText(13, 23, 55), " Use Arrow keys, End, Home, PgUp or PgDn keys to move. ");
  EXPECT_EQ(CellText(13, 24, 58), " Use ENTER key to select or ESC to exit without choosing. ");
  EXPECT_EQ(HeadlessAttrAt(3, 23), 16 * 3);
  EXPECT_EQ(HeadlessAttrAt(13, 23), 16 * 3);
  EXPECT_EQ(HeadlessCharAt(1, 23), '.');

  // List box: width 10 gives columns 34-46; five entries give rows 5-11.
  EXPECT_EQ(HeadlessCharAt(34, 5), 201);
  EXPECT_EQ(HeadlessCharAt(46, 5), 187);
  EXPECT_EQ(HeadlessCharAt(34, 11), 200);
  EXPECT_EQ(HeadlessCharAt(46, 11), 188);
  EXPECT_EQ(HeadlessAttrAt(34, 5), 16 * 3);
  EXPECT_EQ(HeadlessCharAt(34, 12), '.');
  EXPECT_EQ(HeadlessCharAt(33, 6), '.');
  EXPECT_EQ(HeadlessCharAt(47, 6), '.');
  // Text starts one column inside the left edge. The highlight covers width - 1 = 9 columns, 36 to
  // 44, which leaves a plain column at either end of the interior.
  EXPECT_EQ(CellText(35, 6, 11), " Entry 01  ");
  EXPECT_EQ(HeadlessAttrAt(35, 6), kListAttr);
  EXPECT_EQ(HeadlessAttrAt(36, 6), kHighlight);
  EXPECT_EQ(HeadlessAttrAt(44, 6), kHighlight);  // padded to width - 1
  EXPECT_EQ(HeadlessAttrAt(45, 6), kListAttr);
  EXPECT_EQ(HeadlessAttrAt(36, 7), kListAttr);
  EXPECT_EQ(CellText(35, 10, 11), " Entry 05  ");
  EXPECT_EQ(videoCursorShape, CursorShape::Hidden);

  // Width 50: columns 14-66.
  StartHeadlessScreen();
  // The box is always three columns wider than the width passed in: 10 gives 13 columns and 50
  // gives 53. The highlight is 49 wide here, from column 16 to 64.
  RunPick(items, {}, 50);
  EXPECT_EQ(HeadlessCharAt(14, 5), 201);
  EXPECT_EQ(HeadlessCharAt(66, 5), 187);
  EXPECT_EQ(HeadlessAttrAt(64, 6), kHighlight);
  EXPECT_EQ(HeadlessAttrAt(65, 6), kListAttr);
}

TEST_F(PickListTest, TitleCentredAndCut) {
  struct Case {
    std::string title;
    int column;
    std::string shown;
  };
  // The top edge spans columns 34-46; a title is cut to the 11 columns between the corners.
  const std::vector<Case> cases = {
      {"Files", 38, "Files"},
      {"Ab", 40, "Ab"},
      {"Eleven char", 35, "Eleven char"},
      {"Twelve chars", 35, "Twelve char"},
      {"A much longer title", 35, "A much long"},
  };
  // A title starts at column 35 + (12 - length) / 2, rounded down: "Files" at 35 + 3 = 38 and "Ab"
  // at 40. Eleven characters start right after the corner, which is why the cell to the left is
  // then a corner instead of an edge character.
  for (const Case& c : cases) {
    StartHeadlessScreen();
    std::vector<PickItem> items = Entries(3);
    RunPick(items, {}, 10, c.title);
    EXPECT_EQ(CellText(c.column, 5, static_cast<int>(c.shown.size())), c.shown) << c.title;
    EXPECT_EQ(HeadlessCharAt(c.column - 1, 5), c.column == 35 ? 201 : 205) << c.title;
    EXPECT_EQ(HeadlessAttrAt(c.column, 5), 16 * 3) << c.title;
    EXPECT_EQ(HeadlessCharAt(46, 5), 187) << c.title;  // the corner stays
    // Column 47 was never written, so a cut title does not spill past the box.
    EXPECT_EQ(HeadlessCharAt(47, 5), 0) << c.title;
  }
}

// first is the entry on the top row of the list and current the highlighted one, both counted from
// 1.
struct ScrollCase {
  std::vector<uint8_t> codes;
  int first;
  int current;
};

void CheckScroll(int count, const std::vector<ScrollCase>& cases) {
  // The list shows at most eleven entries at a time.
  const int visible = std::min(count, 11);
  for (const ScrollCase& c : cases) {
    StartHeadlessScreen(true);
    std::vector<PickItem> items = Entries(count);
    ASSERT_EQ(RunPick(items, c.codes).result, -1);
    std::string name;
    for (uint8_t code : c.codes) name += std::to_string(code) + " ";
    EXPECT_EQ(EntryOnRow(6), c.first) << name;
    EXPECT_EQ(EntryOnRow(5 + visible), c.first + visible - 1) << name;
    // The highlight sits as far below row 6 as the current entry is below the first one shown.
    // Eleven downs give first 2 and current 12, so row 16.
    EXPECT_EQ(HighlightedRow(visible), 6 + c.current - c.first) << name;
  }
}

TEST_F(PickListTest, ThirtyEntriesScroll) {
  const uint8_t D = KeyDown, U = KeyUp, N = KeyPgDn, P = KeyPgUp;
  // PgUp and PgDn move the current entry by eleven, stopping at 1 and 30, and the view follows
  // only as far as needed. PgDn from 1 gives 12, which becomes the bottom row, so the first shown
  // is 12 - 10 = 2. A second gives 23 with 13 on top; PgUp from there gives 12, above the view, so
  // 12 becomes the top row.
  CheckScroll(30, {
                      {{}, 1, 1},
                      {{U}, 1, 1},
                      {std::vector<uint8_t>(10, D), 1, 11},
                      {std::vector<uint8_t>(11, D), 2, 12},
                      {{N}, 2, 12},
                      {{N, N}, 13, 23},
                      {{N, N, P}, 12, 12},
                      {{N, N, N}, 20, 30},
                      {{N, U}, 2, 11},
                      {{D, N}, 3, 13},
                      {{D, D, D, P}, 1, 1},
                      {{KeyEnd}, 20, 30},
                      {{KeyEnd, D}, 20, 30},
                      {{KeyEnd, N}, 20, 30},
                      {{KeyEnd, P}, 19, 19},
                      {{KeyEnd, U, U, U, U, U, U, U, U, U, U}, 20, 20},
                      {{KeyEnd, U, U, U, U, U, U, U, U, U, U, U}, 19, 19},
                      {{KeyEnd, KeyHome}, 1, 1},
                      {{'x', KeyF1, KeyRight, KeySpace}, 1, 1},
                      {{MouseDown, MouseDown}, 1, 3},
                      {{N, MouseUp}, 2, 11},
                  });
}

TEST_F(PickListTest, ElevenOrFewerNeverScroll) {
  const uint8_t D = KeyDown;
  // With all entries in view the first shown stays 1 and only the highlight moves; PgDn from 1
  // would reach 12 but stops at the last entry.
  CheckScroll(5, {
                     {{KeyPgDn}, 1, 5},
                     {{KeyEnd}, 1, 5},
                     {{D, D, D, D, D, D, D}, 1, 5},
                     {{KeyEnd, KeyPgUp}, 1, 1},
                     {{KeyEnd, KeyUp}, 1, 4},
                 });
  CheckScroll(11, {
                      {{KeyPgDn}, 1, 11},
                      {std::vector<uint8_t>(12, D), 1, 11},
                      {{KeyEnd}, 1, 11},
                  });
  CheckScroll(1, {{{KeyPgDn, KeyDown, KeyUp}, 1, 1}});
}

TEST_F(PickListMouseTest, Answers) {
  struct Case {
    std::vector<uint8_t> codes;
    int result;
  };
  // Enter and the left button answer with the current entry's number. Esc and the right button
  // answer 0, wherever the highlight is.
  const std::vector<Case> cases = {
      {{KeyEnter}, 1},        {{KeyDown, KeyDown, KeyEnter}, 3}, {{KeyEnd, KeyEnter}, 30},
      {{KeyPgDn, KeyEsc}, 0}, {{KeyDown, MouseLeftButton}, 2},   {{KeyDown, MouseRightButton}, 0},
  };
  for (const Case& c : cases) {
    StartHeadlessScreen(true);
    SetCursorShape(CursorShape::Block);
    std::vector<PickItem> items = Entries(30);
    EXPECT_EQ(RunPick(items, c.codes).result, c.result);
    // The cursor was a block before the call. The list does not bring that back but leaves an
    // underline, along with a text window of the full screen.
    EXPECT_EQ(videoCursorShape, CursorShape::Underline);
    EXPECT_EQ(textWindow.x1, 1);
    EXPECT_EQ(textWindow.y1, 1);
    EXPECT_EQ(textWindow.x2, 80);
    EXPECT_EQ(textWindow.y2, 25);
  }
}

TEST_F(PickListTest, HighlightFlagsClearedAndOnlyCurrentDrawnHighlighted) {
  std::vector<PickItem> items = Entries(4);
  // Flags left set by a caller must not show up as extra highlights. They are all 0 afterwards,
  // even for entry 2, which is drawn highlighted.
  for (PickItem& item : items) item.highlighted = 1;
  RunPick(items, {KeyDown});
  EXPECT_EQ(HighlightedRow(4), 7);
  EXPECT_EQ(HeadlessAttrAt(36, 6), kListAttr);
  EXPECT_EQ(HeadlessAttrAt(36, 8), kListAttr);
  for (int e = 1; e <= 4; ++e) EXPECT_EQ(items[e].highlighted, 0) << e;
}

TEST_F(PickListTest, LongTextCutAtTheListEdge) {
  std::vector<PickItem> items = Entries(2);
  items[2].text = std::string(60, 'W');
  RunPick(items, {});
  // Cut text may fill columns 36 to 45, one more than the highlight covers, but it must stop
  // before the edge in column 46.
  EXPECT_EQ(CellText(36, 7, 10), std::string(10, 'W'));
  EXPECT_EQ(HeadlessCharAt(46, 7), 186);
  EXPECT_EQ(HeadlessCharAt(47, 7), 0);
}

TEST_F(PickListMouseTest, EmptyListAnswersZeroAndKeepsTheScreen) {
  for (uint8_t way : {KeyEnter, KeyEsc, MouseLeftButton, MouseRightButton}) {
    StartHeadlessScreen(true);
    FillScreen();
    // Only slot 0 is there, so the count passed is 0.
    std::vector<PickItem> items(1);
    // The movement keys have nothing to move to and are ignored. All four ways out answer 0, Enter
    // and the left button included, so 0 alone does not tell an empty list from a cancelled one.
    EXPECT_EQ(RunPick(items, {KeyDown, KeyEnd, KeyPgDn, way}).result, 0) << int(way);
    EXPECT_EQ(HeadlessCharAt(34, 5), 201);
    // With no entries the bottom edge follows directly under the top edge, and the rows from there
    // down to the help box keep what they showed.
    EXPECT_EQ(HeadlessCharAt(34, 6), 200);
    EXPECT_EQ(HeadlessCharAt(38, 5), 'F');
    for (int row = 7; row <= 21; ++row) EXPECT_EQ(HeadlessRowText(row), std::string(80, '.'));
    EXPECT_EQ(textWindow.y2, 25);
  }
  // Other keys leave it waiting.
  StartHeadlessScreen();
  std::vector<PickItem> items(1);
  EXPECT_EQ(RunPick(items, {KeyDown, KeyHome, 'a'}).result, -1);
}

}  // namespace
