// The solving loop: one Glyphogram of the open puzzle file on the screen, the Hilite moved
// through its key list, letters entered, help, reset, practice mode, cheat and save, until the
// player leaves with Esc, F10 or the right mouse button.
#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "screen/screen.h"

namespace {

bool IsEnterableCode(uint8_t code) {
  return (code >= 'a' && code <= 'z') || IsAcceptedCharacter(code);
}

void ClearAllHilites() {
  for (KeyEntry& entry : currentRecord.keys) entry.highlight = 0;
}

// Why F9 wrote nothing, in a message box over the board until the next key; play goes on.
void ShowSaveRefused(SaveOutcome outcome) {
  const std::string text =
      outcome == SaveOutcome::FileInUse
          ? " The file is in use by another program. The position was not saved. "
          : " This Glyphogram was changed by another program. The position was not saved. ";
  const int width = static_cast<int>(text.size()) + 2;
  ShowMessage((80 - width) / 2 + 1, 5, Yellow, Red, 2, text);
}

void SetHilite(int16_t position, uint8_t value) {
  if (position >= 1 && position <= currentRecord.keyCount) {
    currentRecord.keys[position - 1].highlight = value;
  }
}

}  // namespace

// A record without key entries (never written by the editor) is shown and may be reset, saved
// and left, but has no Hilite: the keys that act on the Hilite's entry do nothing.
void SolvePuzzle(uint8_t n) {
  // Another program keeps the file locked: back to the list, which says so again or is read.
  if (!LoadPuzzleIfFree(n)) {
    ShowFileInUse("The Glyphogram was not opened.");
    return;
  }
  // Only the Hilite may be marked while keys are awaited, whatever the file held.
  ClearAllHilites();
  ShowCreatorTitle();
  DrawBoard();
  ShowInstructions();
  DrawKeyList();

  bool practice = false;
  const int16_t count = currentRecord.keyCount;
  int16_t position = count >= 1 ? 1 : 0;
  SetHilite(position, 1);
  DrawKeyEntry(position);

  uint8_t code = 0;
  do {
    SetCursorShape(CursorShape::Hidden);
    DrawStatusLine(practice);
    code = ReadKeyCode();
    KeyEntry* entry = position >= 1 ? &currentRecord.keys[position - 1] : nullptr;

    switch (code) {
      case KeyDown:
      case MouseDown:
      case KeyUp:
      case MouseUp:
      case KeyLeft:
      case MouseLeft:
      case KeyRight:
      case MouseRight:
        if (entry == nullptr) break;
        entry->highlight = 0;
        DrawKeyEntry(position);
        position = MoveHilite(position, count, code);
        SetHilite(position, 1);
        DrawKeyEntry(position);
        break;
      case KeySpace:
        if (entry == nullptr) break;
        if (practice && entry->entered == entry->solution) {
          ErrorTone();
        } else {
          entry->entered = ' ';
        }
        DrawKeyEntry(position);
        ApplyKeyToBoard(position);
        break;
      case KeyF1:
        ShowSolvingHelp();
        break;
      case KeyF2:
        SetHilite(position, 0);
        ResetPuzzle();
        position = count >= 1 ? 1 : 0;
        SetHilite(position, 1);
        DrawKeyEntry(position);
        break;
      case KeyF5:
        practice = !practice;
        break;
      case KeyF6:
        if (entry == nullptr) break;
        entry->entered = entry->solution;
        DrawKeyEntry(position);
        ApplyKeyToBoard(position);
        break;
      case KeyF9: {
        // The file never holds a Hilite.
        ClearAllHilites();
        const SaveOutcome saved = SavePuzzle(n);
        // Nothing was written while another program keeps the file: it stays open as it is.
        if (saved != SaveOutcome::FileInUse) ReopenPuzzleFile();
        SetHilite(position, 1);
        DrawKeyEntry(position);
        if (saved != SaveOutcome::Saved) ShowSaveRefused(saved);
        break;
      }
      default:
        if (entry == nullptr || !IsEnterableCode(code)) break;
        {
          const uint8_t letter = code >= 'a' && code <= 'z' ? code - 32 : code;
          if (practice && letter != entry->solution) {
            ErrorTone();
          } else {
            entry->entered = letter;
          }
        }
        DrawKeyEntry(position);
        ApplyKeyToBoard(position);
        break;
    }
  } while (code != KeyEsc && code != MouseRightButton && code != KeyF10);
}
