#pragma once

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// Asks whether the program may read selections and send keys, and remembers a yes for the hotkey flow.
nlohmann::json check_accessibility_permission(const AppHandle& app);
// Opens the system settings where that permission is granted; does not wait for them.
nlohmann::json open_accessibility_settings(const AppHandle& app);

} // namespace wordlark
