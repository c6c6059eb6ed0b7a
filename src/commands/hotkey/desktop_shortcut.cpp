#include "commands/hotkey/desktop_shortcut.h"

#include "commands/hotkey/hotkey.h"
#include "commands/log/debug_log.h"

namespace wordlark {

namespace {

nlohmann::json reply(const DesktopShortcut& shortcut) {
    return {{"offered", true},
            {"desktop", shortcut.desktop},
            {"bound", shortcut.bound},
            {"binding", shortcut.binding},
            {"command", shortcut.command}};
}

} // namespace

nlohmann::json get_desktop_shortcut(const AppHandle& app) {
    auto shortcut = app.shortcuts().desktop_shortcut();
    if (!shortcut)
        return {{"offered", false}};
    return reply(*shortcut);
}

nlohmann::json set_desktop_shortcut(const AppHandle& app, bool enabled) {
    auto& shortcuts = app.shortcuts();
    std::string hotkey = normalize_hotkey(stored_hotkey(app));
    auto changed = enabled ? shortcuts.bind_desktop_shortcut(hotkey, std::string(kToggleSwitch))
                           : shortcuts.remove_desktop_shortcut();
    if (!changed) {
        write_debug_log(app, "set_desktop_shortcut: " + changed.error().message);
        nlohmann::json answer = get_desktop_shortcut(app);
        answer["error"] = changed.error().message;
        return answer;
    }
    if (changed->bound)
        write_debug_log(app, "set_desktop_shortcut: " + changed->desktop + "'s shortcut " + changed->binding +
                                 " runs " + changed->command);
    else
        write_debug_log(app, "set_desktop_shortcut: " + changed->desktop + "'s shortcut removed");
    return reply(*changed);
}

} // namespace wordlark
