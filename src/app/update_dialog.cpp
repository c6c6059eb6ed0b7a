#include "app/update_dialog.h"

#include "commands/updates/update_check.h"
#include "commands/web/open_url.h"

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
    std::string text = "Wordlark v" + latest + " is available (you have v" + current + ").";
    if (!changelog.empty())
        text += "\n\n" + changelog;
    // Only an address the program would open is offered; the box is then a question, and only its
    // Download button opens the address.
    if (!is_external_link(download_url)) {
        app.dialogs().show_message_dialog("Update Available", text, MessageKind::Info);
        return;
    }
    text += "\n\nClick Download to open the download page.";
    if (app.dialogs().show_confirm_dialog("Update Available", text, "_Download"))
        (void)open_url(app, download_url); // dropped: the user has seen the box, nothing is left to tell
}

} // namespace wordlark
