#include "commands/history/history_commands.h"
#include "commands/stores/store_access.h"
#include "shell/clock.h"

namespace wordlark {

nlohmann::json add_history_item(const AppHandle& app, AddHistoryItemInput item) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return nullptr;

    auto now = unix_time_now_ms();
    std::uint64_t timestamp = now < 0 ? 0 : static_cast<std::uint64_t>(now);
    nlohmann::json entry = {
        {"actionLabel", std::move(item.actionLabel)},
        {"id", std::to_string(timestamp) + "-" + new_uuid_v4_simple().substr(0, 9)},
        {"inputText", std::move(item.inputText)},
        {"isFavorite", item.isFavorite},
        {"outputText", std::move(item.outputText)},
        {"timestamp", timestamp},
    };
    (*store)->store_update("history", [&](std::optional<nlohmann::json> stored) {
        auto list = history_list(std::move(stored));
        list.insert(list.begin(), std::move(entry));
        if (list.size() > kHistoryLimit)
            list.erase(list.begin() + kHistoryLimit, list.end());
        return list;
    });
    (void)(*store)->store_save(); // the list stays in memory and reaches the file with the next save
    return nullptr;
}

} // namespace wordlark
