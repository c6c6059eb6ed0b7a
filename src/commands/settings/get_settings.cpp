#include "commands/settings/app_settings.h"
#include "commands/settings/settings_commands.h"
#include "commands/stores/store_access.h"

namespace wordlark {

nlohmann::json read_settings(const AppHandle& app) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return nlohmann::json::object(); // the page then shows its own defaults
    auto settings = nlohmann::json::object();
    for (const auto& setting : app_settings_keys())
        settings[setting.key] = apply_setting_kind(setting, (*store)->store_get(setting.key));
    return settings;
}

nlohmann::json get_settings(const AppHandle& app) { return read_settings(app); }

} // namespace wordlark
