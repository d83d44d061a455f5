// The main menu's "Play GLYPHO": choosing a puzzle file in the current directory, the panel
// naming its creator and count, then the list of its Glyphograms, each chosen one solved in
// turn, until the list is left with Esc. A file that another program keeps locked is answered
// with a message and the step before: the file chooser again.
#include <algorithm>
#include <string>
#include <vector>

#include "player/player.h"
#include "player/solve_record.h"
#include "player/solving_aids.h"
#include "puzzle/puzzle_file.h"
#include "screen/choose_file.h"
#include "screen/framed_window.h"
#include "screen/pick_list.h"
#include "screen/screen.h"
#include "shell_parts/foot_lines.h"

namespace {

const std::string kPlayerTitle = " G L Y P H O  - Version 1.1 ";
constexpr int kMaxListed = 200;
constexpr std::size_t kListedDescription = 60;
constexpr uint8_t kSolvedMark = 251;  // the check mark

void PlayerScreen() {
  TitledScreen(kPlayerTitle, 1, 2);
  DrawFootLines();
}

// A one-line message centred across the screen at row 5, until the next key.
void CentredMessage(const std::string& text) {
  const int width = static_cast<int>(text.size()) + 2;
  ShowMessage((80 - width) / 2 + 1, 5, Yellow, Red, 2, text);
}

}  // namespace

std::string ChoosePuzzleFile(const std::string& pattern) {
  if (!FileExists(pattern)) {
    ShowMessage(24, 5, Yellow, Red, 2, " No Glyphogram Files were found.");
    return "";
  }
  return ChooseFile(pattern);
}

void OpenPuzzleFile(const std::string& name) {
  OpenPuzzleFileNamed(name);
}

void ShowFileInUse(const std::string& notDone) {
  CentredMessage(" The file is in use by another program. " + notDone + " ");
}

// Lists at most 200 Glyphograms, the first ones of the file; a note under the list says how
// many the file holds. A file with none shows a message instead of an empty list.
bool ListPuzzleTitles() {
  RewindPuzzleFile();
  // One lock for all the descriptions, waited for once.
  if (!LockRecordsForReading(puzzleFile)) {
    ShowFileInUse("Its Glyphograms were not listed.");
    chosenPuzzle = 0;
    return false;
  }
  const int count = CountPuzzles();
  const int listed = std::min(count, kMaxListed);
  std::vector<PickItem> items(listed + 1);
  std::vector<std::string> descriptions(listed + 1);
  ReadNextPuzzle();  // the header
  for (int i = 1; i <= listed; ++i) {
    ReadNextPuzzle();
    descriptions[i] = currentRecord.description;
    items[i].text = currentRecord.description.substr(0, kListedDescription);
  }
  UnlockRecords(puzzleFile);
  // With the aids on, the Glyphograms the record holds a solve of are marked.
  if (SolverAidsOn()) {
    const SolveRecord record = ReadSolveRecord();
    for (int i = 1; i <= listed; ++i) {
      if (RecordHoldsSolve(record, puzzleFile.realPath, i, descriptions[i]))
        items[i].mark = kSolvedMark;
    }
  }

  if (listed == 0) {
    CentredMessage(" This file holds no Glyphograms. ");
    chosenPuzzle = 0;
  } else {
    if (count > listed) {
      const std::string note = " The first " + std::to_string(listed) + " of " +
                               std::to_string(count) + " Glyphograms are listed. ";
      PutCentred(2, 79, 19, Yellow, Blue, note);
    }
    chosenPuzzle = PickFromList(items.data(), "Glyphograms", 50, static_cast<uint8_t>(listed));
  }
  RewindPuzzleFile();
  return true;
}

void PlayGlyphograms() {
  for (;;) {
    PlayerScreen();
    PutText(29, 3, Yellow, Blue, "Choose a Glyphogram file");
    const std::string base = ChoosePuzzleFile("*.GLP");
    if (base.empty()) return;

    if (!OpenPuzzleFileIfFree(base + ".GLP")) {
      ShowFileInUse("It was not opened.");
      continue;
    }
    const int count = CountPuzzles();
    PlayerScreen();
    ShowFileInfo(count);
    ReadKeyCode();

    bool listed = true;
    do {
      // Keys typed while the last Glyphogram was being left must not choose from the list.
      FlushKeyboard();
      ShowCreatorTitle();
      PutText(32, 3, Yellow, Blue, "Choose a Glyphogram");
      listed = ListPuzzleTitles();
      if (chosenPuzzle > 0) SolvePuzzle(static_cast<uint8_t>(chosenPuzzle));
    } while (chosenPuzzle != 0);
    ClosePuzzleFileForGood();
    if (listed) return;
  }
}
