// Naming the source file: a small window with a console line input, or the list of the source
// files in the current directory when the name is left empty.
#include "editor/editor.h"
#include "puzzle/puzzle_file.h"
#include "screen/choose_file.h"
#include "screen/file_name.h"
#include "screen/screen.h"

namespace {

constexpr int kNameLength = 15;

// Characters a name may hold: printable ASCII, without path separators (the files live in the
// current directory) and without the characters that no DOS name may hold, wildcards included.
bool NameCharacter(uint8_t ch) {
  if (ch < 32 || ch > 126) return false;
  switch (ch) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return false;
    default:
      return true;
  }
}

std::string TrimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The console's line input as the program sees it: characters echo at the cursor in the text
// colours, Backspace takes back the last one, Esc takes back the whole line, Enter ends it.
// Keys that are not characters are ignored; a character beyond maxLength sounds the error tone.
std::string ReadConsoleLine(int maxLength) {
  const int startColumn = CursorColumn();
  const int row = CursorRow();
  std::string line;
  for (;;) {
    const uint8_t k = ReadKeyCode();
    if (k == KeyEnter) break;
    if (k == KeyBackspace || k == KeyCtrlBackspace || k == KeyEsc) {
      const size_t keep = k == KeyEsc ? 0 : (line.empty() ? 0 : line.size() - 1);
      PlaceCursor(startColumn + static_cast<int>(keep), row);
      WriteAtCursor(RepeatChar(' ', static_cast<int>(line.size() - keep)));
      line.resize(keep);
      PlaceCursor(startColumn + static_cast<int>(keep), row);
    } else if (NameCharacter(k)) {
      if (static_cast<int>(line.size()) >= maxLength) {
        ErrorTone();
        continue;
      }
      line.push_back(static_cast<char>(k));
      WriteAtCursor(std::string(1, static_cast<char>(k)));
    }
  }
  return line;
}

std::string EnterSourceName() {
  const std::string pattern = "*.gsr";
  const bool haveFiles = FileExists(pattern);
  OpenWindow(20, 10, 60, 14, Black, LightGrey, 2);
  PutText(21, 11, Black, LightGrey, "  Enter filename : ");
  PutText(23, 13, Black, LightGrey,
          haveFiles ? " or press <ENTER> for directory" : "    or press <ENTER> to Return");
  SetColors(Black, LightGrey);
  PlaceCursor(40, 11);
  std::string name = TrimSpaces(ReadConsoleLine(kNameLength));
  CloseWindow();

  // A name with nothing before its full stop names no file: taken as no name at all.
  if (StripExtension(name).empty()) name.clear();
  if (name.empty() && haveFiles) name = ChooseFile(pattern);
  if (name.empty()) return std::string();
  return SourceNameFor(name);
}
