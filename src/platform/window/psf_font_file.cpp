// Reading a console font file, gzip-compressed or plain, through zlib; the window platform's
// part of the font, as the web page has its font uncompressed in its data.
#include <zlib.h>

#include "platform/window/psf_font.h"

bool LoadScreenFont(const std::string& path, ScreenFont& font, std::string& why) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files unchanged
  if (file == nullptr) {
    why = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  int n;
  constexpr size_t kLargestFont = 4 << 20;
  while ((n = gzread(file, buffer, sizeof(buffer))) > 0 && bytes.size() < kLargestFont)
    bytes.insert(bytes.end(), buffer, buffer + n);
  bool readFailed = n < 0;
  gzclose(file);
  if (readFailed) {
    why = "cannot read " + path;
    return false;
  }
  if (!ParsePsfFont(bytes, font, why)) {
    why = path + ": " + why;
    return false;
  }
  return true;
}
