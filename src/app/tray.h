#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app_handle.h"

namespace wordlark {

inline constexpr const char* kTrayTooltip = "Wordlark - AI Text Enhancement";

// The tray menu, top to bottom.
std::vector<TrayMenuItem> tray_menu_items();
// The context's window icon, or the bundled fallback image.
RgbaImage tray_icon_image(const std::optional<RgbaImage>& default_window_icon);
// Sets the tray's tooltip, replacing any set before.
TrayOptions set_tray_tooltip(TrayOptions tray);

// Handlers; they run on the main thread and never wait.
void on_tray_icon_event(const AppHandle& app, const TrayIconEvent& event);
void on_tray_menu_event(const AppHandle& app, const std::string& item_id);
void on_second_instance(const AppHandle& app, const std::vector<std::string>& args, const std::string& cwd);

} // namespace wordlark
