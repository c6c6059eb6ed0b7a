#pragma once

#include <nlohmann/json.hpp>

#include "commands/records.h"
#include "core/app_handle.h"

namespace wordlark {

// The history holds at most this many items, newest first.
inline constexpr std::size_t kHistoryLimit = 100;

nlohmann::json add_history_item(const AppHandle& app, AddHistoryItemInput item);
nlohmann::json get_history(const AppHandle& app);
nlohmann::json toggle_favorite(const AppHandle& app, std::string id);
nlohmann::json clear_history(const AppHandle& app);

// The stored list when it is an array, else an empty one.
nlohmann::json history_list(std::optional<nlohmann::json> stored);

} // namespace wordlark
