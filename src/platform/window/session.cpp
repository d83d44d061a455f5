// Opening the window at start and closing it at the end, through SDL2.
//
// Environment settings read here:
//   GLYPHO_PIXELS  "square": the 720 x 400 picture with square pixels; otherwise it is shown
//                  at the 4:3 aspect of a PC monitor (720 x 540 at scale 1).
//   GLYPHO_SCALE   a whole number 1-16: the window's starting scale; otherwise the largest
//                  that fits the desktop. The window can be resized; the picture keeps whole
//                  scales inside it.
//   GLYPHO_MOUSE   "off": no mouse, as on a PC without a mouse driver.
//   GLYPHO_FONT    a PSF font file to use instead of the console-data package's default8x16.
#include "platform/session.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/end_of_run.h"
#include "platform/base/mouse.h"
#include "platform/keyboard.h"
#include "platform/system/system_clock.h"
#include "platform/window/window_state.h"

WindowSession windowSession;

namespace {

constexpr int kAspectHeight = kScreenWidthPixels * 3 / 4;  // 540: 720 wide at 4:3
constexpr int kLargestScale = 16;

// The X server gone (killed, the connection lost): the run ends as a closed window ends it,
// rather than by Xlib's own exit. Nothing more may be asked of that display.
int OnDisplayLost(void*) {
  windowSession.displayLost = true;
  EndAsHangup();
}

// Xlib is loaded by SDL itself, so its handler is set through the library already loaded; on
// another video driver (Wayland) there is none and nothing is set.
void FollowDisplayLoss() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using IoErrorHandler = int (*)(void*);
  auto setHandler =
      reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler != nullptr) setHandler(OnDisplayLost);
  dlclose(xlib);  // SDL keeps it loaded
}

[[noreturn]] void FailStart(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::exit(1);
}

bool Setting(const char* name, const char* value) {
  const char* set = std::getenv(name);
  return set != nullptr && std::strcmp(set, value) == 0;
}

int ChosenScale(int logicalHeight) {
  const char* set = std::getenv("GLYPHO_SCALE");
  if (set != nullptr && *set != '\0') {
    char* end = nullptr;
    long scale = std::strtol(set, &end, 10);
    if (*end == '\0' && scale >= 1 && scale <= kLargestScale) return static_cast<int>(scale);
  }
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  constexpr int kTitleBar = 40;  // room for the window manager's decorations
  int scale = std::min(usable.w / kScreenWidthPixels, (usable.h - kTitleBar) / logicalHeight);
  return std::clamp(scale, 1, kLargestScale);
}

}  // namespace

void PlatformStart() {
  WindowSession& s = windowSession;
  if (s.started) return;

  std::string why;
  std::string fontPath = ScreenFontPath();
  if (!LoadScreenFont(fontPath, s.font, why))
    FailStart(why + " (the screen font; install the package " + kScreenFontPackage + ")");

  // SDL's own SIGINT and SIGTERM handlers are left out: ours end the run as the terminal
  // program's do (window_signals.cpp). The screen saver stays allowed, as a puzzle is no film.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's surface is the display's own memory (shared with the X server), not a
  // texture that a 3D renderer copies whole for every change.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    FailStart(std::string("cannot open a window: ") + SDL_GetError());

  s.squarePixels = Setting("GLYPHO_PIXELS", "square");
  int logicalHeight = s.squarePixels ? kScreenHeightPixels : kAspectHeight;
  int scale = ChosenScale(logicalHeight);
  s.window = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, kScreenWidthPixels * scale,
                              logicalHeight * scale, SDL_WINDOW_RESIZABLE);
  if (s.window == nullptr) FailStart(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(s.window, kScreenWidthPixels, logicalHeight);
  FollowDisplayLoss();
  InstallWindowSignalHandlers();
  s.logicalHeight = logicalHeight;
  // The picture is drawn by the program into the window's own surface, not through a 3D
  // renderer: a cursor blink then costs one cell's pixels, not a frame of the whole window.
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (surface == nullptr) FailStart(std::string("cannot draw in the window: ") + SDL_GetError());
  Uint32 layout = surface->format->BytesPerPixel == 4 ? surface->format->format
                                                      : Uint32{SDL_PIXELFORMAT_ARGB8888};
  s.screen = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidthPixels, kScreenHeightPixels, 32, layout);
  if (s.screen == nullptr) FailStart(std::string("cannot draw in the window: ") + SDL_GetError());

  // A call of exit() anywhere closes the window too.
  static bool endAtExit = std::atexit(PlatformEnd) == 0;
  (void)endAtExit;

  KeyQueueClear();
  MouseDriverClearState();
  MouseSetPresent(!Setting("GLYPHO_MOUSE", "off"));
  // The motion counted from here on moves the pointer: the first movement counts in full.
  MouseDriverFeed(MouseReport{MouseReportKind::Motion, 0, 0, 0});
  SDL_ShowCursor(SDL_DISABLE);  // the program's pointer is never shown, as on the PC
  SDL_StartTextInput();
  s.input = WindowInput{};
  s.painter = ScreenPainter{};
  s.frameStale = true;
  s.started = true;
  PresentScreen();
}

void PlatformEnd() {
  WindowSession& s = windowSession;
  if (!s.started) return;
  s.started = false;
  SDL_FreeSurface(s.screen);
  if (!s.displayLost) SDL_DestroyWindow(s.window);
  s.screen = nullptr;
  s.window = nullptr;
  // SDL itself stays loaded until the process ends, which follows at once: shutting it down
  // unloads the X and GL libraries, and their few allocations left behind would then be
  // reported by the leak checker of the sanitizer build without a name to tell them apart.
  MouseSetPresent(false);
}

void ToggleFullScreen() {
  WindowSession& s = windowSession;
  bool full = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  s.frameStale = true;
}

void EndWindowRun(int sig) {
  static bool ending = false;
  if (!ending) {
    ending = true;
    PlatformEnd();
    RunEndOfRunWork();  // the end of a run cut short (end_of_run.h): the editor finishes its files
  }
  // Die of the signal itself, so that whoever started the program sees what it sees when a
  // terminal program ends so.
  signal(sig, SIG_DFL);
  EndProcessAs(sig);
}

void EndAsHangup() {
  EndWindowRun(SIGHUP);
}

bool PlatformInputStarted() {
  return windowSession.started;
}
