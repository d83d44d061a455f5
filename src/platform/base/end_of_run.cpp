// The end work's one slot, and the last step of an abrupt end.
#include "platform/base/end_of_run.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

EndOfRunWork endWork = nullptr;
CloseQuestion closeQuestion = nullptr;

}  // namespace

void SetEndOfRunWork(EndOfRunWork work) {
  endWork = work;
}

void RunEndOfRunWork() {
  EndOfRunWork work = endWork;
  endWork = nullptr;
  if (work != nullptr) work();
}

void SetCloseQuestion(CloseQuestion question) {
  closeQuestion = question;
}

bool AskBeforeClosing() {
  return closeQuestion == nullptr || closeQuestion();
}

bool WorkAtClose() {
  return closeQuestion != nullptr || endWork != nullptr;
}

void EndProcessAs(int sig) {
  // The signal path ends without flushing stdio, so buffered output has to be written out before
  // it.
  std::fflush(nullptr);
  if (sig == 0) std::exit(0);
  RaiseAgain(sig);
}

void RaiseAgain(int sig) {
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  // A signal is normally blocked inside its own handler; raised while blocked it would just stay
  // pending, and the process would not die of it.
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(sig);
  // Reached when the signal is ignored or its handler returns; SIGINT, 2, then gives 130.
  _exit(128 + sig);
}
