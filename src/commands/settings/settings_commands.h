#pragma once

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// The AppSettings object with every kind rule applied; {} when the store cannot be opened.
nlohmann::json read_settings(const AppHandle& app);

nlohmann::json get_settings(const AppHandle& app);
nlohmann::json save_settings(const AppHandle& app, nlohmann::json settings);
nlohmann::json export_settings(const AppHandle& app);
nlohmann::json import_settings(const AppHandle& app);

} // namespace wordlark
