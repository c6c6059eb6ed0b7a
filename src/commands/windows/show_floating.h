#pragma once

#include <string>

#include "core/app_handle.h"

namespace wordlark {

// Places the floating window beside the pointer, announces the text with "show-floating", shows it.
void show_floating_window(const AppHandle& app, const std::string& text);

} // namespace wordlark
