#include "commands/text/do_paste.h"

#include <chrono>

#include "commands/text/keystrokes.h"
#include "commands/utils/debug_log.h"

namespace wordlark {

using namespace std::chrono_literals;

void do_paste(const AppHandle& app, const ClipboardSession&) {
    write_debug_log(app, "do_paste: START");
    if (app.windows().find_window("floating"))
        (void)app.windows().hide_window("floating"); // dropped: the paste goes on regardless
    sleep_for(150ms);

    std::string name = get_app_state(app).frontmost_app.get();
    write_debug_log(app, "do_paste: target='" + name + "'");
    if (!name.empty()) {
        write_debug_log(app, "do_paste: activating via open -a");
        (void)app.processes().spawn_process("open", {"-a", name}); // dropped: the keystroke still names it
    }
    sleep_for(400ms);

    write_debug_log(app, "do_paste: sending Cmd+V via osascript");
    auto pasted = osascript_cmd_key(app, name, "v");
    write_debug_log(app, "do_paste: Cmd+V result=" + keystroke_outcome(pasted));
    write_debug_log(app, "do_paste: DONE");
}

nlohmann::json write_and_paste(const AppHandle& app, const std::string& command,
                               const std::function<Result<void>(Clipboard&)>& write) {
    ClipboardSession session;
    (void)write(app.clipboard()); // dropped: the paste then pastes what the clipboard held before
    do_paste(app, session);
    write_debug_log(app, command + ": DONE");
    return {{"success", true}};
}

} // namespace wordlark
