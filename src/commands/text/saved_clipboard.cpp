#include "commands/text/saved_clipboard.h"

namespace wordlark {

SavedClipboard save_clipboard(Clipboard& clipboard) {
    SavedClipboard saved;
    if (auto text = clipboard.clipboard_read_text())
        saved.text = std::move(*text);
    if (auto snapshot = clipboard.clipboard_snapshot())
        saved.snapshot = std::move(*snapshot);
    return saved;
}

void give_back(Clipboard& clipboard, const SavedClipboard& saved) {
    if (saved.snapshot && !saved.snapshot->plain_text_only && clipboard.clipboard_restore(*saved.snapshot))
        return;
    (void)clipboard.clipboard_write_text(saved.text); // dropped: nothing better is left to try
}

} // namespace wordlark
