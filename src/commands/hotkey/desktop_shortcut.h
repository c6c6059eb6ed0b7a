#pragma once

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// The hotkey as a shortcut in the desktop's own settings, where the desktop grabs no key for programs but
// keeps shortcuts of the user's (GNOME's custom shortcuts): {"offered": false} where there is no such
// thing, else {"offered": true, "desktop": NAME, "bound": B, "binding": KEYS, "command": COMMAND}.
nlohmann::json get_desktop_shortcut(const AppHandle& app);

// The user's click: writes that shortcut with the stored hotkey, running `wordlark --toggle` (enabled),
// or removes it. The reply of get_desktop_shortcut, with "error" when the desktop's settings refused.
nlohmann::json set_desktop_shortcut(const AppHandle& app, bool enabled);

} // namespace wordlark
