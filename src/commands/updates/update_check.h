#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

inline constexpr std::chrono::milliseconds update_request_timeout = std::chrono::seconds(10);
// The key of this build's download in the answer's `downloads`: "linux_" and the processor architecture.
inline constexpr std::string_view update_download_key = WORDLARK_DOWNLOAD_KEY;

// The numbers of a dotted version text; pieces that are not an unsigned 32-bit decimal are skipped.
std::vector<std::uint32_t> parse_version_parts(std::string_view text);
// Whether `latest` is greater than `current`, part by part, a missing part counting as 0.
bool is_newer_version(std::string_view latest, std::string_view current);

// Asks the update endpoint for the newest version: an UpdateInfo object, its answer form or its failure
// form. Uses a client of its own; never fails.
nlohmann::json fetch_update_info(const AppHandle& app,
                                 std::chrono::milliseconds timeout = update_request_timeout);

// IPC command check_for_updates.
nlohmann::json check_for_updates(const AppHandle& app);

} // namespace wordlark
