// Signal handling of the terminal platform. A request to end (SIGTERM, SIGHUP, SIGINT) is only
// noted, and wakes the input wait through a self-pipe: the main thread ends the run there (see
// end_of_run.h), giving the terminal back and running the program's end work. A second request,
// or kEndGraceSeconds without the run having ended, ends the program at once from the handler.
// That, and a signal that ends the program outright (SIGQUIT and the fatal SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT), gives the terminal back with bytes and modes prepared beforehand,
// using only write and tcsetattr, then dies as the signal says. SIGWINCH wakes the input wait
// too, and so do job control's SIGTSTP (the input wait gives the terminal back and stops the
// program) and SIGCONT (everything is redrawn). The screen library's own SIGTSTP handler is never
// installed: it would leave mouse reporting on while the shell has the terminal.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/write_all.h"
#include "platform/terminal/terminal_state.h"

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                               SIGBUS,  SIGFPE, SIGILL, SIGABRT};
constexpr int kEndSignalCount = sizeof(kEndSignals) / sizeof(kEndSignals[0]);

// How long the end work may take after a request to end before the program ends regardless.
constexpr unsigned kEndGraceSeconds = 10;

bool IsEndRequest(int sig) {
  return sig == SIGTERM || sig == SIGHUP || sig == SIGINT;
}

// Everything the signal code keeps. A handler writes only the volatile sig_atomic_t flags; the
// other fields it reads are set before the handlers are installed or while the signals are
// blocked.
struct SignalState {
  struct sigaction previousAction[kEndSignalCount];
  bool caught[kEndSignalCount] = {};
  struct sigaction previousResizeAction;
  struct sigaction previousStopAction;
  struct sigaction previousContinueAction;
  struct sigaction previousAlarmAction;
  bool stopCaught = false;
  bool installed = false;

  int wakePipe[2] = {-1, -1};
  volatile sig_atomic_t resizePending = 0;
  volatile sig_atomic_t stopPending = 0;
  volatile sig_atomic_t endRequested = 0;  // the signal that asked the run to end, 0 for none

  // What the end handler writes; filled while the signals are blocked.
  char restoreBytes[1024];
  size_t restoreLength = 0;
  int restoreFd = -1;
  termios restoreModes;
  volatile sig_atomic_t restoreReady = 0;
};
SignalState signalState;

void OnEndSignal(int sig) {
  if (signalState.restoreReady) {
    signalState.restoreReady = 0;  // once, even when a second signal arrives meanwhile
    int err = 0;
    WriteAll(signalState.restoreFd, signalState.restoreBytes, signalState.restoreLength,
             err);  // nothing more to do if it fails
    tcsetattr(signalState.restoreFd, TCSANOW, &signalState.restoreModes);
  }
  // Die as the signal says: back to the disposition found at start, and raise it again.
  for (int i = 0; i < kEndSignalCount; ++i) {
    if (kEndSignals[i] == sig) sigaction(sig, &signalState.previousAction[i], nullptr);
  }
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(sig);
}

void WakeInputWait() {
  int savedErrno = errno;
  char wake = 'w';
  ssize_t ignored = write(signalState.wakePipe[1], &wake, 1);  // a full pipe already wakes the wait
  (void)ignored;
  errno = savedErrno;
}

void OnEndRequest(int sig) {
  if (signalState.endRequested != 0 || signalState.wakePipe[1] < 0) {
    OnEndSignal(sig);  // asked twice, or no way to wake the wait: at once
    return;
  }
  signalState.endRequested = sig;
  alarm(kEndGraceSeconds);
  WakeInputWait();
}

// The end work overran its time: end as the first request said, at once.
void OnEndDeadline(int) {
  if (signalState.endRequested != 0) OnEndSignal(signalState.endRequested);
}

// SIGWINCH, and SIGCONT: after a stop of any kind the terminal may show something else.
void OnResize(int) {
  signalState.resizePending = 1;
  WakeInputWait();
}

void OnStop(int) {
  signalState.stopPending = 1;
  WakeInputWait();
}

void BlockEndSignals(sigset_t& old) {
  sigset_t block;
  sigemptyset(&block);
  for (int sig : kEndSignals) sigaddset(&block, sig);
  sigprocmask(SIG_BLOCK, &block, &old);
}

}  // namespace

