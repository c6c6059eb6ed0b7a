#pragma once

#include <string>

#include "app_handle.h"

namespace wordlark {

// Makes `hotkey` the program's one global shortcut; gives the facility's error text on failure.
Result<void> register_hotkey(const AppHandle& app, const std::string& hotkey);

} // namespace wordlark
