#pragma once

#include <string>
#include <string_view>

namespace wordlark {

// The scripts sent to "System Events" through osascript.

// Prints the name of the front-most application process.
inline constexpr std::string_view kFrontmostQuery =
    "tell application \"System Events\" to get name of first application process whose frontmost is true";

// The text as the content of an AppleScript string literal: backslashes doubled, double quotes escaped.
std::string applescript_string_content(std::string_view text);

// Prints the selected text of the focused element of the named process, or nothing.
std::string selected_text_query(std::string_view process_name);

// Types Cmd+key into the named process, or into the front-most one when the name is empty.
std::string command_keystroke_script(std::string_view process_name, std::string_view key);

} // namespace wordlark
