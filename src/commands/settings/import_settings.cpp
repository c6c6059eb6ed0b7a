#include "commands/hotkey/hotkey.h"
#include "commands/settings/settings_commands.h"
#include "commands/settings/settings_file.h"
#include "commands/stores/store_access.h"
#include "shell/files.h"
#include "shell/json_text.h"

namespace wordlark {

namespace {

// An export is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxImportBytes = 16 * 1024 * 1024;

} // namespace

nlohmann::json import_settings(const AppHandle& app) {
    auto path = app.dialogs().pick_open_file("Import Wordlark Settings", json_file_filter());
    if (!path)
        return settings_file_canceled();
    auto text = read_utf8_file(*path, kMaxImportBytes);
    if (!text)
        return settings_file_failed(text.error().message);
    if (json_nested_deeper_than(*text, kMaxJsonNesting))
        return settings_file_failed("the JSON value is nested more than " + std::to_string(kMaxJsonNesting) +
                                    " levels deep");
    nlohmann::json imported;
    try {
        imported = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& error) { // a parse error, or a number out of range
        return settings_file_failed(json_reader_message(error));
    }
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return settings_file_failed(store.error().message);

    // Kinds are not checked: get_settings reads a value of the wrong kind as the default.
    if (imported.is_object()) {
        for (const char* key : {"customPrompts", "outputMode", "formattingMode", "disabledBuiltIns",
                                "customSearchEngines", "defaultProvider", "theme"}) {
            if (auto it = imported.find(key); it != imported.end())
                (*store)->store_set(key, *it);
        }
        if (auto hotkey = imported.find("hotkey"); hotkey != imported.end() && hotkey->is_string()) {
            (*store)->store_set("hotkey", *hotkey);
            (void)register_hotkey(app, hotkey->get<std::string>()); // a refused text stays stored
        }
    }
    // The values stay in memory and reach the file with the next save that succeeds.
    if (auto saved = (*store)->store_save(); !saved)
        return settings_file_failed(saved.error().message);
    return settings_file_done(*path);
}

} // namespace wordlark
