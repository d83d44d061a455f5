// Leaving the editor: the compaction of the source file when Glyphograms are marked, and the
// puzzle file rebuilt when anything changed, under a "Please wait" window.
#include "editor/editor.h"
#include "platform/video.h"
#include "puzzle/source_file.h"
#include "screen/pick_list.h"
#include "screen/screen.h"
#include "shell/shell.h"

void FinishEditing(const std::string& name) {
  SetColors(14, 1);
  TitledScreen(editorTitle, 1, 1);
  DrawFootLines();
  OpenWindow(16, 10, 64, 12, 14, 4, 2);
  PutText(18, 11, 14, 4, "Creating the GLYPHO file ...  Please wait.");
  PresentScreen();  // the work below does not wait, so show the window now

  if (compactionPending) {
    CompactSourceFile(name);
    sourceChanged = true;
  }
  if (sourceChanged && FileExists(name)) BuildPuzzleFile(name);
  if (RecordFileIsOpen(sourceFile)) CloseSourceFile();
  CloseWindow();
}
