// The announcement page, the printer's not-ready message and the printing of the request form.
#include "info/announcement.h"

#include <cstdint>

#include "platform/printer.h"
#include "platform/run_error.h"
#include "screen/framed_window.h"
#include "screen/printer_status.h"
#include "screen/screen.h"
#include "shell_parts/foot_lines.h"

// Paints the announcement page row by row, waits for a single key, and on Y or y sends the request
// form to the printer if it is ready. Page and form texts are both fetched by number. The cursor
// stays hidden until the answer, including a printer message, has been dealt with.
void ShowAnnouncement() {
  TitledScreen(" FREE  DEMO  PROGRAMS ", 2, 1);
  DrawBottomLine();
  SetCursorShape(CursorShape::Hidden);
  for (int row = kPageFirstRow; row <= kPageLastRow; ++row) {
    const std::string text = AnnouncementRow(row);
    if (!text.empty()) PutText(3, row, White, Blue, text);
  }
  const uint8_t key = ReadKeyCode();
  if (key == 'Y' || key == 'y') {
    if (PrinterReady()) {
      PrintRequestForm();
    } else {
      ReportPrinterNotReady();
    }
  }
  SetCursorShape(CursorShape::Underline);
}

void ReportPrinterNotReady() {
  ShowMessage(25, 12, Yellow, Red, 2, " The printer is not ready ");
}

void PrintRequestForm() {
  for (int line = 1; line <= kFormLineCount; ++line) {
    // Empty form lines are written too, as bare line ends that keep the spacing.
    if (!PrinterWrite(RequestFormLine(line) + "\r\n")) RunError(PrinterFailureCode());
  }
  if (!PrinterEndJob()) RunError(PrinterFailureCode());
}
