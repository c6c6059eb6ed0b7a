#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// Removes the action's id from favoriteActions, or appends it; the page reads the list back itself.
nlohmann::json toggle_action_favorite(const AppHandle& app, std::string actionId);

} // namespace wordlark
