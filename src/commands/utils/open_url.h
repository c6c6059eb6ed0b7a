#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app_handle.h"

namespace wordlark {

// IPC command open_url: hands the address to the system opener; replies null.
nlohmann::json open_url(const AppHandle& app, std::string url);

} // namespace wordlark
