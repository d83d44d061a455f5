// The web platform's calls into the page's script. Only PageWaitForInput and PageSleep sleep:
// they return to the browser (through ASYNCIFY) and come back when their promise resolves.
#include <emscripten.h>

#include <cstddef>

#include "platform/web/web_state.h"

// clang-format off
EM_JS(int, glypho_take_event, (WebEventRecord* out), {
  const e = Module.glyphoPage.takeEvent();
  if (!e) return 0;
  HEAP32[(out >> 2) + 0] = e.kind;
  HEAP32[(out >> 2) + 1] = e.character || 0;
  HEAP32[(out >> 2) + 2] = e.mods || 0;
  HEAP32[(out >> 2) + 3] = e.dx || 0;
  HEAP32[(out >> 2) + 4] = e.dy || 0;
  HEAP32[(out >> 2) + 5] = e.button || 0;
  stringToUTF8(e.code || "", out + 24, 32);
  return 1;
});

// PollInput passes -1 when it has neither a deadline nor a cursor blink to wait for. It checks
// events and time again after each return, so waking early does no harm.
EM_ASYNC_JS(void, glypho_wait_for_input, (int ms), {
  await Module.glyphoPage.waitForInput(ms);
});

// Only the timer ends this sleep; input that arrives meanwhile does not cut it short.
EM_ASYNC_JS(void, glypho_sleep, (int ms), {
  await new Promise(resolve => setTimeout(resolve, ms));
});

// The pixels are not copied here: the page gets the whole heap view and the byte address to read
// from.
EM_JS(void, glypho_draw, (const uint32_t* pixels, int x, int y, int w, int h), {
  Module.glyphoPage.draw(HEAPU8, pixels, x, y, w, h);
});

EM_JS(int, glypho_page_hidden, (), {
  return document.hidden ? 1 : 0;
});

// This only sets a flag that stays until the next call, so calling on a change is enough.
EM_JS(void, glypho_warn_before_leaving, (int warn), {
  Module.glyphoPage.warnBeforeLeaving = warn !== 0;
});

EM_JS(void, glypho_toggle_full_screen, (), {
  Module.glyphoPage.toggleFullScreen();
});

EM_JS(void, glypho_tone, (int hertz, int ms), {
  Module.glyphoPage.tone(hertz, ms);
});

// slice copies the bytes, so the download does not depend on program memory after the call. With
// bytes at 1000 and size 3 it takes 1000 to 1002.
EM_JS(void, glypho_offer_download, (const char* name, const char* bytes, int size, const char* type), {
  Module.glyphoPage.offerDownload(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size),
                                  UTF8ToString(type));
});

EM_JS(void, glypho_program_ended, (int status, const char* message), {
  Module.glyphoPage.programEnded(status, UTF8ToString(message));
});
// clang-format on

static_assert(offsetof(WebEventRecord, code) == 24, "the page writes the code at byte 24");

// When this returns false, out keeps its former contents. A code longer than 31 bytes is cut to
// leave room for the terminating zero.
bool PageTakeEvent(WebEventRecord& out) {
  return glypho_take_event(&out) != 0;
}

void PageWaitForInput(int ms) {
  glypho_wait_for_input(ms);
}

void PageSleep(int ms) {
  glypho_sleep(ms);
}

void PageDraw(const uint32_t* pixels, int x, int y, int w, int h) {
  glypho_draw(pixels, x, y, w, h);
}

bool PageHidden() {
  return glypho_page_hidden() != 0;
}

void PageWarnBeforeLeaving(bool warn) {
  glypho_warn_before_leaving(warn ? 1 : 0);
}

void PageToggleFullScreen() {
  glypho_toggle_full_screen();
}

// Nothing here waits for the tone to end.
void PageTone(int hertz, int ms) {
  glypho_tone(hertz, ms);
}

void PageOfferDownload(const std::string& name, const std::string& bytes, const std::string& type) {
  // The size goes along because the contents may hold zero bytes; name and type end at their first
  // one.
  glypho_offer_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()), type.c_str());
}

void PageProgramEnded(int status, const std::string& message) {
  glypho_program_ended(status, message.c_str());
}
