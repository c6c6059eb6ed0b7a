#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_handle.h"

namespace wordlark {

// Appends one line to the debug log. Never fails its caller.
void write_debug_log(const AppHandle& app, const std::string& message);
// The same, for the application of that bundle identifier, where no handle is at hand.
void write_debug_log(const std::string& identifier, const std::string& message);

// "[SECONDS] MESSAGE\n"
std::string format_log_line(std::uint64_t seconds, std::string_view message);

// Writes all of `text` to `fd`, going on after partial writes and interrupted ones.
bool write_whole(int fd, std::string_view text);

} // namespace wordlark
