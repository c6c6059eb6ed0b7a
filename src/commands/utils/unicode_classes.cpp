#include "commands/utils/unicode_classes.h"

namespace wordlark {

std::string unicode_pattern(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() * 2);
    bool in_class = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            char next = pattern[++i];
            std::string_view items = next == 'w' ? word_class_items : next == 's' ? space_class_items : "";
            if (items.empty()) {
                out += c;
                out += next;
            } else if (in_class) {
                out += items;
            } else {
                out += '[';
                out += items;
                out += ']';
            }
            continue;
        }
        if (c == '[' && !in_class) {
            in_class = true;
            out += c;
            // A ']' right after '[' or '[^' is a member, not the end of the class.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^')
                out += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == ']')
                out += pattern[++i];
            continue;
        }
        if (c == ']' && in_class)
            in_class = false;
        out += c;
    }
    return out;
}

} // namespace wordlark
