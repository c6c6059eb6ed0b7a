#include "commands/hotkey/hotkey.h"
#include "commands/settings/settings_commands.h"
#include "commands/stores/store_access.h"

namespace wordlark {

namespace {

// Copied as the page sends them. favoriteActions is not among them: the settings window sends back the
// list it loaded, which would undo a favourite toggled in the floating window since; that list belongs
// to toggle_action_favorite alone.
constexpr const char* kCopiedKeys[] = {
    "openaiKey",           "anthropicKey",      "defaultProvider", "openaiModel",
    "anthropicModel",      "outputMode",        "formattingMode",  "theme",
    "customThemeColor",    "customHeaderColor", "customPrompts",   "disabledBuiltIns",
    "customSearchEngines", "autoEmbedLinks",    "stickyTooltip",   "tooltipWidth",
    "tooltipHeight",
};

} // namespace

nlohmann::json save_settings(const AppHandle& app, nlohmann::json settings) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return {{"error", store.error().message}, {"success", false}};

    if (settings.is_object()) {
        for (const char* key : kCopiedKeys) {
            if (auto it = settings.find(key); it != settings.end())
                (*store)->store_set(key, *it);
        }
        if (auto hotkey = settings.find("hotkey"); hotkey != settings.end() && hotkey->is_string()) {
            auto stored = (*store)->store_get("hotkey");
            std::string current = stored && stored->is_string() ? stored->get<std::string>() : "";
            if (*hotkey != current) {
                (*store)->store_set("hotkey", *hotkey);
                (void)register_hotkey(app, hotkey->get<std::string>()); // a refused text stays stored
            }
        }
    }

    (void)(*store)->store_save(); // the values stay in memory and reach the file with the next save
    return {{"success", true}};
}

} // namespace wordlark
