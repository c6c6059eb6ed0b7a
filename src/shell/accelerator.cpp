#include "shell/accelerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace wordlark {

namespace {

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// On Linux the Cmd side of CmdOrCtrl is Control, as the program's users expect from other applications.
std::optional<unsigned> modifier_named(const std::string& name) {
    static const std::array<std::pair<std::string_view, unsigned>, 12> names = {{
        {"cmdorctrl", kModControl},
        {"commandorcontrol", kModControl},
        {"ctrl", kModControl},
        {"control", kModControl},
        {"cmd", kModSuper},
        {"command", kModSuper},
        {"super", kModSuper},
        {"meta", kModSuper},
        {"alt", kModAlt},
        {"option", kModAlt},
        {"shift", kModShift},
        {"altgr", kModAltGr},
    }};
    for (const auto& [candidate, bit] : names)
        if (candidate == name)
            return bit;
    return std::nullopt;
}

std::optional<std::string> keysym_named(const std::string& name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return name; // letters as the lower-case keysym, digits as themselves
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 24 && name[1] != '0')
            return "F" + std::to_string(number);
        return std::nullopt;
    }
    static const std::array<std::pair<std::string_view, std::string_view>, 44> names = {{
        {"space", "space"},
        {"enter", "Return"},
        {"return", "Return"},
        {"tab", "Tab"},
        {"backspace", "BackSpace"},
        {"delete", "Delete"},
        {"insert", "Insert"},
        {"escape", "Escape"},
        {"esc", "Escape"},
        {"home", "Home"},
        {"end", "End"},
        {"pageup", "Page_Up"},
        {"pagedown", "Page_Down"},
        {"up", "Up"},
        {"down", "Down"},
        {"left", "Left"},
        {"right", "Right"},
        {"arrowup", "Up"},
        {"arrowdown", "Down"},
        {"arrowleft", "Left"},
        {"arrowright", "Right"},
        {"plus", "plus"},
        {"-", "minus"},
        {"minus", "minus"},
        {"=", "equal"},
        {"equal", "equal"},
        {"[", "bracketleft"},
        {"bracketleft", "bracketleft"},
        {"]", "bracketright"},
        {"bracketright", "bracketright"},
        {"\\", "backslash"},
        {"backslash", "backslash"},
        {";", "semicolon"},
        {"semicolon", "semicolon"},
        {"'", "apostrophe"},
        {"quote", "apostrophe"},
        {",", "comma"},
        {"comma", "comma"},
        {".", "period"},
        {"period", "period"},
        {"/", "slash"},
        {"slash", "slash"},
        {"`", "grave"},
        {"backquote", "grave"},
    }};
    for (const auto& [candidate, keysym] : names)
        if (candidate == name)
            return std::string(keysym);
    return std::nullopt;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

Result<Accelerator> parse_accelerator(std::string_view text) {
    const std::string whole = quoted(text);
    if (trim(text).empty())
        return make_error("the shortcut is empty");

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
            return make_error("empty name at part " + std::to_string(i + 1) + " of the shortcut " + whole);
        auto name = lowercase(parts[i]);
        auto bit = modifier_named(name);
        if (!bit) {
            if (keysym_named(name))
                return make_error("the key " + quoted(parts[i]) + " must come last in the shortcut " + whole);
            return make_error("unknown modifier " + quoted(parts[i]) + " in the shortcut " + whole);
        }
        if (accelerator.modifiers & *bit)
            return make_error("the modifier " + quoted(parts[i]) + " repeats in the shortcut " + whole);
        accelerator.modifiers |= *bit;
    }

    std::string_view key = parts.back();
    if (key.empty())
        return make_error("the shortcut " + whole + " has no key after its last \"+\"");
    auto key_name = lowercase(key);
    auto keysym = keysym_named(key_name);
    if (!keysym) {
        if (modifier_named(key_name))
            return make_error("the shortcut " + whole + " has no key: " + quoted(key) + " is a modifier");
        return make_error("unknown key " + quoted(key) + " in the shortcut " + whole);
    }
    // A key alone would be taken from every other application the user types in.
    if (accelerator.modifiers == 0)
        return make_error("the shortcut " + whole + " needs a modifier (Ctrl, Alt, Shift, Super or AltGr)");
    accelerator.keysym = std::move(*keysym);
    return accelerator;
}

} // namespace wordlark
