#include "commands/text/capture.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "commands/log/debug_log.h"
#include "commands/text/applescript.h"
#include "commands/text/keystrokes.h"
#include "commands/text/saved_clipboard.h"
#include "commands/text/utf8_text.h"
#include "session/application_keys.h"
#include "shell/clock.h"

namespace wordlark {

namespace {

using namespace std::chrono_literals;

void log(const AppHandle& app, const std::string& step) {
    write_debug_log(app, "capture_selected_text: " + step);
}

std::string read_text_or_empty(Clipboard& clipboard) {
    auto text = clipboard.clipboard_read_text();
    return text ? std::move(*text) : std::string();
}

std::string ask_selected_text(const AppHandle& app, const std::string& name) {
    if (name.empty())
        return {};
    auto output = app.processes().run_process_output("osascript", {"-e", selected_text_query(name)});
    if (!output)
        return {};
    return trim_white_space(decode_utf8_lossy(output->stdout_text));
}

} // namespace

std::string capture_selected_text(const AppHandle& app, const ClipboardSession&) {
    auto& state = get_app_state(app);
    auto& clipboard = app.clipboard();
    log(app, "START");
    std::string name = state.frontmost_app.get();
    log(app, "trying AX for '" + name + "'");

    std::string ax_text = ask_selected_text(app, name);
    log(app, "AX result len=" + std::to_string(ax_text.size()));
    if (!ax_text.empty()) {
        log(app, "SUCCESS via AX");
        return ax_text;
    }

    // Where Control+C does not copy (a terminal reads it as an interrupt for the program running there),
    // the selection is the PRIMARY that the query has just read.
    if (!application_keys(name).copies_with_control_c) {
        log(app, "AX empty in '" + name + "', which copies with no Cmd+C: none sent");
        log(app, "DONE result_len=0");
        return {};
    }

    log(app, "AX empty, falling back to Cmd+C");
    SavedClipboard saved = save_clipboard(clipboard);
    log(app, "previous clipboard len=" + std::to_string(saved.text.size()));
    state.saved_clipboard.set(saved.text);

    const std::string sentinel = "__wdlk_" + new_uuid_v4_simple();
    (void)clipboard.clipboard_write_text(sentinel); // dropped: the read-back below tells
    auto read_back = clipboard.clipboard_read_text();
    bool written = read_back && *read_back == sentinel;
    log(app, std::string("sentinel written=") + (written ? "true" : "false"));

    if (!name.empty()) {
        log(app, "re-activating '" + name + "' before Cmd+C");
        (void)app.processes().spawn_process("open", {"-a", name}); // dropped: the keystroke still names it
        sleep_for(250ms);
    }
    sleep_for(50ms);

    auto copied = osascript_cmd_key(app, name, "c");
    log(app, "Cmd+C result=" + keystroke_outcome(copied));
    if (!copied) {
        log(app, "Ctrl+C FAILED, restoring clipboard");
        give_back(clipboard, saved);
        return {};
    }

    std::string result;
    const auto deadline = std::chrono::steady_clock::now() + 800ms;
    std::uint32_t polls = 0;
    bool changed = false;
    while (std::chrono::steady_clock::now() < deadline) {
        sleep_for(10ms);
        ++polls;
        std::string text = read_text_or_empty(clipboard);
        if (text.empty() || text == sentinel)
            continue;
        log(app, "clipboard changed after " + std::to_string(polls) +
                     " polls, len=" + std::to_string(text.size()));
        result = std::move(text);
        changed = true;
        break;
    }
    if (!changed) {
        std::string final_text = read_text_or_empty(clipboard);
        log(app,
            "TIMEOUT after " + std::to_string(polls) + " polls. Final='" + utf8_head(final_text, 40) + "'");
    }

    give_back(clipboard, saved);
    result = trim_white_space(result);
    log(app, "DONE result_len=" + std::to_string(result.size()));
    return result;
}

} // namespace wordlark
