#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// Puts the text on the clipboard as plain text.
nlohmann::json copy_to_clipboard(const AppHandle& app, std::string text);

} // namespace wordlark
