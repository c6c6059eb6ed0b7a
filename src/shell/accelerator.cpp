#include "shell/accelerator.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace wordlark {

namespace {

struct ModifierSpelling {
    std::string_view spelling;
    unsigned bit;
};

struct KeySpelling {
    std::string_view spelling;
    std::string_view name;
    std::string_view xkb;
};

#include "hotkey_keys.inc"

bool same_name(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<unsigned> modifier_named(std::string_view name) {
    for (const auto& row : kModifierSpellings)
        if (same_name(row.spelling, name))
            return row.bit;
    return std::nullopt;
}

const KeySpelling* key_named(std::string_view name) {
    for (const auto& row : kKeySpellings)
        if (same_name(row.spelling, name))
            return &row;
    return nullptr;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

Result<Accelerator> parse_accelerator(std::string_view text) {
    if (trim(text).empty())
        return make_error("the text is empty");

    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t plus = text.find('+', start);
        parts.push_back(trim(text.substr(start, plus == std::string_view::npos ? plus : plus - start)));
        if (plus == std::string_view::npos)
            break;
        start = plus + 1;
    }

    Accelerator accelerator;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i].empty())
            return make_error("empty name at part " + std::to_string(i + 1));
        auto bit = modifier_named(parts[i]);
        if (!bit) {
            if (key_named(parts[i]))
                return make_error("the key " + quoted(parts[i]) + " must come last");
            return make_error("unknown modifier " + quoted(parts[i]));
        }
        if (accelerator.modifiers & *bit)
            return make_error("the modifier " + quoted(parts[i]) + " repeats");
        accelerator.modifiers |= *bit;
    }

    std::string_view key = parts.back();
    if (key.empty())
        return make_error("no key after the last \"+\"");
    const KeySpelling* row = key_named(key);
    if (!row) {
        if (modifier_named(key))
            return make_error("no key: " + quoted(key) + " is a modifier");
        return make_error("unknown key " + quoted(key));
    }
    // A key alone would be taken from every other application the user types in.
    if (accelerator.modifiers == 0)
        return make_error("a key needs a modifier (Ctrl, Alt, Shift, Super or AltGr)");
    accelerator.key = row->name;
    accelerator.xkb_key = row->xkb;
    return accelerator;
}

} // namespace wordlark
