#include "commands/history/history_commands.h"
#include "commands/stores/store_access.h"

namespace wordlark {

nlohmann::json clear_history(const AppHandle& app) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return nullptr;
    (*store)->store_set("history", nlohmann::json::array());
    (void)(*store)->store_save(); // the list stays in memory and reaches the file with the next save
    return nullptr;
}

} // namespace wordlark
