// A two-button mouse driver, emulated from the terminal's mouse reports: buttons held, press
// counters, and a pointer cell that the program can park. The terminal reports absolute
// cells; the driver moves its own pointer by the difference between reports, so a parked
// pointer measures movement from where the terminal pointer was when it was parked.
#pragma once

#include <cstdint>

enum class MouseReportKind : uint8_t { Press, Release, Motion, WheelUp, WheelDown };

struct MouseReport {
  MouseReportKind kind;
  int button;  // 0 left, 1 right, 2 middle (Press, Release); -1 on Release: all buttons
  int column;  // 1-based terminal cell of the pointer
  int row;
};

constexpr int kMouseLeft = 0;
constexpr int kMouseRight = 1;

// Set by the platform at start: whether there is a mouse (the terminal reports mouse events
// and the user has not turned it off).
void MouseSetPresent(bool present);
bool MousePresent();

// Feeds one terminal report into the driver (called by the platform's input decoding).
void MouseDriverFeed(const MouseReport& report);

struct MouseStatus {
  bool leftDown;
  bool rightDown;
  int column;  // the driver's pointer cell, 1-80
  int row;     // 1-25
};

MouseStatus MouseGetStatus();
void MouseSetPointer(int column, int row);  // park the pointer
int MouseTakePressCount(int button);        // presses since the last query of that button; clears
void MouseResetDriver();                    // driver function 0: clears the press counters
// A press that has been consumed: the button counts as up from now on, even while it is still
// held, until it is pressed again.
void MouseForgetHeld(int button);

// Whether the button has given its code since it went down: while it stays held, its codes are
// repeats. A press or a release of the button clears the mark.
bool MouseHeldReported(int button);
void MouseMarkHeldReported(int button);

// Back to the state at start: buttons up, pointer at the centre, no report seen, counters 0.
void MouseDriverClearState();
