// The end of a run that did not end through the program's own way out (see end_of_run.h), on
// the main thread at the input wait: the terminal is given back first (writes to a terminal that
// has hung up fail, and are let go), then the program's end work runs, then the process ends.
#include "platform/base/end_of_run.h"
#include "platform/session.h"
#include "platform/terminal/terminal_state.h"

void EndTerminalRun(int sig) {
  static bool ending = false;
  if (!ending) {
    ending = true;
    PlatformEnd();
    RunEndOfRunWork();
  }
  EndProcessAs(sig);
}
