#include "support/copying_clipboard.h"

namespace wordlark::testing {

Result<std::string> CopyingClipboard::clipboard_read_text() {
    if (on_read)
        on_read();
    if (copied && !m_delivered) {
        for (const auto& call : m_programs.calls_of("osascript")) {
            if (call.args.size() == 2 && call.args[1].find("keystroke \"c\"") != std::string::npos) {
                m_delivered = true;
                FakeClipboard::clipboard_write_text(*copied);
                std::lock_guard lock(mutex);
                writes.pop_back(); // the application's copy is not one of ours
                break;
            }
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

} // namespace wordlark::testing
