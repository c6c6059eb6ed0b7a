#include <chrono>

#include "commands/windows/app_windows.h"
#include "commands/windows/window_commands.h"

namespace wordlark {

nlohmann::json open_settings(const AppHandle& app, std::optional<std::string> tab) {
    show_settings_window(app);
    if (tab)
        app.spawn_task([app, tab = std::move(*tab)] { navigate_to_tab_task(app, tab); });
    return nullptr;
}

// A newly created page needs a moment before it listens; the message is sent once, not repeated.
void navigate_to_tab_task(const AppHandle& app, const std::string& tab) {
    sleep_for(std::chrono::milliseconds(300));
    if (!app.windows().find_window(kSettingsLabel))
        return;
    (void)app.events().emit_event("navigate-to-tab", tab); // dropped: a lost tab change is harmless
}

} // namespace wordlark
