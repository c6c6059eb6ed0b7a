#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app_handle.h"

namespace wordlark {

std::vector<TrayMenuItem> tray_menu_items();
RgbaImage tray_icon_image(const std::optional<RgbaImage>& default_window_icon);
void on_tray_icon_event(const AppHandle& app, const TrayIconEvent& event);
void on_tray_menu_event(const AppHandle& app, const std::string& item_id);
void on_second_instance(const AppHandle& app, const std::vector<std::string>& args, const std::string& cwd);

} // namespace wordlark
