#include "app/setup.h"

#include "app/start_line.h"
#include "app/tray.h"
#include "commands/hotkey/hotkey.h"
#include "commands/log/debug_log.h"
#include "commands/windows/app_windows.h"

namespace wordlark {

Result<void> setup_app(const AppHandle& app) {
    app.runtime().set_failure_log([identifier = app.context().identifier](const std::string& line) {
        write_debug_log(identifier, line);
    });
    (void)app.windows().set_activation_policy(ActivationPolicy::Accessory); // dropped: only the taskbar

    TrayOptions tray{
        .icon = tray_icon_image(app.context().default_window_icon),
        .icon_is_template = false,
        .menu = tray_menu_items(),
        .on_menu_event = weak_callback(app, on_tray_menu_event),
        .on_icon_event = weak_callback(app, on_tray_icon_event),
        .on_quit = nullptr, // the tray ends the event loop itself
    };
    if (auto created = app.tray().create_tray(set_tray_tooltip(std::move(tray))); !created)
        return created;

    if (auto floating = ensure_floating_window(app); !floating)
        return floating;

    std::string stored = stored_hotkey(app);
    auto in_force = register_start_hotkey(app, stored);
    print_start_line(in_force.value_or(stored), in_force.has_value());
    return {};
}

} // namespace wordlark
