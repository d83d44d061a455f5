// Fuzz entry for the terminal input decoder: arbitrary bytes arrive in chunks at arbitrary
// moments (partial and broken escape sequences, mouse reports with any coordinates); every
// decoded item goes to the key queue and the mouse driver, whose pointer must stay on screen.
// Input: byte 0 sets the decoder up (bit 0: Latin-1 instead of UTF-8, bit 1: Backspace sends 8,
// bit 2: terminfo key strings, the first taken from the input); then chunks, each a header byte
// (low four bits: length - 1, high four bits: 5 ms steps since the last chunk) and its bytes.
#include "platform/base/input_decode.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/mouse.h"
#include "platform/keyboard.h"

namespace fuzz_input_decode {

void CheckPointer() {
  const MouseStatus status = MouseGetStatus();
  if (status.column < 1 || status.column > 80 || status.row < 1 || status.row > 25) std::abort();
}

// Delivers everything decoded, emptying the key queue as the program would whenever it fills.
void Drain(InputDecoder& decoder) {
  for (;;) {
    const size_t before = decoder.out.size();
    DeliverDecodedInput(decoder);
    if (decoder.out.size() > before) std::abort();
    while (!KeyQueueEmpty()) KeyQueuePop();
    if (decoder.out.empty()) break;
    if (decoder.out.size() == before) std::abort();  // a full queue that was emptied takes keys
  }
  CheckPointer();
}

}  // namespace fuzz_input_decode

int FuzzInputDecode(const uint8_t* data, size_t size) {
  using namespace fuzz_input_decode;
  InputDecoder decoder;
  KeyQueueClear();
  MouseDriverClearState();
  MouseSetPresent(true);
  size_t i = 0;
  if (size > 0) {
    const uint8_t setup = data[i++];
    decoder.utf8 = (setup & 1) == 0;
    decoder.backspaceByte = (setup & 2) != 0 ? 8 : 0x7F;
    if ((setup & 4) != 0) {
      DecoderAddKeyString(decoder, "\x1b[11~", PcKey{0, 59});
      DecoderAddKeyString(decoder, "\x1bOw", PcKey{0, 71});
      const size_t length = i < size ? data[i++] % 8 : 0;
      const size_t take = std::min(length, size - i);
      DecoderAddKeyString(decoder, std::string(reinterpret_cast<const char*>(data + i), take),
                          PcKey{0, 68});
      i += take;
    }
  }
  DecoderReset(decoder);

  int64_t now = 1000;
  while (i < size) {
    const uint8_t header = data[i++];
    const size_t length = std::min<size_t>((header & 15) + 1, size - i);
    now += 5 * (header >> 4);
    // The terminal layer resolves a pending sequence once its time is up, before new bytes.
    if (DecoderMsUntilTimeout(decoder, now) == 0) DecoderTimePassed(decoder, now);
    DecoderFeed(decoder, data + i, length, now);
    i += length;
    Drain(decoder);
    const int wait = DecoderMsUntilTimeout(decoder, now);
    if (wait < -1 || wait > kEscapeTimeoutMs) std::abort();
  }
  now += kEscapeTimeoutMs;
  DecoderTimePassed(decoder, now);
  Drain(decoder);
  // Once the time is up nothing may stay pending.
  if (!decoder.pending.empty() || DecoderMsUntilTimeout(decoder, now) != -1) std::abort();
  return 0;
}
