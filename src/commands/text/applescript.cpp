#include "commands/text/applescript.h"

namespace wordlark {

std::string applescript_string_content(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string selected_text_query(std::string_view process_name) {
    std::string script = "tell application \"System Events\"\n";
    script += "tell process \"" + applescript_string_content(process_name) + "\"\n";
    script += "try\n"
              "set el to focused UI element\n"
              "set selText to value of attribute \"AXSelectedText\" of el\n"
              "return selText\n"
              "on error\n"
              "return \"\"\n"
              "end try\n"
              "end tell\n"
              "end tell";
    return script;
}

std::string command_keystroke_script(std::string_view process_name, std::string_view key) {
    std::string keystroke = "keystroke \"" + std::string(key) + "\" using command down\n";
    if (process_name.empty())
        return "tell application \"System Events\"\n" + keystroke + "end tell";
    return "tell application \"System Events\"\ntell process \"" + applescript_string_content(process_name) +
           "\"\n" + keystroke + "end tell\nend tell";
}

} // namespace wordlark
