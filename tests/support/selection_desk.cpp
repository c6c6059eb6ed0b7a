#include "support/selection_desk.h"

namespace wordlark::testing {

Result<std::string> CopyingClipboard::clipboard_read_text() {
    if (on_read)
        on_read();
    if (copied) {
        std::size_t keystrokes = 0;
        for (const auto& call : m_programs.calls_of("osascript"))
            if (call.args.size() == 2 && call.args[1].find("keystroke \"c\"") != std::string::npos)
                ++keystrokes;
        if (keystrokes > m_delivered) { // each copy keystroke copies once
            m_delivered = keystrokes;
            (void)FakeClipboard::clipboard_write_text(*copied); // the fake always takes it
            std::lock_guard lock(mutex);
            writes.pop_back(); // the application's copy is not one of ours
        }
    }
    if (fail_reads)
        return make_error("the clipboard cannot be read");
    return FakeClipboard::clipboard_read_text();
}

Result<void> CopyingClipboard::clipboard_write_text(const std::string& text) {
    if (fail_writes)
        return make_error("the clipboard cannot be written");
    return FakeClipboard::clipboard_write_text(text);
}

SelectionDesk::SelectionDesk(const std::string& frontmost) {
    app.facilities->clipboard = clipboard;
    app.handle().state().frontmost_app.set(frontmost);
}

void SelectionDesk::add_floating_window(bool visible) {
    (void)app.windows->create_window(WindowOptions{.label = "floating", .visible = visible});
}

std::vector<nlohmann::json> SelectionDesk::shown() {
    std::vector<nlohmann::json> payloads;
    for (const auto& [name, payload] : app.events->emitted())
        if (name == "show-floating")
            payloads.push_back(payload);
    return payloads;
}

std::string SelectionDesk::first_write() {
    std::lock_guard lock(clipboard->mutex);
    return clipboard->writes.empty() ? "" : clipboard->writes.front();
}

} // namespace wordlark::testing
