#include "session/terminal_emulators.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace wordlark {

bool is_terminal_emulator(std::string_view wm_class_name) {
    static constexpr std::array<std::string_view, 42> kTerminals = {
        "alacritty",
        "aterm",
        "blackbox",
        "com.gexperts.tilix",
        "com.mitchellh.ghostty",
        "cool-retro-term",
        "deepin-terminal",
        "eterm",
        "foot",
        "footclient",
        "ghostty",
        "gnome-terminal",
        "gnome-terminal-server",
        "guake",
        "hyper",
        "io.elementary.terminal",
        "kgx",
        "kitty",
        "konsole",
        "lxterminal",
        "mate-terminal",
        "org.wezfurlong.wezterm",
        "qterminal",
        "roxterm",
        "rxvt",
        "sakura",
        "st",
        "st-256color",
        "terminator",
        "terminix",
        "terminology",
        "termite",
        "tilda",
        "tilix",
        "urxvt",
        "uxterm",
        "wezterm",
        "x-terminal-emulator",
        "xfce4-terminal",
        "xterm",
        "yakuake",
        "zutty",
    };
    std::string name(wm_class_name);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(kTerminals.begin(), kTerminals.end(), name) != kTerminals.end();
}

} // namespace wordlark
