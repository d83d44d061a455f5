// The VGA's sixteen text-mode colours as 0xRRGGBB, by colour number, written out here so that the
// window tests read pictures against the VGA rather than against the renderer's own table.
#pragma once

#include <cstdint>

inline constexpr uint32_t kVgaColours[16] = {
    0x000000,  // black
    0x0000AA,  // blue
    0x00AA00,  // green
    0x00AAAA,  // cyan
    0xAA0000,  // red
    0xAA00AA,  // magenta
    0xAA5500,  // brown (not dark yellow: the green is halved)
    0xAAAAAA,  // light grey
    0x555555,  // dark grey
    0x5555FF,  // light blue
    0x55FF55,  // light green
    0x55FFFF,  // light cyan
    0xFF5555,  // light red
    0xFF55FF,  // light magenta
    0xFFFF55,  // yellow
    0xFFFFFF,  // white
};
