#include "commands/accessibility/accessibility_commands.h"

namespace wordlark {

nlohmann::json check_accessibility_permission(const AppHandle& app) {
    bool granted = app.accessibility().AXIsProcessTrusted();
    if (granted)
        get_app_state(app).accessibility_granted.set(true);
    nlohmann::json reply = {{"granted", granted}};
    if (auto missing = granted ? std::vector<std::string>{} : app.accessibility().missing(); !missing.empty())
        reply["missing"] = missing;
    return reply;
}

nlohmann::json open_accessibility_settings(const AppHandle& app) {
    // Dropped: the page offers the button again, and there is nobody else to tell.
    (void)app.processes().spawn_process(
        "open", {"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"});
    return nullptr;
}

} // namespace wordlark
