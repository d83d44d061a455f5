// The author's-name screen: the name that the whole source file carries in its header, which
// becomes the creator's name of the puzzle file.
#include "editor/editor.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"
#include "screen/edit_field.h"
#include "screen/framed_window.h"
#include "screen/screen.h"
#include "shell_parts/foot_lines.h"

namespace {
constexpr int kAuthorMax = 25;
}

void EnterAuthorName(uint8_t& key) {
  TitledScreen(editorTitle, 1, 1);
  DrawFootLines();
  ReadSource(0);

  SetTextForeground(Yellow);
  PlaceCursor(25, 10);
  WriteAtCursor("Enter or edit the Author's name. ");
  PlaceCursor(23, 16);
  WriteAtCursor("Press F10 to continue or Esc to quit");
  PlaceCursor(15, 13);
  WriteAtCursor("Author's Name : ");

  SetColors(Black, Cyan);
  PlaceCursor(31, 13);
  WriteAtCursor(RepeatChar(' ', kAuthorMax));

  std::string field = PadToWidth(workRecord.description.substr(0, kAuthorMax), kAuthorMax, ' ');
  for (;;) {
    do {
      key = KeySpace;
      EditField(field, 32, 13, key);
      if (key == KeyEsc) return;
    } while (key != KeyF10);
    if (!IsAllBlank(field)) break;
    ShowEditorWarning(2);
    SetColors(Black, Cyan);
  }

  const std::string name = StripTrailing(field, ' ');
  creatorName = name;
  workRecord.description = name;
  WriteSource(0);

  CloseRecordFile(sourceFile);  // the hold on the file stays
  OpenRecordFile(sourceFile);
  SeekRecord(sourceFile, 1);
}
