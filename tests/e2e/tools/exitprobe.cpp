// exitprobe: takes the terminal as the programs do, draws a line and waits for a key; then
// leaves by the way the key names, for the end-to-end test of every way out: "q" returns from
// main, "e" ends with a run-time error, "x" throws an exception nobody catches, "n" writes to
// memory it may not touch.
#include <sys/mman.h>

#include <stdexcept>
#include <string>

#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "platform/session.h"
#include "platform/video.h"
#include "screen/screen.h"

namespace {

// A real memory fault: a write to a page that may not be touched (not a null pointer, which the
// undefined-behaviour checker would catch first and report instead).
void Crash() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return;
  *static_cast<volatile int*>(page) = 1;
}

}  // namespace

int main() {
  PlatformStart();
  InitScreen();
  InitInput();
  InitWindows();
  PutText(1, 1, White, Blue, "exitprobe ready");
  SetCursorShape(CursorShape::Hidden);
  for (;;) {
    PollInput(-1);
    while (!KeyQueueEmpty()) {
      switch (KeyQueuePop().ch) {
        case 'q':
          PlatformEnd();
          return 0;
        case 'e':
          RunError(kErrDiskWrite);
        case 'x':
          throw std::runtime_error("nobody catches this");
        case 'n':
          Crash();
          break;
        default:
          break;
      }
    }
  }
}
