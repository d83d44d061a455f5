// The run-time error exit of the window programs: the window is closed first, then the report
// goes to the standard error stream, as from the terminal programs.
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
