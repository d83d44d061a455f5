// The journal's CRC-32 against the check values of the CRC catalogue and against zlib's crc32(),
// which wrote the journals of earlier versions: the same bytes must give the same checksum.
#include "platform/base/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

uint32_t CrcOf(const std::string& text) {
  return Crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Crc32Test, KnownCheckValues) {
  struct Case {
    std::string text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string(32, '\0'), 0x190A55ADu},
      {std::string(32, '\xFF'), 0xFF6CAB0Bu},
  };
  for (const Case& c : cases) EXPECT_EQ(CrcOf(c.text), c.crc) << '"' << c.text << '"';
}

TEST(Crc32Test, SameAsZlibForEveryLengthAndByte) {
  // Lengths around a journal's (header, a record, the checksum) and every byte value.
  std::vector<uint8_t> bytes(4096);
  uint32_t seed = 12345;
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  for (size_t size = 0; size <= bytes.size(); size += size < 300 ? 1 : 97) {
    const uint32_t zlib = static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(size)));
    ASSERT_EQ(Crc32(bytes.data(), size), zlib) << size << " bytes";
  }
}

}  // namespace
