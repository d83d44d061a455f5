// The solving loop: one Glyphogram of the open puzzle file on the screen, the Hilite moved
// through its key list, letters entered, help, reset, practice mode, cheat and save, until the
// player leaves with Esc, F10 or the right mouse button.
#include <array>
#include <string>

#include "platform/base/end_of_run.h"
#include "platform/clock.h"
#include "player/player.h"
#include "player/solve_record.h"
#include "player/solving_aids.h"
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

// The Glyphogram being solved, for the question asked when the window is closed.
uint8_t solvedNumber = 0;
int16_t solvedPosition = 0;
std::array<uint8_t, kKeyEntries> savedLetters{};  // as loaded or last saved

void NoteLettersSaved() {
  for (size_t k = 0; k < savedLetters.size(); ++k) savedLetters[k] = currentRecord.keys[k].entered;
}

bool LettersUnsaved() {
  for (size_t k = 0; k < savedLetters.size(); ++k)
    if (savedLetters[k] != currentRecord.keys[k].entered) return true;
  return false;
}

// F9: the position into the file, the Hilite shown again, and why nothing was written if so.
SaveOutcome SaveAndShow(uint8_t n, int16_t position) {
  // The file never holds a Hilite.
  ClearAllHilites();
  const SaveOutcome saved = SavePuzzle(n);
  // Nothing was written while another program keeps the file: it stays open as it is.
  if (saved != SaveOutcome::FileInUse) ReopenPuzzleFile();
  SetHilite(position, 1);
  DrawKeyEntry(position);
  if (saved == SaveOutcome::Saved) {
    NoteLettersSaved();
  } else {
    ShowSaveRefused(saved);
  }
  return saved;
}

// The window closed while letters are not saved: F9 saves them and leaves, Esc (or the right
// button) leaves without them, any other key goes back to the Glyphogram. A save that another
// program kept from being written says so, and play goes on.
bool AskAboutUnsavedLetters() {
  if (!LettersUnsaved()) return true;
  const std::string text =
      " The position is not saved. F9 saves and quits, Esc quits, other keys stay. ";
  const int width = static_cast<int>(text.size()) + 2;
  const int column = (80 - width) / 2 + 1;
  constexpr int kRow = 5;
  OpenWindow(column, kRow, column + width - 1, kRow + 2, Yellow, Red, 2);
  PutText(column + 1, kRow + 1, Yellow, Red, text);
  const uint8_t code = ReadKeyCode();
  CloseWindow();
  if (code == KeyEsc || code == MouseRightButton) return true;
  if (code != KeyF9) return false;
  return SaveAndShow(solvedNumber, solvedPosition) == SaveOutcome::Saved;
}

// Holds the question for the length of one SolvePuzzle.
struct CloseQuestionSet {
  CloseQuestionSet() { SetCloseQuestion(AskAboutUnsavedLetters); }
  ~CloseQuestionSet() { SetCloseQuestion(nullptr); }
};

// The aids shown for the length of one SolvePuzzle, when they are on.
struct AidsShownWhileSolving {
  AidsShownWhileSolving() { SetAidsShown(SolverAidsOn()); }
  ~AidsShownWhileSolving() { SetAidsShown(false); }
};

// One attempt at the Glyphogram, with the aids on: from its opening, or from F2, to its solve.
// A Glyphogram opened already solved has nothing left to solve until F2.
struct SolveAttempt {
  uint64_t startUs = 0;
  std::array<bool, kKeyEntries> given{};  // the entries that F6 filled in
  bool solved = false;
  std::string note;  // on row 25 in place of the legend, until the next key
};

void StartAttempt(SolveAttempt& attempt) {
  attempt.startUs = ClockMicroseconds();
  attempt.given.fill(false);
  attempt.solved = GlyphogramSolved();
  attempt.note.clear();
}

// The record's line for this solve; the note says so when it could not be written.
void RecordSolve(uint8_t n, int64_t seconds, int given, std::string& note) {
  const SolveEntry entry{RecordDateNow(),
                         RecordFileName(puzzleFile.realPath),
                         n,
                         RecordDescription(currentRecord.description),
                         seconds,
                         given};
  std::string why;
  if (!AppendSolve(entry, why)) note += "; not recorded: " + why;
}

// After a letter changed: the duplicate marks brought up to date, and the solve noted once, with
// the tone, when the last right letter went in.
void AfterLetterChanged(SolveAttempt& attempt, uint8_t n) {
  if (!AidsShown()) return;
  RedrawDuplicateMarks();
  if (attempt.solved || !GlyphogramSolved()) return;
  attempt.solved = true;
  const int64_t seconds = static_cast<int64_t>((ClockMicroseconds() - attempt.startUs) / 1000000);
  int given = 0;
  for (bool g : attempt.given) given += g ? 1 : 0;
  attempt.note = SolvedNoteText(seconds, given);
  RecordSolve(n, seconds, given, attempt.note);
  ErrorTone();
}

void ShowSolvedNote(SolveAttempt& attempt) {
  if (attempt.note.empty()) return;
  PutText(1, 25, Yellow, Black, PadToWidth(" " + attempt.note, 78, ' '));
  attempt.note.clear();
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
  const AidsShownWhileSolving aids;
  SolveAttempt attempt;
  if (AidsShown()) StartAttempt(attempt);
  ShowCreatorTitle();
  DrawBoard();
  ShowInstructions();
  DrawKeyList();

  bool practice = false;
  const int16_t count = currentRecord.keyCount;
  int16_t position = count >= 1 ? 1 : 0;
  SetHilite(position, 1);
  DrawKeyEntry(position);
  solvedNumber = n;
  NoteLettersSaved();
  const CloseQuestionSet asked;

  uint8_t code = 0;
  do {
    SetCursorShape(CursorShape::Hidden);
    DrawStatusLine(practice);
    ShowSolvedNote(attempt);
    solvedPosition = position;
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
        AfterLetterChanged(attempt, n);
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
        if (AidsShown()) StartAttempt(attempt);
        break;
      case KeyF5:
        practice = !practice;
        break;
      case KeyF6:
        if (entry == nullptr) break;
        // A letter counts as given when F6 changed it, once however often.
        if (entry->entered != entry->solution) attempt.given[position - 1] = true;
        entry->entered = entry->solution;
        DrawKeyEntry(position);
        ApplyKeyToBoard(position);
        AfterLetterChanged(attempt, n);
        break;
      case KeyF9:
        SaveAndShow(n, position);
        break;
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
        AfterLetterChanged(attempt, n);
        break;
    }
  } while (code != KeyEsc && code != MouseRightButton && code != KeyF10);
}
