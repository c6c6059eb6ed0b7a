#include "session/system_events_script.h"

namespace sysevents {

namespace {

bool consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

constexpr std::string_view kFrontmost =
    "tell application \"System Events\" to get name of first application process whose frontmost is true";
constexpr std::string_view kTell = "tell application \"System Events\"\n";
constexpr std::string_view kTellProcess = "tell process \"";
constexpr std::string_view kSelectedTextBody = "\n"
                                               "try\n"
                                               "set el to focused UI element\n"
                                               "set selText to value of attribute \"AXSelectedText\" of el\n"
                                               "return selText\n"
                                               "on error\n"
                                               "return \"\"\n"
                                               "end try\n"
                                               "end tell\n"
                                               "end tell";

// `keystroke "K" using command down` and what follows it: one "end tell" per open tell.
std::optional<std::string> read_keystroke(std::string_view& text, int open_tells) {
    if (!consume(text, "keystroke \""))
        return std::nullopt;
    auto key = read_string_literal(text);
    if (!key || !consume(text, " using command down"))
        return std::nullopt;
    for (int i = 0; i < open_tells; ++i)
        if (!consume(text, "\nend tell"))
            return std::nullopt;
    if (!text.empty())
        return std::nullopt;
    return key;
}

} // namespace

std::optional<std::string> read_string_literal(std::string_view& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            text.remove_prefix(i + 1);
            return out;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
        case '"':
            out.push_back(text[i]);
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<ParsedScript> parse_system_events_script(std::string_view script) {
    if (script == kFrontmost)
        return ParsedScript{ScriptKind::FrontmostName, "", ""};
    if (!consume(script, kTell))
        return std::nullopt;
    if (!consume(script, kTellProcess)) {
        auto key = read_keystroke(script, 1);
        if (!key)
            return std::nullopt;
        return ParsedScript{ScriptKind::Keystroke, "", std::move(*key)};
    }
    auto process = read_string_literal(script);
    if (!process)
        return std::nullopt;
    if (script == kSelectedTextBody)
        return ParsedScript{ScriptKind::SelectedText, std::move(*process), ""};
    if (!consume(script, "\n"))
        return std::nullopt;
    auto key = read_keystroke(script, 2);
    if (!key)
        return std::nullopt;
    return ParsedScript{ScriptKind::Keystroke, std::move(*process), std::move(*key)};
}

} // namespace sysevents
