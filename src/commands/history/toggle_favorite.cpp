#include "commands/history/history_commands.h"
#include "commands/stores/store_access.h"

namespace wordlark {

nlohmann::json toggle_favorite(const AppHandle& app, std::string id) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return nullptr;
    (*store)->store_update("history", [&](std::optional<nlohmann::json> stored) {
        auto list = history_list(std::move(stored));
        for (auto& element : list) {
            if (!element.is_object())
                continue;
            auto element_id = element.find("id");
            if (element_id == element.end() || !element_id->is_string() || *element_id != id)
                continue;
            auto mark = element.find("isFavorite");
            element["isFavorite"] = mark != element.end() && mark->is_boolean() ? !mark->get<bool>() : true;
        }
        return list;
    });
    (void)(*store)->store_save(); // the list stays in memory and reaches the file with the next save
    return nullptr;
}

} // namespace wordlark
