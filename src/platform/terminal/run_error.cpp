// The run-time error exit on the real terminal: the terminal is given back first, so that the
// report stays readable on the normal screen.
#include "platform/run_error.h"

#include <cstdio>
#include <cstdlib>

#include "platform/session.h"

void RunError(int code) {
  PlatformEnd();
  std::fprintf(stderr, "Runtime error %d\n", code);
  std::fflush(stderr);
  std::exit(code);
}
