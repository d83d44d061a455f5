// Starting the web platform: the font from the page's data, a blank picture for the canvas, the
// key queue and the mouse driver. The page itself (the canvas, its events, the storage mounted
// as the program's folder) is ready before the program starts.
#include "platform/session.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "platform/base/mouse.h"
#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "platform/web/web_state.h"

WebSession webSession;

namespace {

bool ReadFont(ScreenFont& font, std::string& why) {
  std::FILE* file = std::fopen(kWebFontPath, "rb");
  if (file == nullptr) {
    why = std::string("cannot open ") + kWebFontPath;
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(file);
  return ParsePsfFont(bytes, font, why);
}

}  // namespace

void PlatformStart() {
  WebSession& s = webSession;
  if (s.started) return;
  std::string why;
  if (!ReadFont(s.font, why)) {
    PageProgramEnded(1, "The screen font is missing from the page: " + why);
    emscripten_force_exit(1);
  }
  s.pixels.assign(static_cast<size_t>(kScreenWidthPixels) * kScreenHeightPixels, 0);
  s.painter = ScreenPainter{};
  KeyQueueClear();
  MouseDriverClearState();
  MouseSetPresent(true);
  // The motion counted from here on moves the pointer: the first movement counts in full.
  MouseDriverFeed(MouseReport{MouseReportKind::Motion, 0, 0, 0});
  s.started = true;
  PresentScreen();
}

void PlatformEnd() {
  WebSession& s = webSession;
  if (!s.started) return;
  PresentScreen();
  s.started = false;
  MouseSetPresent(false);
}
