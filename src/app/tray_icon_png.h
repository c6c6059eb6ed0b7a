#pragma once

#include <cstdint>
#include <span>

#include "shell/tray.h"

namespace wordlark {

// The tray image used when the application context carries no window icon.
std::span<const std::uint8_t> fallback_tray_icon_png();

// Decodes a PNG that ships with the program; stops the program when it is not one.
RgbaImage decode_bundled_icon(std::span<const std::uint8_t> png);

} // namespace wordlark
