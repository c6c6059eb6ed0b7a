#pragma once

#include "core/app_handle.h"

namespace wordlark {

inline constexpr const char* kFloatingLabel = "floating";
inline constexpr const char* kSettingsLabel = "settings";

WindowOptions floating_window_options();
WindowOptions settings_window_options();

// Creates the hidden floating window unless it exists.
Result<void> ensure_floating_window(const AppHandle& app);
// Raises the settings window, creating it when needed; every error is dropped.
void show_settings_window(const AppHandle& app);

void on_floating_window_event(const AppHandle& app, WindowEvent event);
void on_settings_window_event(const AppHandle& app, WindowEvent event);

} // namespace wordlark
