#pragma once

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// The page's own request for the selection, captured from the application the last hotkey flow found.
nlohmann::json get_selected_text(const AppHandle& app);

} // namespace wordlark
