#include "commands/text/copy_to_clipboard.h"

#include "commands/text/clipboard_session.h"

namespace wordlark {

nlohmann::json copy_to_clipboard(const AppHandle& app, std::string text) {
    // Waits for a capture or paste in progress, which would otherwise overwrite the copy.
    ClipboardSession session;
    (void)app.clipboard().clipboard_write_text(text); // dropped: the page has no use for the error
    return nullptr;
}

} // namespace wordlark
