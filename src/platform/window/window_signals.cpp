// Signals of the window programs. A request to end (SIGTERM, SIGHUP, SIGINT) is only noted: the
// handler writes the signal's number to a pipe, on which one watcher thread sleeps (using no
// processor time) until then; the thread turns it into an SDL event, which wakes the event wait,
// and the main thread ends the run there as a closed window does (end_of_run.h), dying of that
// signal. A second request, or kEndGraceSeconds without the run having ended, ends the program
// at once. No file work and no SDL call happens in a handler.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/end_of_run.h"
#include "platform/window/window_state.h"

namespace {

constexpr int kEndRequests[] = {SIGTERM, SIGHUP, SIGINT};
constexpr unsigned kEndGraceSeconds = 10;

int requestPipe[2] = {-1, -1};
Uint32 endEventType = static_cast<Uint32>(-1);
volatile sig_atomic_t endRequested = 0;

// Dies of `sig` at once, by its default action.
void DieOf(int sig) {
  struct sigaction fallback {};
  sigemptyset(&fallback.sa_mask);
  fallback.sa_handler = SIG_DFL;
  sigaction(sig, &fallback, nullptr);
  RaiseAgain(sig);
}

void OnEndRequest(int sig) {
  if (endRequested != 0) DieOf(sig);  // asked twice: at once
  endRequested = sig;
  alarm(kEndGraceSeconds);
  const int savedErrno = errno;
  const char number = static_cast<char>(sig);
  if (write(requestPipe[1], &number, 1) != 1) DieOf(sig);  // no way to wake the wait
  errno = savedErrno;
}

// The end work overran its time: end as the first request said.
void OnEndDeadline(int) {
  if (endRequested != 0) DieOf(endRequested);
}

int WatchRequests(void*) {
  char number = 0;
  ssize_t got;
  do {
    got = read(requestPipe[0], &number, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1) return 0;
  SDL_Event event{};
  event.type = endEventType;
  event.user.code = number;
  SDL_PushEvent(&event);  // safe from any thread; it wakes the main thread's wait
  return 0;
}

}  // namespace

void InstallWindowSignalHandlers() {
  endEventType = SDL_RegisterEvents(1);
  if (endEventType == static_cast<Uint32>(-1)) return;
  if (pipe2(requestPipe, O_CLOEXEC) != 0) return;
  SDL_Thread* watcher = SDL_CreateThread(WatchRequests, "end requests", nullptr);
  if (watcher == nullptr) return;  // the signals keep their own effect
  SDL_DetachThread(watcher);

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int sig : kEndRequests) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;
  for (int sig : kEndRequests) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    // A signal ignored when the program started (as under nohup) stays ignored.
    if (old.sa_handler == SIG_IGN) continue;
    action.sa_handler = OnEndRequest;
    sigaction(sig, &action, nullptr);
  }
  action.sa_handler = OnEndDeadline;
  sigaction(SIGALRM, &action, nullptr);
}

void ArmEndDeadline(int sig) {
  if (endRequested != 0) return;  // a signal's request has armed it already
  endRequested = sig;
  alarm(kEndGraceSeconds);
}

int EndRequestOf(const SDL_Event& event) {
  return endEventType != static_cast<Uint32>(-1) && event.type == endEventType ? event.user.code
                                                                               : 0;
}
