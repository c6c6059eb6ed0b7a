#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// IPC command show_warning: a modal warning box titled "Wordlark"; replies {success: true} once closed.
nlohmann::json show_warning(const AppHandle& app, std::string message);

} // namespace wordlark
