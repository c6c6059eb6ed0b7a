#pragma once

#include "core/app_handle.h"

namespace wordlark {

// The tray's update check: shows its outcome in a message box and, when a newer version exists, then
// opens its download page. Blocks its task until the box is closed; never call on the main thread.
void show_update_result(const AppHandle& app);

} // namespace wordlark
