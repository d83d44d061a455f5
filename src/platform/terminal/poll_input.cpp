// Waiting for terminal input: poll() on the terminal and on the resize wake-up pipe, so that an
// idle program sleeps in the kernel. Bytes read go through the decoder into the key queue and
// the mouse driver. While the terminal is smaller than 80 x 25 the program is held here, with
// the enlarge notice showing, until it is large enough again or Esc ends the program. Job
// control's stop (SIGTSTP) and a request to end (SIGTERM, SIGHUP, SIGINT) are carried out here
// too, on the main thread.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/keyboard.h"
#include "platform/system/system_clock.h"
#include "platform/terminal/terminal_state.h"
#include "platform/video.h"

namespace {

constexpr uint8_t kEscapeKey = 27;

// The shorter of two waits, where -1 means no limit.
int ShorterWait(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

// Reads what the terminal has sent; false when the terminal is gone.
bool ReadTerminal() {
  uint8_t buffer[4096];
  for (;;) {
    ssize_t n = read(terminal.ttyFd, buffer, sizeof(buffer));
    if (n > 0) {
      DecoderFeed(terminal.decoder, buffer, static_cast<size_t>(n), ClockMs());
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
}

}  // namespace

void PollInput(int timeoutMs) {
  if (!terminal.started) return;
  PresentScreen();
  int64_t deadline = timeoutMs < 0 ? -1 : ClockMs() + timeoutMs;
  for (;;) {
    int64_t now = ClockMs();
    int left = -1;
    if (deadline >= 0 && !TerminalTooSmall())
      left = now >= deadline ? 0 : static_cast<int>(deadline - now);
    int wait = ShorterWait(left, DecoderMsUntilTimeout(terminal.decoder, now));

    pollfd fds[2] = {{terminal.ttyFd, POLLIN, 0}, {ResizeWakeFd(), POLLIN, 0}};
    int ready = poll(fds, ResizeWakeFd() >= 0 ? 2 : 1, wait);
    if (ready < 0 && errno != EINTR) return;

    bool resized = TakeResizeFlag();
    if (TakeStopFlag()) {
      StopForJobControl();
      TakeResizeFlag();  // the continue's own wake-up: everything is redrawn here
      resized = true;
    }
    if (int sig = EndRequestedBy(); sig != 0) EndTerminalRun(sig);
    if (resized) FollowTerminalSize();
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !ReadTerminal()) {
      // The terminal has gone away (hangup without the signal): end as a hangup does, and
      // when hangups are ignored, end all the same rather than wait on a dead terminal.
      EndTerminalRun(SIGHUP);
    }
    DecoderTimePassed(terminal.decoder, ClockMs());

    if (TerminalTooSmall()) {
      // Typed blind, the user cannot see what a key would do: all are dropped but Esc, which
      // the notice names as the way out.
      for (const DecodedInput& in : terminal.decoder.out) {
        if (!in.isMouse && in.key.ch == kEscapeKey) EndTerminalRun(0);
      }
      terminal.decoder.out.clear();
      continue;
    }
    bool arrived = DeliverDecodedInput(terminal.decoder);
    if (resized) PresentScreen();
    if (arrived || resized) return;
    if (deadline >= 0 && ClockMs() >= deadline) return;
  }
}
