// Leaving the editor: when this run changed the source file, or found its puzzle file out of
// step, the compaction of the source file when Glyphograms are marked and the puzzle file
// rebuilt, under a "Please wait" window. A run that only viewed writes nothing.
#include "editor/editor.h"
#include "platform/files/record_file.h"
#include "platform/video.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"
#include "screen/choose_file.h"
#include "screen/framed_window.h"
#include "screen/screen.h"
#include "shell_parts/foot_lines.h"

bool FinishEditing(const std::string& name) {
  SetColors(Yellow, Blue);
  TitledScreen(editorTitle, 1, 1);
  DrawFootLines();
  OpenWindow(16, 10, 64, 12, Yellow, Red, 2);
  PutText(18, 11, Yellow, Red, "Creating the GLYPHO file ...  Please wait.");
  PresentScreen();  // the work below does not wait, so show the window now

  // A run killed between the compaction and the rebuild (or before it was left) left a puzzle
  // file that no longer matches its source: this run finishes that work.
  if (!sourceChanged && !PuzzleFileInStep(name)) sourceChanged = true;
  // A file that another program keeps locked (a player stopped while it saves) is not waited
  // for in vain: nothing is written rather than the program ended.
  const bool free = !sourceChanged || (FileFreeForReplacing(PuzzleNameFor(name)) &&
                                       (!compactionPending || FileFreeForReplacing(name)));
  if (free && sourceChanged && compactionPending) CompactSourceFile(name);
  if (free && sourceChanged && FileExists(name)) BuildPuzzleFile(name);
  if (RecordFileIsOpen(sourceFile)) CloseSourceFile();
  CloseWindow();
  return free;
}
