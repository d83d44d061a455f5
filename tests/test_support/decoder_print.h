// The decoder's types as GoogleTest compares and prints them, so that a failing table row shows
// the keys and mouse reports by name ("key 0/59", "press of button 0 at 10,5").
#pragma once

#include <ostream>

#include "platform/base/input_decode.h"

inline bool operator==(const PcKey& a, const PcKey& b) {
  return a.ch == b.ch && a.scan == b.scan;
}

inline bool operator==(const MouseReport& a, const MouseReport& b) {
  return a.kind == b.kind && a.button == b.button && a.column == b.column && a.row == b.row;
}

// A key compares by its key, a mouse report by its report.
inline bool operator==(const DecodedInput& a, const DecodedInput& b) {
  if (a.isMouse != b.isMouse) return false;
  return a.isMouse ? a.mouse == b.mouse : a.key == b.key;
}

inline void PrintTo(const PcKey& key, std::ostream* os) {
  *os << "key " << int(key.ch) << "/" << int(key.scan);
}

inline void PrintTo(MouseReportKind kind, std::ostream* os) {
  constexpr const char* kNames[] = {"press", "release", "motion", "wheel up", "wheel down"};
  const int n = static_cast<int>(kind);
  *os << (n >= 0 && n < 5 ? kNames[n] : "kind ?");
}

inline void PrintTo(const MouseReport& report, std::ostream* os) {
  PrintTo(report.kind, os);
  *os << " of button " << report.button << " at " << report.column << "," << report.row;
}

inline void PrintTo(const DecodedInput& input, std::ostream* os) {
  if (input.isMouse) {
    PrintTo(input.mouse, os);
  } else {
    PrintTo(input.key, os);
  }
}
