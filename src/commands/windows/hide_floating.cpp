#include "commands/windows/app_windows.h"
#include "commands/windows/window_commands.h"

namespace wordlark {

nlohmann::json hide_floating(const AppHandle& app) {
    auto& windows = app.windows();
    if (windows.find_window(kFloatingLabel))
        (void)windows.hide_window(kFloatingLabel); // dropped: the page has nothing to do about it
    return nullptr;
}

} // namespace wordlark
