#pragma once

#include <cstdint>
#include <vector>

namespace wordlark {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // 8-bit RGBA, rows top to bottom
};

} // namespace wordlark
