// The emulated two-button mouse driver. Terminal reports give absolute cells; the driver's own
// pointer moves by the difference between successive reports, so that parking it (as the
// program does on the PC) measures movement from the moment it was parked. The wheel moves the
// pointer two rows per notch.
#include <algorithm>

#include "platform/base/mouse.h"

namespace {
bool present = false;  // set by the platform at start; the driver's reset keeps it

// The driver's state; MouseDriverClearState puts it back to this.
struct MouseDriverState {
  bool leftDown = false;
  bool rightDown = false;
  int pointerColumn = 40;
  int pointerRow = 13;
  bool haveLastReport = false;  // lastColumn and lastRow hold the terminal pointer's cell
  int lastColumn = 0;
  int lastRow = 0;
  int pressCount[2] = {0, 0};
  bool heldReported[2] = {false, false};
};
MouseDriverState driver;

void MovePointer(int dColumn, int dRow) {
  driver.pointerColumn = std::clamp(driver.pointerColumn + dColumn, 1, 80);
  driver.pointerRow = std::clamp(driver.pointerRow + dRow, 1, 25);
}

void TrackTerminalPointer(int column, int row) {
  if (driver.haveLastReport) MovePointer(column - driver.lastColumn, row - driver.lastRow);
  driver.haveLastReport = true;
  driver.lastColumn = column;
  driver.lastRow = row;
}
}  // namespace

void MouseSetPresent(bool isPresent) {
  present = isPresent;
}
bool MousePresent() {
  return present;
}

void MouseDriverFeed(const MouseReport& report) {
  switch (report.kind) {
    case MouseReportKind::WheelUp:
      MovePointer(0, -2);
      return;
    case MouseReportKind::WheelDown:
      MovePointer(0, 2);
      return;
    case MouseReportKind::Motion:
      TrackTerminalPointer(report.column, report.row);
      return;
    case MouseReportKind::Press:
      TrackTerminalPointer(report.column, report.row);
      if (report.button == kMouseLeft) {
        driver.leftDown = true;
        ++driver.pressCount[kMouseLeft];
        driver.heldReported[kMouseLeft] = false;
      } else if (report.button == kMouseRight) {
        driver.rightDown = true;
        ++driver.pressCount[kMouseRight];
        driver.heldReported[kMouseRight] = false;
      }
      return;
    case MouseReportKind::Release:
      TrackTerminalPointer(report.column, report.row);
      // Some protocols do not say which button was released: then all are up.
      if (report.button == kMouseLeft || report.button < 0) {
        driver.leftDown = false;
        driver.heldReported[kMouseLeft] = false;
      }
      if (report.button == kMouseRight || report.button < 0) {
        driver.rightDown = false;
        driver.heldReported[kMouseRight] = false;
      }
      return;
  }
}

MouseStatus MouseGetStatus() {
  return MouseStatus{driver.leftDown, driver.rightDown, driver.pointerColumn, driver.pointerRow};
}

void MouseSetPointer(int column, int row) {
  driver.pointerColumn = std::clamp(column, 1, 80);
  driver.pointerRow = std::clamp(row, 1, 25);
}

void MouseForgetHeld(int button) {
  if (button == kMouseLeft) driver.leftDown = false;
  if (button == kMouseRight) driver.rightDown = false;
}

bool MouseHeldReported(int button) {
  return (button == kMouseLeft || button == kMouseRight) && driver.heldReported[button];
}

void MouseMarkHeldReported(int button) {
  if (button == kMouseLeft || button == kMouseRight) driver.heldReported[button] = true;
}

int MouseTakePressCount(int button) {
  if (button != kMouseLeft && button != kMouseRight) return 0;
  int n = driver.pressCount[button];
  driver.pressCount[button] = 0;
  return n;
}

void MouseResetDriver() {
  driver.pressCount[kMouseLeft] = 0;
  driver.pressCount[kMouseRight] = 0;
}

void MouseDriverClearState() {
  driver = {};
}
