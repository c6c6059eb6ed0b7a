#include "shell/dialog_text.h"

namespace wordlark {

std::string dialog_text(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && characters++ == kDialogTextCharacters)
            return std::string(text.substr(0, i)) + "\u2026";
    }
    return std::string(text);
}

} // namespace wordlark
