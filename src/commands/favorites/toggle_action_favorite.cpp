#include "commands/favorites/toggle_action_favorite.h"

#include <algorithm>
#include <vector>

#include "commands/stores/store_access.h"

namespace wordlark {

namespace {

// A list of texts; anything else, or a list with anything but texts in it, counts as empty.
std::vector<std::string> favorite_ids(const std::optional<nlohmann::json>& stored) {
    if (!stored || !stored->is_array())
        return {};
    std::vector<std::string> ids;
    for (const auto& element : *stored) {
        if (!element.is_string())
            return {};
        ids.push_back(element.get<std::string>());
    }
    return ids;
}

} // namespace

nlohmann::json toggle_action_favorite(const AppHandle& app, std::string actionId) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return nullptr;
    (*store)->store_update("favoriteActions", [&](std::optional<nlohmann::json> stored) {
        auto ids = favorite_ids(stored);
        if (auto it = std::find(ids.begin(), ids.end(), actionId); it != ids.end())
            ids.erase(it);
        else
            ids.push_back(actionId);
        return nlohmann::json(ids);
    });
    (void)(*store)->store_save(); // the list stays in memory and reaches the file with the next save
    return nullptr;
}

} // namespace wordlark
