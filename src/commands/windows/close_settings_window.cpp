#include "commands/windows/app_windows.h"
#include "commands/windows/window_commands.h"

namespace wordlark {

// The window's destroyed event puts the application back into menu-bar mode.
nlohmann::json close_settings_window(const AppHandle& app) {
    auto& windows = app.windows();
    if (windows.find_window(kSettingsLabel))
        (void)windows.close_window(kSettingsLabel); // dropped: the page has nothing to do about it
    return nullptr;
}

} // namespace wordlark
