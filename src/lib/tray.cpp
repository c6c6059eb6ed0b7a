#include "lib/tray.h"

#include "lib/windows.h"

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
    return default_window_icon.value_or(RgbaImage{});
}

void on_tray_icon_event(const AppHandle&, const TrayIconEvent&) {}

void on_tray_menu_event(const AppHandle&, const std::string&) {}

void on_second_instance(const AppHandle& app, const std::vector<std::string>&, const std::string&) {
    show_settings_window(app);
}

} // namespace wordlark
