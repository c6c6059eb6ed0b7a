#include "commands/dispatch.h"

#include <exception>

#include "commands/not_built.h"
#include "commands/text/get_selected_text.h"
#include "commands/text/paste_commands.h"
#include "commands/utils/accessibility_commands.h"
#include "commands/utils/copy_to_clipboard.h"

namespace wordlark {

std::span<const CommandEntry> command_table() {
    static const CommandEntry table[] = {
        {"get_settings", not_built()},
        {"save_settings", not_built<nlohmann::json>("settings")},
        {"export_settings", not_built()},
        {"import_settings", not_built()},
        {"get_history", not_built()},
        {"add_history_item", not_built<AddHistoryItemInput>("item")},
        {"toggle_favorite", not_built<std::string>("id")},
        {"clear_history", not_built()},
        {"toggle_action_favorite", not_built<std::string>("actionId")},
        {"get_log_file_path", not_built()},
        {"open_log_file", not_built()},
        {"check_for_updates", not_built()},
        {"hide_floating", not_built()},
        {"open_settings", not_built<std::optional<std::string>>("tab")},
        {"close_settings_window", not_built()},
        {"get_selected_text", command(&get_selected_text)},
        {"check_accessibility_permission", command(&check_accessibility_permission)},
        {"open_accessibility_settings", command(&open_accessibility_settings)},
        {"copy_to_clipboard", command(&copy_to_clipboard, "text")},
        {"paste_text", command(&paste_text, "text")},
        {"paste_html", command(&paste_html, "html", "text")},
        {"paste_formatted_text", command(&paste_formatted_text, "text", "formattingMode")},
        {"check_pasteable", command(&check_pasteable)},
        {"run_ai_action", not_built<AIRequest>("request")},
        {"extract_links", not_built<std::string>("text")},
        {"search_google", not_built<std::string>("query")},
        {"open_url", not_built<std::string>("url")},
        {"show_warning", not_built<std::string>("message")},
    };
    return table;
}

bool invoke_handler(const AppHandle& app, IpcCall call) {
    for (const auto& entry : command_table()) {
        if (entry.name != call.command)
            continue;
        app.spawn_task([app, runner = &entry.run, call = std::move(call)] {
            Result<nlohmann::json> reply = make_error("");
            try {
                reply = (*runner)(app, call);
            } catch (const std::exception& e) {
                // A body that throws has a fault of its own; the page still gets one answer.
                reply = make_error("command " + call.command + " failed: " + e.what());
            }
            call.resolve(std::move(reply));
        });
        return true;
    }
    return false;
}

} // namespace wordlark
