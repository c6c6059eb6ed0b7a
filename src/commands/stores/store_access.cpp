#include "commands/stores/store_access.h"

#include "commands/log/debug_log.h"
#include "shell/paths.h"

namespace wordlark {

StoreOpening open_settings_store(const AppHandle& app) {
    auto dir = app_data_dir(app.context().identifier);
    Result<std::filesystem::path> file = dir ? Result<std::filesystem::path>(*dir / "wordlark-settings.json")
                                             : Result<std::filesystem::path>(dir.error());
    // The store outlives every command and logs from its own threads, the save at exit included.
    auto log = [identifier = app.context().identifier](const std::string& note) {
        write_debug_log(identifier, note);
    };
    return {std::move(file), std::chrono::milliseconds(100), api_key_names(), log};
}

const std::vector<std::string>& api_key_names() {
    static const std::vector<std::string> names = {"openaiKey", "anthropicKey"};
    return names;
}

Result<std::shared_ptr<Store>> store_load(const AppHandle& app, const StoreOpening& opening) {
    return app.store().store_load(opening);
}

} // namespace wordlark
