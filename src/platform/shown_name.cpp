// Escaping control characters in names that are echoed.
#include "platform/shown_name.h"

#include <cstdint>

namespace {

void AppendEscape(std::string& out, uint8_t byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  // For 0x1B the high half gives '1' and the low half, 11, gives 'b': \x1b.
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

}  // namespace

std::string ShownName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<uint8_t>(name[i]);
    // UTF-8 writes U+0080 to U+009F as C2 and one more byte; the size test keeps a final C2 from
    // reading past the end.
    const bool utf8C1 = byte == 0xC2 && i + 1 < name.size() &&
                        static_cast<uint8_t>(name[i + 1]) >= 0x80 &&
                        static_cast<uint8_t>(name[i + 1]) <= 0x9F;
    if (utf8C1) {
      AppendEscape(out, byte);
      // The increment consumes the second byte, which would otherwise be escaped again.
      AppendEscape(out, static_cast<uint8_t>(name[++i]));
    } else if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) {
      AppendEscape(out, byte);
    } else if (byte == '\\') {
      // Doubled, so that a name's own \x1b differs from an escaped byte.
      out += "\\\\";
    } else {
      out += name[i];
    }
  }
  return out;
}
