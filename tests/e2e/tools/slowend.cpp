// slowend: takes the terminal as the programs do, with end work that never finishes by itself
// (it sleeps a minute, writing "end work began" to the file ENDWORK first), and waits for keys;
// for the end-to-end test of the deadline of a run cut short.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "platform/base/end_of_run.h"
#include "platform/keyboard.h"
#include "platform/session.h"
#include "screen/screen.h"

namespace {

void SlowWork() {
  const int fd = open("ENDWORK", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    const char text[] = "end work began\n";
    if (write(fd, text, sizeof text - 1) < 0) {
      // the test sees no file
    }
    close(fd);
  }
  timespec minute{60, 0};
  while (nanosleep(&minute, &minute) != 0) {
  }
}

}  // namespace

int main() {
  PlatformStart();
  InitScreen();
  InitInput();
  InitWindows();
  PutText(1, 1, White, Blue, "slowend ready");
  SetCursorShape(CursorShape::Hidden);
  SetEndOfRunWork(SlowWork);
  for (;;) {
    PollInput(-1);
    KeyQueueClear();
  }
}
