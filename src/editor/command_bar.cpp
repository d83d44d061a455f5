// The editor's command bars: the three bars, and the one-line menu that shows a bar on row 24
// with the highlighted item's prompt on row 25.
#include "editor/editor.h"
#include "screen/screen.h"

// Callers test the chosen item by its number, here 1 to 3, so the order of items matters. The
// first letters within a bar must differ, because the hot-key search stops at the first match.
const CommandBar editorBar = {
    3,
    {{16, "Add", "Press <ENTER> to add a Glyphogram. Arrow keys to move"},
     {36, "View", "Press <ENTER> to view a Glyphogram. Arrow keys to move"},
     {56, "Quit", "Press <ENTER> to Quit. Arrow keys to move"},
     {}}};

const CommandBar glyphogramBar = {
    3,
    {{16, "Edit", "Press <ENTER> to edit this Glyphogram. Arrow keys to move"},
     {36, "Delete", "Press <ENTER> to delete this Glyphogram. Arrow keys to move"},
     {56, "Quit", "Press <ENTER> to Quit. Arrow keys to move"},
     {}}};

// MakeGlyphogram turns choice 2 into KeyEsc, so Abandon has to stay second.
const CommandBar saveBar = {
    2,
    {{25, "Save", "Press <ENTER> to save this Glyphogram. Arrow keys to move"},
     {46, "Abandon", "Press <ENTER> to exit without saving. Arrow keys to move"},
     {},
     {}}};

// `item` counts from 1 and is not range-checked here. The added space puts the label one column
// further right: "Add" at column 16 has its A in column 17.
void DrawBarItem(const CommandBar& bar, int16_t item, bool highlighted, bool withPrompt) {
  const BarItem& it = bar.items[item - 1];
  PutText(it.column, 24, White, highlighted ? 4 : 0, " " + it.label + " ");
  if (withPrompt) {
    // Blanked first, since a shorter prompt would leave the tail of a longer one standing.
    PutText(1, 25, White, Black, RepeatChar(' ', 78));
    PutText(1, 25, White, Black, " " + it.prompt);
  }
}

void DrawCommandBar(const CommandBar& bar, int16_t choice) {
  ClearArea(1, 24, 80, 25, White, Black);
  PutText(1, 24, White, Black, RepeatChar(' ', 78));
  for (int16_t item = 1; item <= bar.itemCount; ++item) DrawBarItem(bar, item, false, false);
  DrawBarItem(bar, choice, true, true);
}

// `choice` is also the starting item, so a caller that loops reopens the bar where the user left
// it; a value out of range becomes 1.
void RunCommandBar(const CommandBar& bar, int16_t& choice) {
  if (choice < 1 || choice > bar.itemCount) choice = 1;
  DrawCommandBar(bar, choice);
  int16_t previous = choice;
  bool done = false;
  while (!done) {
    uint8_t key = ReadKeyCode();
    // Labels are matched by their capital first letter.
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    if (key == KeyEnter) {
      done = true;
    } else if (key >= 'A' && key <= 'Z') {
      for (int16_t item = 1; item <= bar.itemCount; ++item) {
        if (static_cast<uint8_t>(bar.items[item - 1].label[0]) == key) {
          choice = item;
          done = true;
          break;
        }
      }
    } else if (key == KeyLeft) {
      // Wraps round: with three items, Left from 1 gives 3.
      choice = choice == 1 ? bar.itemCount : static_cast<int16_t>(choice - 1);
    } else if (key == KeyRight) {
      choice = choice == bar.itemCount ? 1 : static_cast<int16_t>(choice + 1);
    }
    // A hot key passes through here too, so the highlight moves to its item before the loop ends.
    if (choice != previous) {
      DrawBarItem(bar, previous, false, false);
      DrawBarItem(bar, choice, true, true);
      previous = choice;
    }
  }
}
