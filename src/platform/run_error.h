// The run-time error convention: a failed file or device operation ends the program at once
// with "Runtime error N" and exit code N, after the terminal has been given back. The headless
// platform throws RunErrorExit instead, so that tests can see the number.
#pragma once

#include <string>

// The PC run-time's error numbers.
constexpr int kErrFileNotFound = 2;
constexpr int kErrPathNotFound = 3;
constexpr int kErrTooManyOpenFiles = 4;
constexpr int kErrAccessDenied = 5;
constexpr int kErrDiskRead = 100;
constexpr int kErrDiskWrite = 101;
constexpr int kErrFileNotOpen = 103;
constexpr int kErrWriteProtected = 150;
constexpr int kErrDriveNotReady = 152;
constexpr int kErrDeviceWriteFault = 160;
constexpr int kErrRangeCheck = 201;  // a value outside its type's range: see kMaxRecords

struct RunErrorExit {
  int code;
};

// Provided by each platform (the platform seam, see platform/session.h).
[[noreturn]] void RunError(int code);
