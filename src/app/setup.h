#pragma once

#include "core/app_handle.h"

namespace wordlark {

// Runs once when the event loop starts: menu-bar mode, tray, floating window, hotkey.
Result<void> setup_app(const AppHandle& app);

} // namespace wordlark
