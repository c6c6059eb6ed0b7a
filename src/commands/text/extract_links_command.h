#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// IPC command extract_links.
nlohmann::json extract_links(const AppHandle& app, std::string text);

} // namespace wordlark
