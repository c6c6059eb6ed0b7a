#pragma once

#include <string>

#include "core/app_handle.h"

namespace wordlark {

// Places the floating window beside the pointer, announces the text with "show-floating", shows it.
void show_floating_window(const AppHandle& app, const std::string& text);

// Where the selection reaches only the window with the keyboard focus: the floating window shown and
// focused with nothing announced yet (its page keeps its content hidden until then), waiting a bounded
// time for the focus; false when it did not come. Then announce_floating_text tells the page the text.
bool focus_floating_window_unannounced(const AppHandle& app);
void announce_floating_text(const AppHandle& app, const std::string& text);

} // namespace wordlark