void InstallSignalHandlers() {
  if (signalState.installed) return;
  signalState.installed = true;
  if (pipe2(signalState.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    signalState.wakePipe[0] = signalState.wakePipe[1] = -1;

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int sig : kEndSignals) sigaddset(&action.sa_mask, sig);
  for (int i = 0; i < kEndSignalCount; ++i) {
    struct sigaction old {};
    sigaction(kEndSignals[i], nullptr, &old);
    signalState.previousAction[i] = old;
    // A signal ignored when the program started (as under nohup) stays ignored.
    signalState.caught[i] = old.sa_handler != SIG_IGN;
    action.sa_handler = IsEndRequest(kEndSignals[i]) ? OnEndRequest : OnEndSignal;
    if (signalState.caught[i]) sigaction(kEndSignals[i], &action, nullptr);
  }
  action.sa_handler = OnEndDeadline;
  sigaction(SIGALRM, &action, &signalState.previousAlarmAction);

  struct sigaction resize {};
  sigemptyset(&resize.sa_mask);
  resize.sa_handler = OnResize;
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, &signalState.previousResizeAction);
  sigaction(SIGCONT, &resize, &signalState.previousContinueAction);

  struct sigaction stop {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = OnStop;
  stop.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, nullptr, &signalState.previousStopAction);
  signalState.stopCaught = signalState.previousStopAction.sa_handler != SIG_IGN;
  if (signalState.stopCaught) sigaction(SIGTSTP, &stop, nullptr);
}

void SetSignalRestore(int fd, const std::string& bytes, const termios& modes) {
  sigset_t old;
  BlockEndSignals(old);
  signalState.restoreLength = bytes.size() < sizeof(signalState.restoreBytes)
                                  ? bytes.size()
                                  : sizeof(signalState.restoreBytes);
  std::memcpy(signalState.restoreBytes, bytes.data(), signalState.restoreLength);
  signalState.restoreFd = fd;
  signalState.restoreModes = modes;
  signalState.restoreReady = fd >= 0 ? 1 : 0;
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void RemoveSignalHandlers() {
  if (!signalState.installed) return;
  signalState.installed = false;
  sigset_t old;
  BlockEndSignals(old);
  signalState.restoreReady = 0;
  for (int i = 0; i < kEndSignalCount; ++i) {
    if (signalState.caught[i]) sigaction(kEndSignals[i], &signalState.previousAction[i], nullptr);
  }
  sigaction(SIGWINCH, &signalState.previousResizeAction, nullptr);
  sigaction(SIGCONT, &signalState.previousContinueAction, nullptr);
  // While the end work runs the deadline stays armed; a new request to end meanwhile finds the
  // signal's own disposition again, and so ends the program at once.
  if (signalState.endRequested == 0) sigaction(SIGALRM, &signalState.previousAlarmAction, nullptr);
  if (signalState.stopCaught) sigaction(SIGTSTP, &signalState.previousStopAction, nullptr);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  for (int& fd : signalState.wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  signalState.resizePending = 0;
  signalState.stopPending = 0;
}

int ResizeWakeFd() {
  return signalState.wakePipe[0];
}

bool TakeResizeFlag() {
  char drain[64];
  while (signalState.wakePipe[0] >= 0 && read(signalState.wakePipe[0], drain, sizeof(drain)) > 0) {
  }
  if (!signalState.resizePending) return false;
  signalState.resizePending = 0;
  return true;
}

int EndRequestedBy() {
  return signalState.endRequested;
}

bool TakeStopFlag() {
  if (!signalState.stopPending) return false;
  signalState.stopPending = 0;
  return true;
}

void StopProcess() {
  // As SIGTSTP's own action: the process stops until continued. In a process group with no
  // shell above it the kernel drops the signal, and the program goes on at once.
  struct sigaction stopDefault {};
  sigemptyset(&stopDefault.sa_mask);
  stopDefault.sa_handler = SIG_DFL;
  struct sigaction ours {};
  sigaction(SIGTSTP, &stopDefault, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigset_t old;
  sigprocmask(SIG_UNBLOCK, &unblock, &old);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}
