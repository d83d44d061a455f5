// The emulated two-button mouse driver. Terminal reports give absolute cells; the driver's own
// pointer moves by the difference between successive reports, so that parking it (as the
// program does on the PC) measures movement from the moment it was parked. The wheel moves the
// pointer two rows per notch.
#include <algorithm>

#include "platform/mouse.h"

namespace {
bool present = false;
bool leftDown = false;
bool rightDown = false;
int pointerColumn = 40;
int pointerRow = 13;
bool haveLastReport = false;
int lastColumn = 0;
int lastRow = 0;
int pressCount[2] = {0, 0};

void MovePointer(int dColumn, int dRow) {
  pointerColumn = std::clamp(pointerColumn + dColumn, 1, 80);
  pointerRow = std::clamp(pointerRow + dRow, 1, 25);
}

void TrackTerminalPointer(int column, int row) {
  if (haveLastReport) MovePointer(column - lastColumn, row - lastRow);
  haveLastReport = true;
  lastColumn = column;
  lastRow = row;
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
        leftDown = true;
        ++pressCount[kMouseLeft];
      } else if (report.button == kMouseRight) {
        rightDown = true;
        ++pressCount[kMouseRight];
      }
      return;
    case MouseReportKind::Release:
      TrackTerminalPointer(report.column, report.row);
      // Some protocols do not say which button was released: then all are up.
      if (report.button == kMouseLeft || report.button < 0) leftDown = false;
      if (report.button == kMouseRight || report.button < 0) rightDown = false;
      return;
  }
}

MouseStatus MouseGetStatus() {
  return MouseStatus{leftDown, rightDown, pointerColumn, pointerRow};
}

void MouseSetPointer(int column, int row) {
  pointerColumn = std::clamp(column, 1, 80);
  pointerRow = std::clamp(row, 1, 25);
}

void MouseForgetHeld(int button) {
  if (button == kMouseLeft) leftDown = false;
  if (button == kMouseRight) rightDown = false;
}

int MouseTakePressCount(int button) {
  if (button != kMouseLeft && button != kMouseRight) return 0;
  int n = pressCount[button];
  pressCount[button] = 0;
  return n;
}

void MouseResetDriver() {
  pressCount[kMouseLeft] = 0;
  pressCount[kMouseRight] = 0;
}

void MouseDriverClearState() {
  leftDown = rightDown = false;
  pointerColumn = 40;
  pointerRow = 13;
  haveLastReport = false;
  pressCount[kMouseLeft] = pressCount[kMouseRight] = 0;
}
