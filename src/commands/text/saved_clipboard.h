#pragma once

#include <optional>
#include <string>

#include "shell/clipboard.h"

namespace wordlark {

// What a clipboard (or the PRIMARY selection) held before the program borrowed it, to be given back
// afterwards. Plain text is written back as text; anything richer (a picture, formatted text, files) is
// offered again in every form it had.
struct SavedClipboard {
    std::string text; // empty when it held no text or could not be read
    std::optional<ClipboardSnapshot> snapshot;
};

SavedClipboard save_clipboard(Clipboard& clipboard);

// Errors are dropped: nothing better is left to try.
void give_back(Clipboard& clipboard, const SavedClipboard& saved);

} // namespace wordlark
