#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// The short modifier names the shortcut facility is given: "CommandOrControl" → "CmdOrCtrl",
// "Command" → "Cmd", "Control" → "Ctrl", applied one after the other.
std::string normalize_hotkey(std::string hotkey);

inline constexpr const char* kDefaultHotkey = "CmdOrCtrl+Shift+Space";

// The stored text as it stands (also an empty one); the default for anything else.
std::string stored_hotkey(const AppHandle& app);

// The switch of a launch that stands for a hotkey press in the running instance.
inline constexpr std::string_view kToggleSwitch = "--toggle";

// Makes `hotkey` the program's one global shortcut. When the text cannot be registered the hotkey in
// force before stays in force; the facility's error text is logged in one line and returned.
Result<void> register_hotkey(const AppHandle& app, const std::string& hotkey);

// The start-up registration of the stored text. When it cannot be registered the default hotkey stands
// in for it (the stored setting stays as it is), so the program starts with a hotkey; one line in the log
// tells what failed. Returns the hotkey in force, if any.
std::optional<std::string> register_start_hotkey(const AppHandle& app, const std::string& stored);

// IPC command get_hotkey_road: {"road": "keyGrab" | "portal" | "desktopShortcut"}, how the hotkey
// reaches the program in this session.
nlohmann::json get_hotkey_road(const AppHandle& app);

// The shortcut's handler: a press starts toggle_floating_window as a task; a release does nothing.
void on_hotkey_event(const AppHandle& app, ShortcutState state);

// Hides the floating window when it is visible, otherwise runs the hotkey flow. Blocks its task.
void toggle_floating_window(const AppHandle& app);

} // namespace wordlark
