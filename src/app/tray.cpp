#include "app/tray.h"

#include <algorithm>

#include "app/tray_icon_png.h"
#include "app/update_dialog.h"
#include "commands/hotkey/hotkey.h"
#include "commands/text/hotkey_flow.h"
#include "commands/windows/app_windows.h"

namespace wordlark {

std::vector<TrayMenuItem> tray_menu_items() {
    return {
        {TrayMenuItemKind::Item, "process_text", "\u2728 Wordlark Selection"},
        {TrayMenuItemKind::Separator, "", ""},
        {TrayMenuItemKind::Item, "open_settings", "Open Settings"},
        {TrayMenuItemKind::Item, "check_updates", "Check for Updates..."},
        {TrayMenuItemKind::Separator, "", ""},
        {TrayMenuItemKind::Quit, "quit", "Quit Wordlark"},
    };
}

RgbaImage tray_icon_image(const std::optional<RgbaImage>& default_window_icon) {
    if (default_window_icon)
        return *default_window_icon;
    return decode_bundled_icon(fallback_tray_icon_png());
}

TrayOptions set_tray_tooltip(TrayOptions tray) {
    tray.tooltip = kTrayTooltip;
    return tray;
}

void on_tray_icon_event(const AppHandle& app, const TrayIconEvent& event) {
    if (event.kind == TrayIconEventKind::Click && event.button == MouseButton::Left &&
        event.state == ButtonState::Up)
        show_settings_window(app);
}

void on_tray_menu_event(const AppHandle& app, const std::string& item_id) {
    if (item_id == "process_text")
        app.spawn_task([app] { process_text_task(app); });
    else if (item_id == "open_settings")
        show_settings_window(app);
    else if (item_id == "check_updates")
        app.spawn_task([app] { show_update_result(app); });
}

// Where no global key can be grabbed, the desktop's own shortcut runs `wordlark --toggle`: that launch is
// the hotkey press. Any other launch brings up the settings window; the folder carries nothing we need.
void on_second_instance(const AppHandle& app, const std::vector<std::string>& args, const std::string&) {
    if (args.size() > 1 && std::find(args.begin() + 1, args.end(), kToggleSwitch) != args.end())
        on_hotkey_event(app, ShortcutState::Pressed);
    else
        show_settings_window(app);
}

} // namespace wordlark
