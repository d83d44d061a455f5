// The editor as a whole: naming the source file and its author, then adding, viewing, editing
// and marking Glyphograms from the command bars until Quit, when the files are brought up to
// date.
#include <algorithm>
#include <set>
#include <span>
#include <vector>

#include "editor/editor.h"
#include "platform/base/end_of_run.h"
#include "platform/files/record_file.h"
#include "platform/files/record_runs.h"
#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"
#include "screen/framed_window.h"
#include "screen/pick_list.h"
#include "screen/screen.h"
#include "screen/timed_wait.h"
#include "shell_parts/foot_lines.h"

int32_t glyphogramCount = 0;
bool sourceChanged = false;
bool compactionPending = false;

namespace {

// Glyphograms of the source file marked for deletion, by this run or an earlier one;
// compactionPending while it is above 0.
int32_t markedCount = 0;

// This run added or edited a Glyphogram.
bool glyphogramsWritten = false;

// The Glyphograms whose mark this run toggled an odd number of times: only their records differ
// from what the run found.
std::set<int32_t> marksToggled;

// The source file of this run, for the end work of a run cut short.
std::string editedName;

// A hangup, a kill, the window closed or Esc at the small-terminal notice: the files are brought
// up to date as Quit would do, after the screen has gone.
void FinishCutShortRun() {
  FinishEditing(editedName);
}

void NoteChange() {
  sourceChanged = glyphogramsWritten || !marksToggled.empty();
}

void NoteMarkToggled(int32_t n) {
  if (marksToggled.erase(n) == 0) marksToggled.insert(n);
  NoteChange();
}

void DrawEditorScreen() {
  TitledScreen(editorTitle, 1, 1);
}

void ShowGlyphogram() {
  CopyToPuzzleRecord();
  ShowCreatorTitle();
  DrawBoard();
  DrawKeyList();
  ShowInstructions();
}

void ShowDeletionMark(bool marked) {
  if (marked) {
    PutText(2, 23, Yellow, Red, "DEL");
  } else {
    PutText(2, 23, Blue, Black, RepeatChar(static_cast<char>(178), 3));
  }
}

// Counts the marked Glyphograms of the open source file. The records are read in runs and only
// their marks looked at, so that a large file costs a few system calls per run.
int32_t CountMarked() {
  constexpr int64_t kRunRecords = 64;
  std::vector<uint8_t> run(kRunRecords * kSourceRecordSize);
  int32_t marked = 0;
  SeekRecord(sourceFile, 1);
  for (int64_t first = 1; first <= glyphogramCount; first += kRunRecords) {
    const int64_t count = std::min(kRunRecords, glyphogramCount + 1 - first);
    ReadRecordRun(sourceFile,
                  std::span<uint8_t>(run.data(), static_cast<size_t>(count) * kSourceRecordSize));
    for (int32_t i = 0; i < count; ++i) {
      const std::span<const uint8_t, kSourceRecordSize> record(run.data() + i * kSourceRecordSize,
                                                               kSourceRecordSize);
      if (StoredDeletionMark(record) != 0) ++marked;
    }
  }
  return marked;
}

}  // namespace

void MakeGlyphogram(uint8_t& key) {
  EnterQuotation(workRecord, key);
  if (key == KeyEsc) return;
  EnterDescription(workRecord, key);
  if (key == KeyEsc) return;
  FlushKeyboard();

  EncipherAndPlace(workRecord);
  ShowGlyphogram();

  int16_t choice = 1;
  RunCommandBar(saveBar, choice);
  if (choice == 2) key = KeyEsc;
}

void AddGlyphogram() {
  workRecord = SourceRecord{};
  uint8_t key = KeySpace;
  MakeGlyphogram(key);
  if (key != KeyEsc) {
    ++glyphogramCount;
    WriteSource(glyphogramCount);
    glyphogramsWritten = true;
    NoteChange();
  }
}

// Offers the descriptions of Glyphograms 1 to 200; later ones are not listed (the list and its
// 8-bit answer hold no more) but stay in both files.
uint8_t ChooseGlyphogram() {
  OpenRecordFile(sourceFile);
  const int32_t total = CountSources();
  const int count = total < kMaxListedGlyphograms ? static_cast<int>(total) : kMaxListedGlyphograms;
  ReadSource(0);
  std::vector<PickItem> items(static_cast<size_t>(count) + 1);
  for (int k = 1; k <= count; ++k) {
    ReadSource(k);
    items[static_cast<size_t>(k)].text = workRecord.description;
  }
  const uint8_t n = PickFromList(items.data(), "GLYPHO", 50, static_cast<uint8_t>(count));
  OpenRecordFile(sourceFile);
  return count == 0 ? 0 : n;
}

void ViewGlyphogram() {
  DrawEditorScreen();
  const uint8_t n = ChooseGlyphogram();
  if (n == 0) return;
  ReadSource(n);
  ShowGlyphogram();
  if (workRecord.deleted != 0) ShowDeletionMark(true);

  int16_t choice = 1;
  do {
    RunCommandBar(glyphogramBar, choice);
    if (choice == 1) {
      uint8_t key = KeySpace;
      MakeGlyphogram(key);
      if (key == KeyEsc) {
        ReadSource(n);
        choice = 3;
      } else {
        WriteSource(n);
        glyphogramsWritten = true;
        NoteChange();
        if (workRecord.deleted != 0) ShowDeletionMark(true);
      }
    } else if (choice == 2) {
      workRecord.deleted = workRecord.deleted != 0 ? 0 : 1;
      const bool marked = workRecord.deleted != 0;
      ShowDeletionMark(marked);
      markedCount += marked ? 1 : -1;
      compactionPending = markedCount > 0;
      WriteSource(n);
      NoteMarkToggled(n);
    }
  } while (choice != 3);
}

void RunEditor() {
  SetColors(Yellow, Blue);
  DrawEditorScreen();
  DrawFootLines();
  const std::string name = EnterSourceName();
  if (name.empty()) return;
  bool busy = false;
  if (!OpenSourceFile(name, &busy)) {
    if (busy) {
      ShowFileInUse("It was not opened.");
    } else {
      ShowSourceInUse();
    }
    return;
  }

  uint8_t key = KeySpace;
  EnterAuthorName(key);
  if (key == KeyEsc) {
    CloseSourceFile();
    return;
  }

  glyphogramCount = CountSources();
  glyphogramsWritten = false;
  marksToggled.clear();
  NoteChange();
  // Marks left by an earlier run stay until a run changes the file; they are compacted with it.
  markedCount = CountMarked();
  compactionPending = markedCount > 0;
  editedName = name;
  SetEndOfRunWork(FinishCutShortRun);

  int16_t choice = 1;
  do {
    DrawEditorScreen();
    ShowFileInfo(glyphogramCount);
    RunCommandBar(editorBar, choice);
    if (choice == 1) {
      AddGlyphogram();
    } else if (choice == 2) {
      if (glyphogramCount <= 0) {
        PutText(22, 22, Yellow, Red, " No Glyphograms have been entered. ");
        TimedWait(2000);
      } else {
        ViewGlyphogram();
      }
    }
  } while (choice != 3);

  SetEndOfRunWork(nullptr);
  if (!FinishEditing(name)) ShowFileInUse("The GLYPHO file was not created.");
}
