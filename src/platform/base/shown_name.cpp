// Escaping control characters in names that are echoed.
#include "platform/base/shown_name.h"

#include <cstdint>

namespace {

void AppendEscape(std::string& out, uint8_t byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The length of the whole UTF-8 sequence at `at` and its code point; 0 when there is none.
size_t Utf8Sequence(std::string_view text, size_t at, char32_t& cp) {
  const auto lead = static_cast<uint8_t>(text[at]);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  cp = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  return length;
}

}  // namespace

std::string ShownName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<uint8_t>(name[i]);
    char32_t cp = 0;
    const size_t length = byte >= 0x80 ? Utf8Sequence(name, i, cp) : 0;
    if (length > 0) {
      // A C1 control written as UTF-8 is escaped; any other character stays whole.
      for (size_t k = 0; k < length; ++k) {
        if (cp >= 0x80 && cp <= 0x9F) {
          AppendEscape(out, static_cast<uint8_t>(name[i + k]));
        } else {
          out += name[i + k];
        }
      }
      i += length - 1;
    } else if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) {
      AppendEscape(out, byte);
    } else if (byte == '\\') {
      out += "\\\\";
    } else {
      out += name[i];
    }
  }
  return out;
}
