#include "commands/text/do_paste.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "commands/log/debug_log.h"
#include "commands/text/keystrokes.h"
#include "commands/text/saved_clipboard.h"
#include "session/application_keys.h"

namespace wordlark {

using namespace std::chrono_literals;

namespace {

// How long an application may take to fetch the pasted text after its paste keys.
constexpr auto kFetchDeadline = 1000ms;

struct ReadCounts {
    std::uint64_t primary;
    std::uint64_t clipboard;
};

ReadCounts read_counts(const AppHandle& app) {
    return {app.primary_selection().clipboard_reads(), app.clipboard().clipboard_reads()};
}

// Whether the application has fetched the text, from PRIMARY or from the clipboard (terminals differ in
// which one Shift+Insert reads), since the counts were taken.
bool wait_for_fetch(const AppHandle& app, const ReadCounts& before) {
    constexpr auto slice = 10ms;
    for (auto waited = 0ms; waited < kFetchDeadline; waited += 2 * slice)
        if (app.primary_selection().clipboard_wait_for_read(before.primary, slice) ||
            app.clipboard().clipboard_wait_for_read(before.clipboard, slice))
            return true;
    return false;
}

} // namespace

void do_paste(const AppHandle& app, const ClipboardSession&, const std::string& plain_text) {
    write_debug_log(app, "do_paste: START");
    if (app.windows().find_window("floating"))
        (void)app.windows().hide_window("floating"); // dropped: the paste goes on regardless
    sleep_for(150ms);

    std::string name = get_app_state(app).frontmost_app.get();
    write_debug_log(app, "do_paste: target='" + name + "'");
    // A terminal pastes on Shift+Insert, from PRIMARY or from the clipboard: both hold the text for
    // the moment of the paste, and PRIMARY gets back what it held.
    std::optional<SavedClipboard> primary;
    if (application_keys(name).paste_reads_primary) {
        primary = save_clipboard(app.primary_selection());
        (void)app.primary_selection().clipboard_write_text(plain_text); // dropped: the clipboard has it too
        write_debug_log(app, "do_paste: terminal, text put on PRIMARY too, previous PRIMARY len=" +
                                 std::to_string(primary->text.size()));
    }
    if (!name.empty()) {
        write_debug_log(app, "do_paste: activating via open -a");
        (void)app.processes().spawn_process("open", {"-a", name}); // dropped: the keystroke still names it
    }
    sleep_for(400ms);

    write_debug_log(app, "do_paste: sending Cmd+V via osascript");
    ReadCounts before = read_counts(app);
    auto pasted = osascript_cmd_key(app, name, "v");
    // The keys pressed were a paste only if the application then fetched the text.
    bool fetched = pasted && wait_for_fetch(app, before);
    if (pasted && !fetched)
        pasted = make_error("'" + name + "' fetched nothing: no key known here pastes into it");
    write_debug_log(app, "do_paste: Cmd+V result=" + keystroke_outcome(pasted));
    if (primary) {
        give_back(app.primary_selection(), *primary);
        write_debug_log(app,
                        std::string("do_paste: PRIMARY given back, fetched=") + (fetched ? "true" : "false"));
    }
    write_debug_log(app, "do_paste: DONE");
}

nlohmann::json write_and_paste(const AppHandle& app, const std::string& command,
                               const std::string& plain_text,
                               const std::function<Result<void>(Clipboard&)>& write) {
    ClipboardSession session;
    (void)write(app.clipboard()); // dropped: the paste then pastes what the clipboard held before
    do_paste(app, session, plain_text);
    write_debug_log(app, command + ": DONE");
    return {{"success", true}};
}

} // namespace wordlark
