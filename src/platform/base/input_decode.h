// Decoding of terminal input bytes into PC keystrokes (character, scan code) and mouse reports.
// Pure logic, independent of any terminal library: the terminal layer feeds it the bytes it
// reads with the time they arrived, tells it when time has passed, and delivers what it decoded
// to the key queue and the mouse driver. Understands the xterm, VT, linux console and rxvt key
// forms, SGR and X10 mouse reports, UTF-8 text, and extra key strings taken from terminfo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/mouse.h"
#include "platform/keyboard.h"

// How long a lone Esc (or an unfinished sequence) waits for more bytes before it counts as typed.
constexpr int kEscapeTimeoutMs = 30;

struct DecodedInput {
  bool isMouse;
  PcKey key;          // when not isMouse
  MouseReport mouse;  // when isMouse
};

// A key string the terminal description names (e.g. its kf1), with the keystroke it means.
struct DecoderKeyString {
  std::string bytes;
  PcKey key;
};

struct InputDecoder {
  std::string pending;           // bytes of a sequence not yet complete
  int64_t lastByteMs = 0;        // arrival of the newest pending byte
  bool utf8 = true;              // text arrives as UTF-8 (else as Latin-1 bytes)
  uint8_t backspaceByte = 0x7F;  // what the terminal's Backspace key sends (the other of 8/127
                                 // is Ctrl+Backspace)
  std::vector<DecoderKeyString> extraKeys;  // from terminfo; checked before the built-in forms
  std::vector<DecodedInput> out;            // decoded, not yet delivered (oldest first)
};

// Back to the start state, keeping the configuration (utf8, backspaceByte, extraKeys).
void DecoderReset(InputDecoder& decoder);

// Adds a key string from the terminal description. Strings that do not begin with Esc or that
// are not one whole escape sequence are ignored (the built-in forms cover them).
void DecoderAddKeyString(InputDecoder& decoder, const std::string& bytes, PcKey key);

// Takes in bytes that arrived at nowMs and decodes every complete key or mouse report.
void DecoderFeed(InputDecoder& decoder, const uint8_t* bytes, size_t count, int64_t nowMs);

// Resolves what is pending once kEscapeTimeoutMs have passed since its last byte: a lone Esc
// becomes the Esc key, Esc + 'O' or Esc + Esc are keys, an unfinished sequence is dropped.
void DecoderTimePassed(InputDecoder& decoder, int64_t nowMs);

// Milliseconds until DecoderTimePassed would resolve the pending bytes (0 when it is due);
// -1 when nothing is pending.
int DecoderMsUntilTimeout(const InputDecoder& decoder, int64_t nowMs);

// Starts the wait for the rest of a pending sequence afresh. The terminal layer calls it when it
// reads again after holding input back for a full key queue: the bytes did not stop coming, the
// program did not look.
void DecoderRestartWait(InputDecoder& decoder, int64_t nowMs);

// Hands the decoded input to the key queue and the mouse driver, oldest first. Keys that do not
// fit in the queue stay in decoder.out, in order, for the next call; mouse reports always go.
// Returns true when anything was handed over.
bool DeliverDecodedInput(InputDecoder& decoder);

// Drops the decoded keys not yet delivered; their mouse reports go to the driver.
void DecoderDiscardKeys(InputDecoder& decoder);
