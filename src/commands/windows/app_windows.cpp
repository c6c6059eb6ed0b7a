#include "commands/windows/app_windows.h"

#include "commands/stores/store_access.h"

namespace wordlark {

WindowOptions floating_window_options() {
    return {.label = kFloatingLabel,
            .page = "index.html#floating",
            .title = "Wordlark",
            .width = 360,
            .height = 420,
            .min_width = 300,
            .min_height = 400,
            .max_width = 800,
            .max_height = 1000,
            .visible = false,
            .decorations = false,
            .transparent = true,
            .always_on_top = true,
            .resizable = true,
            .shadow = true,
            .skip_taskbar = true,
            .hide_on_close = true,
            .corner_radius = 12, // the popup page's rounded-xl
            // While the popup is up, the text it works on stays selected where it came from.
            .keep_others_selection = true,
            .automation_first = true};
}

WindowOptions settings_window_options() {
    return {.label = kSettingsLabel,
            .page = "index.html#settings",
            .title = "Wordlark Settings",
            .width = 700,
            .height = 620,
            .min_width = 500,
            .min_height = 450,
            .centered = true};
}

Result<void> ensure_floating_window(const AppHandle& app) {
    auto& windows = app.windows();
    if (windows.find_window(kFloatingLabel))
        return {};
    if (auto created = windows.create_window(floating_window_options()); !created)
        return created;
    (void)windows.watch_window_events(kFloatingLabel, weak_callback(app, on_floating_window_event));
    return {};
}

void show_settings_window(const AppHandle& app) {
    auto& windows = app.windows();
    if (windows.find_window(kSettingsLabel)) {
        (void)windows.unminimize_window(kSettingsLabel);
        (void)windows.show_window(kSettingsLabel);
        (void)windows.focus_window(kSettingsLabel);
        return;
    }
    (void)windows.set_activation_policy(ActivationPolicy::Regular);
    if (!windows.create_window(settings_window_options()))
        return; // dropped: the application stays in regular mode without a settings window
    (void)windows.watch_window_events(kSettingsLabel, weak_callback(app, on_settings_window_event));
}

namespace {

// Only the JSON value true keeps the window; the text "true", numbers and a missing key do not.
bool sticky_tooltip(const AppHandle& app) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return false; // dropped: an unreadable store keeps nothing on screen
    auto value = (*store)->store_get("stickyTooltip");
    return value && *value == nlohmann::json(true);
}

} // namespace

void on_floating_window_event(const AppHandle& app, WindowEvent event) {
    if (event != WindowEvent::FocusLost)
        return;
    // Capturing sends keystrokes to the other application, which takes the focus for a moment.
    if (get_app_state(app).capture_in_progress.get())
        return;
    if (sticky_tooltip(app))
        return;
    auto& windows = app.windows();
    if (windows.find_window(kFloatingLabel))
        (void)windows.hide_window(kFloatingLabel); // dropped: nothing to tell anyone
}

void on_settings_window_event(const AppHandle& app, WindowEvent event) {
    if (event == WindowEvent::Destroyed)
        (void)app.windows().set_activation_policy(ActivationPolicy::Accessory);
}

} // namespace wordlark
