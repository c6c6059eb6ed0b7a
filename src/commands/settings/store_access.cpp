#include "commands/settings/store_access.h"

#include "commands/utils/debug_log.h"
#include "shell/paths.h"

namespace wordlark {

StoreOpening open_settings_store(const AppHandle& app) {
    auto dir = app_data_dir(app.context().identifier);
    Result<std::filesystem::path> file = dir ? Result<std::filesystem::path>(*dir / "wordlark-settings.json")
                                             : Result<std::filesystem::path>(dir.error());
    return {std::move(file), std::chrono::milliseconds(100), {"openaiKey", "anthropicKey"}};
}

Result<std::shared_ptr<Store>> store_load(const AppHandle& app, const StoreOpening& opening) {
    auto store = app.store().store_load(opening);
    if (store) {
        for (const auto& note : (*store)->take_notes())
            write_debug_log(app, note);
    }
    return store;
}

} // namespace wordlark
