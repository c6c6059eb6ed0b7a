#include "commands/hotkey/hotkey.h"

#include <string_view>

#include "commands/log/debug_log.h"
#include "commands/stores/store_access.h"
#include "commands/text/hotkey_flow.h"
#include "commands/windows/app_windows.h"

namespace wordlark {

namespace {

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t hit; (hit = text.find(from, start)) != std::string::npos; start = hit + from.size())
        out.append(text, start, hit - start).append(to);
    out.append(text, start, std::string::npos);
    return out;
}

Result<void> grab_hotkey(const AppHandle& app, const std::string& hotkey) {
    return app.shortcuts().register_global_shortcut(normalize_hotkey(hotkey),
                                                    weak_callback(app, on_hotkey_event));
}

std::string refusal(const std::string& hotkey, const Error& error) {
    return "cannot register \"" + hotkey + "\" (" + error.message + ")";
}

} // namespace

std::string stored_hotkey(const AppHandle& app) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return kDefaultHotkey; // dropped: the default serves until the store can be read
    auto value = (*store)->store_get("hotkey");
    return value && value->is_string() ? value->get<std::string>() : kDefaultHotkey;
}

std::string normalize_hotkey(std::string hotkey) {
    hotkey = replace_all(std::move(hotkey), "CommandOrControl", "CmdOrCtrl");
    hotkey = replace_all(std::move(hotkey), "Command", "Cmd");
    return replace_all(std::move(hotkey), "Control", "Ctrl");
}

nlohmann::json get_hotkey_road(const AppHandle& app) {
    switch (app.shortcuts().road()) {
    case HotkeyRoad::KeyGrab:
        return {{"road", "keyGrab"}};
    case HotkeyRoad::Portal:
        return {{"road", "portal"}};
    case HotkeyRoad::DesktopShortcut:
        break;
    }
    return {{"road", "desktopShortcut"}};
}

Result<void> register_hotkey(const AppHandle& app, const std::string& hotkey) {
    auto grabbed = grab_hotkey(app, hotkey);
    if (!grabbed)
        write_debug_log(app, "register_hotkey: " + refusal(hotkey, grabbed.error()) +
                                 ", the previous hotkey stays");
    return grabbed;
}

std::optional<std::string> register_start_hotkey(const AppHandle& app, const std::string& stored) {
    auto grabbed = grab_hotkey(app, stored);
    if (grabbed)
        return stored;
    std::string line = "setup_app: " + refusal(stored, grabbed.error());
    if (normalize_hotkey(stored) == kDefaultHotkey) {
        write_debug_log(app, line + ", no hotkey");
        return std::nullopt;
    }
    auto fallback = grab_hotkey(app, kDefaultHotkey);
    if (fallback) {
        write_debug_log(app, line + ", " + kDefaultHotkey + " stands in for it");
        return kDefaultHotkey;
    }
    write_debug_log(app, line + ", nor " + kDefaultHotkey + " (" + fallback.error().message + "), no hotkey");
    return std::nullopt;
}

void on_hotkey_event(const AppHandle& app, ShortcutState state) {
    if (state == ShortcutState::Pressed)
        app.spawn_task([app] { toggle_floating_window(app); });
}

void toggle_floating_window(const AppHandle& app) {
    // One trip to the main thread for the look and the hide: the press waits for each trip.
    bool hidden = run_on_main(app.main_thread(), [&] {
        auto& windows = app.windows();
        if (!windows.find_window(kFloatingLabel))
            return false;
        auto visible = windows.is_window_visible(kFloatingLabel);
        // A failed question counts as hidden: the press then does what the user most likely wants.
        if (!visible || !*visible)
            return false;
        (void)windows.hide_window(kFloatingLabel); // dropped: nothing to tell anyone
        return true;
    });
    if (!hidden)
        trigger_process_selected_text(app);
}

} // namespace wordlark
