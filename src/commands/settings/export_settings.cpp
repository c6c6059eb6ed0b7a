#include "commands/settings/app_settings.h"
#include "commands/settings/settings_commands.h"
#include "commands/settings/settings_file.h"
#include "commands/stores/store_access.h"
#include "shell/json_text.h"

namespace wordlark {

nlohmann::json export_settings(const AppHandle& app) {
    auto path = app.dialogs().pick_save_file("Export Wordlark Settings", json_file_filter(),
                                             "wordlark-settings.json");
    if (!path)
        return settings_file_canceled();
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return settings_file_failed(store.error().message);

    // Stored values go out as they are, of whatever kind; the default stands in only for a missing key.
    auto exported = nlohmann::json::object();
    for (const char* key : {"customPrompts", "outputMode", "formattingMode", "disabledBuiltIns",
                            "customSearchEngines", "hotkey", "defaultProvider", "theme"}) {
        auto stored = (*store)->store_get(key);
        exported[key] = stored ? std::move(*stored) : setting_default(key);
    }
    if (auto written = write_settings_file(*path, pretty_json_text(exported)); !written)
        return settings_file_failed(written.error().message);
    return settings_file_done(*path);
}

} // namespace wordlark
