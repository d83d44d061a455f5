// Waiting for terminal input: poll() on the terminal and on the resize wake-up pipe, so that an
// idle program sleeps in the kernel. Bytes read go through the decoder into the key queue and
// the mouse driver. While the key queue is full the terminal is not read: the kernel's input
// buffer and the terminal hold what is typed or pasted until the program takes keys. While the
// terminal is smaller than 80 x 25 the program is held here, with the enlarge notice showing,
// until it is large enough again or Esc ends the program. Job control's stop (SIGTSTP) and a
// request to end (SIGTERM, SIGHUP, SIGINT) are carried out here too, on the main thread.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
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

constexpr size_t kReadSize = 4096;
// FlushKeyboard reads and drops at most this much of what is waiting; the rest is flushed.
constexpr size_t kMostDiscarded = 256 * 1024;

// Input was held back for a full key queue at the last look.
bool inputHeld = false;

// Reads what the terminal has sent, at most `most` bytes; false when the terminal is gone.
bool ReadTerminal(size_t most) {
  uint8_t buffer[kReadSize];
  for (;;) {
    ssize_t n = read(terminal.ttyFd, buffer, std::min(most, sizeof(buffer)));
    if (n > 0) {
      DecoderFeed(terminal.decoder, buffer, static_cast<size_t>(n), ClockMs());
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
}

// How many bytes may be read now: as many as the key queue has room for keys, since every key
// takes at least one byte; 0 while decoded keys still wait for room. While the enlarge notice
// shows, keys are thrown away and reading goes on.
size_t ReadableBytes() {
  if (TerminalTooSmall()) return kReadSize;
  if (!terminal.decoder.out.empty()) return 0;
  return static_cast<size_t>(KeyQueueRoom());
}

}  // namespace

void PollInput(int timeoutMs) {
  if (!terminal.started) return;
  PresentScreen();
  int64_t deadline = timeoutMs < 0 ? -1 : ClockMs() + timeoutMs;
  for (;;) {
    bool delivered = DeliverDecodedInput(terminal.decoder);  // keys held back earlier
    size_t readable = ReadableBytes();
    if (readable > 0 && inputHeld) DecoderRestartWait(terminal.decoder, ClockMs());
    inputHeld = readable == 0;
    if (delivered || (inputHeld && deadline < 0)) return;  // keys are waiting for the program

    int64_t now = ClockMs();
    int left = -1;
    if (deadline >= 0 && !TerminalTooSmall())
      left = now >= deadline ? 0 : static_cast<int>(deadline - now);
    // Held input is not timed: the rest of a sequence may be waiting in the kernel.
    int wait = ShorterWait(left, inputHeld ? -1 : DecoderMsUntilTimeout(terminal.decoder, now));

    pollfd fds[2] = {{inputHeld ? -1 : terminal.ttyFd, POLLIN, 0}, {ResizeWakeFd(), POLLIN, 0}};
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
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
        !ReadTerminal(readable)) {
      // The terminal has gone away (hangup without the signal): end as a hangup does, and
      // when hangups are ignored, end all the same rather than wait on a dead terminal.
      EndTerminalRun(SIGHUP);
    }
    if (!inputHeld) DecoderTimePassed(terminal.decoder, ClockMs());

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

void DiscardArrivedKeys() {
  if (!terminal.started) return;
  InputDecoder& decoder = terminal.decoder;
  DecoderDiscardKeys(decoder);
  // What the terminal has sent is read and dropped, so that the mouse's reports in it still
  // count; a sequence left unfinished is dropped too. The kernel's input that was not read in
  // time is flushed.
  for (size_t total = 0; total < kMostDiscarded;) {
    pollfd fd{terminal.ttyFd, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0 || (fd.revents & POLLIN) == 0) break;
    uint8_t buffer[kReadSize];
    ssize_t n = read(terminal.ttyFd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a hangup: the next wait sees it
    DecoderFeed(decoder, buffer, static_cast<size_t>(n), ClockMs());
    DecoderDiscardKeys(decoder);
    total += static_cast<size_t>(n);
  }
  DecoderTimePassed(decoder, ClockMs() + kEscapeTimeoutMs);
  DecoderDiscardKeys(decoder);
  tcflush(terminal.ttyFd, TCIFLUSH);
}
