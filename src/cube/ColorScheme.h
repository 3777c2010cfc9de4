// The colours every cube picture is drawn in: U, R, F, D, L, B and, at index 6, the free colour
// of stickers without colour, as 0x00BBGGRR. The defaults are the ones cube.ini falls back to,
// so a picture looks the same whether the scheme came from the file or not.
#pragma once

#include <array>
#include <cstdint>

namespace qd {

constexpr int kFreeColorIndex = 6;
using ColorScheme = std::array<uint32_t, 7>;

inline constexpr ColorScheme kDefaultColorScheme = {
    0xFF0000,  // U blue
    0x00FFFF,  // R yellow
    0x0000FF,  // F red
    0x008000,  // D green
    0xFFFFFF,  // L white
    0x0080FF,  // B orange
    0x808080,  // free: grey
};

}  // namespace qd
