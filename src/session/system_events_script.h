#pragma once

// Recognises the System Events scripts that the X11 stand-ins and the Wayland session carry out. Nothing else
// is AppleScript here.
#include <optional>
#include <string>
#include <string_view>

namespace sysevents {

enum class ScriptKind { FrontmostName, SelectedText, Keystroke };

struct ParsedScript {
    ScriptKind kind;
    std::string process; // the process named in `tell process`, unescaped; "" when none
    std::string key;     // the keystroke's character
};

// The script as one of the three kinds, or nullopt for any other text.
std::optional<ParsedScript> parse_system_events_script(std::string_view script);

// Reads an AppleScript string literal at the start of `text` (just after its opening quote), up to and
// including the closing quote; returns its content and moves `text` past it.
std::optional<std::string> read_string_literal(std::string_view& text);

} // namespace sysevents
