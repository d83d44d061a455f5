// The editor's warning box: a refusal on rows 21 and 22 that waits for a key and then hides.
#include "editor/editor.h"
#include "screen/screen.h"

namespace {

const char* WarningText(int16_t code) {
  switch (code) {
    case 1:
      return "The Glyphogram will not line up correctly. Try again or press Esc";
    case 2:
      return "This line is used in the final Glyphogram and cannot be left blank.";
    default:
      return nullptr;
  }
}

bool IsMouseMovement(uint8_t code) {
  return code >= MouseUp && code <= MouseRight;
}

}  // namespace

void ShowEditorWarning(int16_t code) {
  const char* text = WarningText(code);
  if (text == nullptr) return;
  const std::string warning = CentreInWidth(text, 76, ' ');
  const std::string prompt = CentreInWidth("Press any key to continue.", 76, ' ');
  PutText(3, 21, Yellow, Red, warning);
  PutText(3, 22, Yellow, Red, prompt);

  // The key that closes the box is consumed, with anything typed before it, so none of it
  // reaches the field edited next. Moving the mouse is not a key press.
  FlushKeyboard();
  while (IsMouseMovement(ReadKeyCode())) {
  }
  FlushKeyboard();

  PutText(3, 21, Blue, Blue, warning);
  PutText(3, 22, Blue, Blue, prompt);
}
