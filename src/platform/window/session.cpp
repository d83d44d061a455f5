// Opening the window at start and closing it at the end, through SDL2. The window opens only on
// a video driver that shows one on a desktop (X11 or Wayland); the settings it reads are in
// window_settings.h, and GLYPHO_FONT names another PSF console font file.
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
#include <vector>

#include "platform/base/end_of_run.h"
#include "platform/base/mouse.h"
#include "platform/base/shown_name.h"
#include "platform/keyboard.h"
#include "platform/system/system_clock.h"
#include "platform/window/window_settings.h"
#include "platform/window/window_state.h"

WindowSession windowSession;

namespace {

constexpr int kAspectHeight = kScreenWidthPixels * 3 / 4;  // 540: 720 wide at 4:3
constexpr int kTitleBar = 40;  // room for the window manager's decorations
// The video drivers that show a window on a desktop, in the order they are tried.
constexpr const char* kDesktopDrivers[] = {"x11", "wayland"};

// The X server gone (killed, the connection lost): the run ends as a hangup ends the terminal
// programs, rather than by Xlib's own exit. Nothing more may be asked of that display.
int OnDisplayLost(void*) {
  windowSession.displayLost = true;
  EndWindowRun(SIGHUP);
}

// A request the server refused, such as one about a window that the window manager destroyed a
// moment before (it was ending or being replaced): nothing is lost, the run goes on. Xlib's own
// handler would end the program with status 1.
int OnRefusedRequest(void*, void*) {
  return 0;
}

// Xlib is loaded by SDL itself, so its handlers are set through the library already loaded; on
// another video driver (Wayland) there is none and nothing is set.
void FollowDisplayLoss() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using IoErrorHandler = int (*)(void*);
  auto setHandler =
      reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler != nullptr) setHandler(OnDisplayLost);
  using ErrorHandler = int (*)(void*, void*);
  auto setErrorHandler =
      reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
  if (setErrorHandler != nullptr) setErrorHandler(OnRefusedRequest);
  dlclose(xlib);  // SDL keeps it loaded
}

[[noreturn]] void FailStart(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::exit(1);
}

void Complain(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
}

// Only a driver that shows a window: SDL's own choice could be a console or no screen at all.
// A driver named in SDL_VIDEODRIVER is tried alone.
bool StartDesktopVideo(std::string& why) {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  if (named != nullptr && *named != '\0') {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = SDL_GetError();
      return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* desktop : kDesktopDrivers)
      if (driver != nullptr && std::strcmp(driver, desktop) == 0) return true;
    why = std::string("the video driver ") + (driver != nullptr ? driver : "?") +
          " shows no window (SDL_VIDEODRIVER)";
    return false;
  }
  for (const char* desktop : kDesktopDrivers) {
    // Wayland only where a compositor is named: its library complains on stderr otherwise.
    const char* compositor = std::getenv("WAYLAND_DISPLAY");
    if (std::strcmp(desktop, "wayland") == 0 && (compositor == nullptr || *compositor == '\0'))
      continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, desktop);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  const char* display = std::getenv("DISPLAY");
  why = display == nullptr || *display == '\0'
            ? std::string("no display to open the window on (DISPLAY is not set)")
            : "cannot reach the display " + ShownName(display);
  return false;
}

// The window's starting size: the picture at its whole scale (GLYPHO_SCALE), or at the largest
// whole scale that fits the desktop's usable area; smaller, at the picture's aspect, where not
// even scale 1 fits.
void StartingSize(const WindowSettings& settings, int logicalHeight, int& width, int& height) {
  SDL_Rect usable{0, 0, kScreenWidthPixels, logicalHeight + kTitleBar};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 1 << 14, 1 << 14};
  const int roomHeight = std::max(1, usable.h - kTitleBar);
  int fits = std::min(usable.w / kScreenWidthPixels, roomHeight / logicalHeight);
  fits = std::min(fits, kLargestScale);
  int scale = fits;
  if (settings.scale > 0) {
    scale = settings.scale;
    if (scale > fits) {
      Complain("GLYPHO_SCALE=" + std::to_string(scale) + " does not fit the desktop (" +
               std::to_string(usable.w) + " x " + std::to_string(usable.h) + "); " +
               (fits >= 1 ? "scale " + std::to_string(fits) : std::string("a smaller window")) +
               " is used");
      scale = fits;
    }
  }
  if (scale >= 1) {
    width = kScreenWidthPixels * scale;
    height = logicalHeight * scale;
    return;
  }
  Viewport fitted = FitViewport(usable.w, roomHeight, logicalHeight);
  width = fitted.width;
  height = fitted.height;
}

}  // namespace

void PlatformStart() {
  WindowSession& s = windowSession;
  if (s.started) return;

  std::vector<std::string> complaints;
  const WindowSettings settings =
      ReadWindowSettings([](const char* name) { return std::getenv(name); }, complaints);
  for (const std::string& complaint : complaints) Complain(complaint);

  std::string why;
  const char* fontSet = std::getenv("GLYPHO_FONT");
  if (!LoadScreenFont(ScreenFontPath(), s.font, why)) {
    if (fontSet != nullptr && *fontSet != '\0') FailStart("GLYPHO_FONT: " + why);
    FailStart(why + " (the screen font; install the package " + kScreenFontPackage + ")");
  }

  // SDL's own SIGINT and SIGTERM handlers are left out: ours end the run as the terminal
  // program's do (window_signals.cpp). The screen saver stays allowed, as a puzzle is no film.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A close of the window is one request (the window event), not a second one to quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The window's surface is the display's own memory (shared with the X server), not a
  // texture that a 3D renderer copies whole for every change.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!StartDesktopVideo(why)) FailStart(why);

  s.squarePixels = settings.squarePixels;
  s.fixedScale = settings.scale;
  s.soundOff = settings.soundOff;
  int logicalHeight = s.squarePixels ? kScreenHeightPixels : kAspectHeight;
  int width = 0, height = 0;
  StartingSize(settings, logicalHeight, width, height);
  s.window = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
  if (s.window == nullptr) FailStart(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(s.window, kScreenWidthPixels / 4, logicalHeight / 4);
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

  // A call of exit() from elsewhere (Xlib's own end when its connection fails) lets the window
  // go without asking anything of the display, which may be gone: its server removes the
  // window of a client that has ended.
  static bool endAtExit = std::atexit([] {
                            windowSession.displayLost = true;
                            PlatformEnd();
                          }) == 0;
  (void)endAtExit;

  KeyQueueClear();
  MouseDriverClearState();
  MouseSetPresent(!settings.mouseOff);
  // The motion counted from here on moves the pointer: the first movement counts in full.
  MouseDriverFeed(MouseReport{MouseReportKind::Motion, 0, 0, 0});
  SDL_ShowCursor(SDL_DISABLE);  // the program's pointer is never shown, as on the PC
  SDL_StartTextInput();
  s.input = WindowInput{};
  s.input.focused = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  s.painter = ScreenPainter{};
  s.painter.palette = settings.palette;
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
    // A close or a lost display not finished in time ends as a hangup: the next editor run
    // mends the pair.
    ArmEndDeadline(sig != 0 ? sig : SIGHUP);
    PlatformEnd();
    RunEndOfRunWork();  // the end of a run cut short (end_of_run.h): the editor finishes its files
  }
  // Die of the signal itself, so that whoever started the program sees what it sees when a
  // terminal program ends so.
  if (sig != 0) signal(sig, SIG_DFL);
  EndProcessAs(sig);
}

bool PlatformInputStarted() {
  return windowSession.started;
}
