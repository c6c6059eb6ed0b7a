#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

inline constexpr std::string_view log_file_name = "wordlark.log";

// The seven lines a log file opened from the settings starts with.
std::string log_header(std::string_view version, std::uint64_t seconds);

// The text of the log file's path, invalid bytes replaced by U+FFFD; "" when there is no log folder.
std::string log_file_path(const AppHandle& app);

// IPC commands get_log_file_path and open_log_file.
nlohmann::json get_log_file_path(const AppHandle& app);
nlohmann::json open_log_file(const AppHandle& app);

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

} // namespace wordlark
