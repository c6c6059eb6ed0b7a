#include "commands/text/hotkey_flow.h"

#include "commands/log/debug_log.h"
#include "commands/stores/store_access.h"
#include "commands/text/applescript.h"
#include "commands/text/capture.h"
#include "commands/text/utf8_text.h"
#include "commands/windows/show_floating.h"

namespace wordlark {

namespace {

void log(const AppHandle& app, const std::string& step) {
    write_debug_log(app, "trigger_process_selected_text: " + step);
}

// The name of the front-most application; "" when the query could not run or printed nothing.
std::string get_frontmost_app_macos(const AppHandle& app) {
    auto output = app.processes().run_process_output("osascript", {"-e", std::string(kFrontmostQuery)});
    if (!output)
        return {};
    return trim_white_space(decode_utf8_lossy(output->stdout_text));
}

} // namespace

void trigger_process_selected_text(const AppHandle& app) {
    auto& state = get_app_state(app);
    log(app, "HOTKEY FIRED");

    if (!state.accessibility_granted.get()) {
        if (!app.accessibility().AXIsProcessTrusted()) {
            std::string why;
            for (const auto& line : app.accessibility().missing())
                why += " " + line;
            log(app, "ACCESSIBILITY NOT GRANTED" + why);
            show_floating_window(app, "__accessibility_denied__");
            return;
        }
        state.accessibility_granted.set(true);
    }
    log(app, "accessibility=GRANTED");

    auto store = store_load(app, open_settings_store(app));
    if (!store) {
        log(app, "store open FAILED: " + store.error().message);
        return;
    }

    log(app, "calling get_frontmost_app_macos");
    std::string name = get_frontmost_app_macos(app);
    log(app, "frontmost_app='" + name + "'");
    if (name.empty()) {
        log(app, "ACCESS DENIED \u2014 showing error");
        show_floating_window(app, "__access_denied__");
        return;
    }

    std::string text;
    {
        ClipboardSession session;
        state.frontmost_app.set(name);
        ScopedFlag capturing(state.capture_in_progress);
        log(app, "starting capture");
        text = capture_selected_text(app, session);
    }
    log(app, "capture done, text_len=" + std::to_string(text.size()));
    show_floating_window(app, text);
    log(app, "floating window shown");
}

void process_text_task(const AppHandle& app) {
    AppHandle copy = app;
    trigger_process_selected_text(copy);
}

} // namespace wordlark
