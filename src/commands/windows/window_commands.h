#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// The page's window commands; each replies null and drops every window error.
nlohmann::json hide_floating(const AppHandle& app);
nlohmann::json close_settings_window(const AppHandle& app);
nlohmann::json open_settings(const AppHandle& app, std::optional<std::string> tab);

// Tells the settings page, once it has had time to load, which tab to show.
void navigate_to_tab_task(const AppHandle& app, const std::string& tab);

} // namespace wordlark
