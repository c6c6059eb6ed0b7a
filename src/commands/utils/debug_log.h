#pragma once

#include <string>

#include "app_handle.h"

namespace wordlark {

// Appends one line to the debug log. Never fails its caller.
void write_debug_log(const AppHandle& app, const std::string& message);

} // namespace wordlark
