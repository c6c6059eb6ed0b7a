#include "commands/history/history_commands.h"
#include "commands/stores/store_access.h"

namespace wordlark {

nlohmann::json get_history(const AppHandle& app) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return nlohmann::json::array();
    return history_list((*store)->store_get("history"));
}

} // namespace wordlark
