#pragma once

#include <string>

#include "app_handle.h"

namespace wordlark {

// The short modifier names the shortcut facility is given: "CommandOrControl" → "CmdOrCtrl",
// "Command" → "Cmd", "Control" → "Ctrl", applied one after the other.
std::string normalize_hotkey(std::string hotkey);

// Makes `hotkey` the program's one global shortcut; gives the facility's error text on failure, and then
// the program has no hotkey at all.
Result<void> register_hotkey(const AppHandle& app, const std::string& hotkey);

// The shortcut's handler: a press starts toggle_floating_window as a task; a release does nothing.
void on_hotkey_event(const AppHandle& app, ShortcutState state);

// Hides the floating window when it is visible, otherwise runs the hotkey flow. Blocks its task.
void toggle_floating_window(const AppHandle& app);

} // namespace wordlark
