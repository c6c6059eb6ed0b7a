#include "commands/dispatch/dispatch.h"

#include <exception>

#include "commands/accessibility/accessibility_commands.h"
#include "commands/ai/ai_action.h"
#include "commands/favorites/toggle_action_favorite.h"
#include "commands/history/history_commands.h"
#include "commands/hotkey/desktop_shortcut.h"
#include "commands/hotkey/hotkey.h"
#include "commands/log/log_file.h"
#include "commands/settings/settings_commands.h"
#include "commands/text/copy_to_clipboard.h"
#include "commands/text/extract_links_command.h"
#include "commands/text/get_selected_text.h"
#include "commands/text/paste_commands.h"
#include "commands/updates/update_check.h"
#include "commands/web/open_url.h"
#include "commands/web/search_google.h"
#include "commands/windows/show_warning.h"
#include "commands/windows/window_commands.h"

namespace wordlark {

std::span<const CommandEntry> command_table() {
    static const CommandEntry table[] = {
        {"get_settings", command(&get_settings)},
        {"save_settings", command(&save_settings, "settings")},
        {"export_settings", command(&export_settings)},
        {"import_settings", command(&import_settings)},
        {"get_history", command(&get_history)},
        {"add_history_item", command(&add_history_item, "item")},
        {"toggle_favorite", command(&toggle_favorite, "id")},
        {"clear_history", command(&clear_history)},
        {"toggle_action_favorite", command(&toggle_action_favorite, "actionId")},
        {"get_log_file_path", command(&get_log_file_path)},
        {"get_hotkey_road", command(&get_hotkey_road)},
        {"open_log_file", command(&open_log_file)},
        {"check_for_updates", command(&check_for_updates)},
        {"hide_floating", command(&hide_floating)},
        {"open_settings", command(&open_settings, "tab")},
        {"close_settings_window", command(&close_settings_window)},
        {"get_selected_text", command(&get_selected_text)},
        {"check_accessibility_permission", command(&check_accessibility_permission)},
        {"get_desktop_shortcut", command(&get_desktop_shortcut)},
        {"set_desktop_shortcut", command(&set_desktop_shortcut, "enabled")},
        {"open_accessibility_settings", command(&open_accessibility_settings)},
        {"copy_to_clipboard", command(&copy_to_clipboard, "text")},
        {"paste_text", command(&paste_text, "text")},
        {"paste_html", command(&paste_html, "html", "text")},
        {"paste_formatted_text", command(&paste_formatted_text, "text", "formattingMode")},
        {"check_pasteable", command(&check_pasteable)},
        {"run_ai_action", command(&run_ai_action, "request")},
        {"extract_links", command(&extract_links, "text")},
        {"search_google", command(&search_google, "query")},
        {"open_url", command(&open_url, "url")},
        {"show_warning", command(&show_warning, "message")},
    };
    return table;
}

bool invoke_handler(const AppHandle& app, IpcCall call) {
    for (const auto& entry : command_table()) {
        if (entry.name != call.command)
            continue;
        app.spawn_task([app, runner = &entry.run, call = std::move(call)] {
            Result<IpcReply> reply = make_error("");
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
