// The line input field: typing, overwrite and insert, deleting, the cursor keys and the keys
// that end the field.
#include "screen/edit_field.h"

#include "screen/screen.h"

namespace {

bool IsEndingKey(uint8_t k) {
  return k == KeyEnter || k == KeyEsc || k == KeyF10 || k == KeyUp || k == KeyPgUp ||
         k == KeyDown || k == KeyPgDn;
}

// The state of one call: the field's place, its text and the cursor position p (1-based).
struct Field {
  std::string& text;
  int column;
  int row;
  int width;
  int p;
};

void MoveLeft(Field& f) {
  if (f.p > 1) --f.p;
  PlaceCursor(f.column + f.p - 1, f.row);
}

void MoveRight(Field& f) {
  if (f.p < f.width) ++f.p;
  PlaceCursor(f.column + f.p - 1, f.row);
}

void Redraw(const Field& f) {
  PlaceCursor(f.column, f.row);
  WriteAtCursor(f.text);
}

// Removes the character under the cursor, closing the gap with a space at the end. A space
// under the cursor stays: nothing moves, so no character typed further on is lost.
void DeleteAtCursor(Field& f) {
  const size_t at = static_cast<size_t>(f.p - 1);
  if (f.text[at] != ' ') {
    f.text.erase(at, 1);
    f.text.push_back(' ');
  }
  Redraw(f);
  PlaceCursor(f.column + f.p - 1, f.row);
}

}  // namespace

bool FieldAccepts(uint8_t ch, FieldCharacters characters) {
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return true;
  switch (ch) {
    case ' ':
    case '\'':
    case '-':
    case '.':
    case '?':
      return true;
    case '!':
      return characters == FieldCharacters::Full;
    default:
      return false;
  }
}

void EditField(std::string& text, int column, int row, uint8_t& lastKey,
               FieldCharacters characters) {
  if (lastKey == KeyF10) return;
  if (text.empty()) text.push_back(' ');  // a field is at least one cell wide
  Field f{text, column, row, static_cast<int>(text.size()), 1};
  bool insertMode = false;

  Redraw(f);
  PlaceCursor(column, row);
  for (;;) {
    const uint8_t k = ReadKeyCode();
    if (IsEndingKey(k)) {
      if (k == KeyEsc) {
        text.clear();
        lastKey = KeyEsc;
      } else if (k == KeyF10) {
        lastKey = KeyF10;
      }
      break;
    }
    switch (k) {
      case KeyBackspace:
      case KeyCtrlBackspace:
        MoveLeft(f);
        DeleteAtCursor(f);
        break;
      case KeyLeft:
        MoveLeft(f);
        break;
      case KeyRight:
        MoveRight(f);
        break;
      case KeyDel:
        DeleteAtCursor(f);
        break;
      case KeyIns:
        insertMode = !insertMode;
        SetCursorShape(insertMode ? CursorShape::Block : CursorShape::Underline);
        break;
      case KeyHome:
        f.p = 1;
        MoveLeft(f);
        break;
      case KeyEnd:
        f.p = static_cast<int>(StripTrailing(text, ' ').size());
        MoveRight(f);
        break;
      default:
        // Codes from 128 up are extended keys and mouse actions, never characters to type.
        if (k < 128 && FieldAccepts(k, characters)) {
          const size_t at = static_cast<size_t>(f.p - 1);
          if (insertMode) {
            text.insert(at, 1, static_cast<char>(k));
            text.resize(static_cast<size_t>(f.width));
          } else {
            text[at] = static_cast<char>(k);
          }
          Redraw(f);
          MoveRight(f);
        }
        break;
    }
  }
  SetCursorShape(CursorShape::Underline);
}
