#include "session/application_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace wordlark {

namespace {

constexpr ApplicationKeys kUsual{"ctrl+v", true, false};
// Every X terminal pastes the selection on Shift+Insert; some read PRIMARY, some the clipboard.
constexpr ApplicationKeys kTerminal{"shift+Insert", false, true};
// Emacs: the active region is PRIMARY, and Control+C begins a command. Shift+Insert yanks the clipboard
// at the point without replacing the region, which BackSpace deletes first (without saving it anywhere).
constexpr ApplicationKeys kEmacs{"BackSpace shift+Insert", false, false};
// gVim: the Visual selection is PRIMARY, taken back whenever it changes hands, and Control+V starts a
// block selection. "+p puts the clipboard in place of the selection.
constexpr ApplicationKeys kGvim{"quotedbl plus p", false, false};

// Sorted by name, which is lower case.
constexpr std::array<std::pair<std::string_view, ApplicationKeys>, 46> kApplications = {{
    {"alacritty", kTerminal},
    {"aterm", kTerminal},
    {"blackbox", kTerminal},
    {"com.gexperts.tilix", kTerminal},
    {"com.mitchellh.ghostty", kTerminal},
    {"cool-retro-term", kTerminal},
    {"deepin-terminal", kTerminal},
    {"emacs", kEmacs},
    {"eterm", kTerminal},
    {"foot", kTerminal},
    {"footclient", kTerminal},
    {"ghostty", kTerminal},
    {"gnome-terminal", kTerminal},
    {"gnome-terminal-server", kTerminal},
    {"guake", kTerminal},
    {"gvim", kGvim},
    {"hyper", kTerminal},
    {"io.elementary.terminal", kTerminal},
    {"kgx", kTerminal},
    {"kitty", kTerminal},
    {"konsole", kTerminal},
    {"lxterminal", kTerminal},
    {"mate-terminal", kTerminal},
    {"org.gnome.terminal", kTerminal},
    {"org.wezfurlong.wezterm", kTerminal},
    {"qterminal", kTerminal},
    {"roxterm", kTerminal},
    {"rxvt", kTerminal},
    {"sakura", kTerminal},
    {"st", kTerminal},
    {"st-256color", kTerminal},
    {"terminator", kTerminal},
    {"terminix", kTerminal},
    {"terminology", kTerminal},
    {"termite", kTerminal},
    {"tilda", kTerminal},
    {"tilix", kTerminal},
    {"urxvt", kTerminal},
    {"uxterm", kTerminal},
    {"vim", kGvim},
    {"wezterm", kTerminal},
    {"x-terminal-emulator", kTerminal},
    {"xfce4-terminal", kTerminal},
    {"xterm", kTerminal},
    {"yakuake", kTerminal},
    {"zutty", kTerminal},
}};

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

const ApplicationKeys* find_application_keys(std::string_view wm_class_name) {
    std::string name = lower(wm_class_name);
    auto found =
        std::lower_bound(kApplications.begin(), kApplications.end(), name,
                         [](const auto& row, const std::string& wanted) { return row.first < wanted; });
    if (found != kApplications.end() && found->first == name)
        return &found->second;
    // A Wayland app id is often the reverse domain name of the program: "org.kde.konsole".
    auto dot = wm_class_name.rfind('.');
    return dot == std::string_view::npos ? nullptr : find_application_keys(wm_class_name.substr(dot + 1));
}

ApplicationKeys application_keys(std::string_view wm_class_name) {
    const ApplicationKeys* found = find_application_keys(wm_class_name);
    return found ? *found : kUsual;
}

} // namespace wordlark
