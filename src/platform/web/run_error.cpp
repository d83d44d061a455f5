// The run-time error exit on the page: the screen stays as it was, the page shows the report
// ("Runtime error N") and the program ends with that status.
#include "platform/run_error.h"

#include <emscripten.h>

#include <string>

#include "platform/session.h"
#include "platform/web/web_state.h"

void RunError(int code) {
  PlatformEnd();
  PageProgramEnded(code, "Runtime error " + std::to_string(code));
  emscripten_force_exit(code);
  __builtin_unreachable();
}
