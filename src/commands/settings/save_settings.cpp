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

// How long a save waits for the credential store to take a key before it says the key is kept for this
// session only.
constexpr auto kKeyringWait = std::chrono::seconds(3);

} // namespace

nlohmann::json save_settings(const AppHandle& app, nlohmann::json settings) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return {{"error", store.error().message}, {"success", false}};

    std::vector<std::string> api_keys_sent;
    if (settings.is_object()) {
        for (const char* key : kCopiedKeys) {
            if (auto it = settings.find(key); it != settings.end())
                (*store)->store_set(key, *it);
        }
        for (const auto& key : api_key_names())
            if (settings.contains(key))
                api_keys_sent.push_back(key);
        if (auto hotkey = settings.find("hotkey"); hotkey != settings.end() && hotkey->is_string()) {
            auto stored = (*store)->store_get("hotkey");
            std::string current = stored && stored->is_string() ? stored->get<std::string>() : "";
            if (*hotkey != current) {
                (*store)->store_set("hotkey", *hotkey);
                (void)register_hotkey(app, hotkey->get<std::string>()); // a refused text stays stored
            }
        }
    }

    // The values stay in memory either way and reach the file with the next save that succeeds; the page
    // keeps the user's edits for a second try.
    if (auto saved = (*store)->store_save(); !saved)
        return {{"error", saved.error().message}, {"success", false}};
    // A key acknowledged without this would come back as the older one after a restart.
    auto session_only =
        (*store)->kept_for_session(api_keys_sent, std::chrono::steady_clock::now() + kKeyringWait);
    if (!session_only.empty())
        return {{"keptForSession", session_only}, {"success", true}};
    return {{"success", true}};
}

} // namespace wordlark
