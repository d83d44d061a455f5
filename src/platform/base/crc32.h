// The CRC-32 of IEEE 802.3 (polynomial EDB88320h, reflected, starting and ending with all bits
// inverted): the checksum that tells a whole record journal from a torn one. The same value as
// zlib's crc32(), so that journals written before stay readable.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const uint8_t* bytes, size_t size);
