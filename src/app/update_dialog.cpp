#include "app/update_dialog.h"

#include "commands/updates/update_check.h"

namespace wordlark {

namespace {

std::string text_of(const nlohmann::json& info, const char* key) {
    auto it = info.find(key);
    return it != info.end() && it->is_string() ? it->get<std::string>() : "";
}

} // namespace

void show_update_result(const AppHandle& app) {
    nlohmann::json info = fetch_update_info(app);
    auto available = info.find("updateAvailable");
    bool update_available = available != info.end() && available->is_boolean() && available->get<bool>();
    std::string latest = text_of(info, "latestVersion");
    std::string current = text_of(info, "currentVersion");
    std::string download_url = text_of(info, "downloadUrl");
    std::string error = text_of(info, "error");

    if (!error.empty()) {
        app.dialogs().show_message_dialog("Update Check Failed", "Could not check for updates:\n" + error,
                                          MessageKind::Error);
        return;
    }
    if (!update_available) {
        app.dialogs().show_message_dialog(
            "No Updates Available", "You're on the latest version (v" + current + ").", MessageKind::Info);
        return;
    }
    std::string changelog = text_of(info, "changelog");
    std::string text = "Wordlark v" + latest + " is available (you have v" + current + ").\n\n";
    if (!changelog.empty())
        text += changelog + "\n\n";
    text += "Click OK to open the download page.";
    app.dialogs().show_message_dialog("Update Available", text, MessageKind::Info);
    if (!download_url.empty()) {
        // Dropped: the box has already told of the update, and there is no one left to tell more.
        (void)app.opener().open_url_external(download_url);
    }
}

} // namespace wordlark
