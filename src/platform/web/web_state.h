// State shared by the parts of the web platform, and its calls to the page (page_calls.cpp,
// each answered by the page's script, web/glypho-page.js, as Module.glyphoPage). Used only
// inside src/platform/web and by the web build's entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/window/cell_pixels.h"

struct WebSession {
  bool started = false;
  ScreenFont font{};
  ScreenPainter painter;
  std::vector<uint32_t> pixels;  // the 720 x 400 picture, in the canvas's RGBA byte order
  std::vector<PcKey> heldKeys;   // translated, waiting for room in the key queue (oldest first)
  int64_t mickeysX = 0;          // pointer-lock motion summed since the start
  int64_t mickeysY = 0;
  int reportedColumn = 0;  // the cell last reported to the mouse driver (motion / 8)
  int reportedRow = 0;
  bool warningBeforeLeaving = false;  // as last told to the page
};

extern WebSession webSession;

// Where the build puts the font and the folder the page's storage is mounted on.
constexpr const char* kWebFontPath = "/data/default8x16.psf";

// Pointer motion (CSS pixels under pointer lock) that moves the driver's pointer one cell, as
// the window's mouse does.
constexpr int kWebMickeysPerCell = 8;

// One input event as the page queued it.
enum class WebEventKind : int32_t { None, Key, Motion, Press, Release, Wheel, ReleaseAll };
constexpr int32_t kWebModShift = 1;
constexpr int32_t kWebModCtrl = 2;
constexpr int32_t kWebModAlt = 4;
constexpr int32_t kWebModAltGraph = 8;
constexpr int32_t kWebModNumLock = 16;
constexpr int kWebCodeSize = 32;
struct WebEventRecord {
  int32_t kind;             // WebEventKind
  int32_t character;        // a key's one character (KeyboardEvent.key), 0 for none
  int32_t mods;             // kWebMod* bits
  int32_t dx, dy;           // motion; dy's sign for the wheel (negative: up)
  int32_t button;           // 0 left, 1 right, 2 middle
  char code[kWebCodeSize];  // KeyboardEvent.code
};

// --- The page (page_calls.cpp).
// Takes the oldest queued event into out; false when none is queued.
bool PageTakeEvent(WebEventRecord& out);
// Sleeps until an event is queued or ms pass (-1: no limit); the browser runs meanwhile.
void PageWaitForInput(int ms);
// Sleeps ms, taking no input (before the screen is up).
void PageSleep(int ms);
// The rectangle of the picture into the canvas.
void PageDraw(const uint32_t* pixels, int x, int y, int w, int h);
bool PageHidden();  // the tab is not shown: no cursor blink is drawn
// Whether leaving the page now has the browser ask first (work of the program's at stake).
void PageWarnBeforeLeaving(bool warn);
void PageToggleFullScreen();
void PageTone(int hertz, int ms);
// Offers bytes to the user as a file of that name and MIME type.
void PageOfferDownload(const std::string& name, const std::string& bytes, const std::string& type);
// The program has ended, with its status and a line for the page (empty after a normal end).
void PageProgramEnded(int status, const std::string& message);
