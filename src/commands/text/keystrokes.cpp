#include "commands/text/keystrokes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "commands/log/debug_log.h"
#include "commands/text/applescript.h"
#include "commands/text/utf8_text.h"

namespace wordlark {

Result<void> osascript_cmd_key(const AppHandle& app, const std::string& process_name,
                               const std::string& key) {
    // A missing osascript is reported without a trace in the log, so look for it before logging.
    if (!app.processes().find_program("osascript"))
        return make_error(std::string("osascript spawn: ") + std::strerror(ENOENT));
    std::string script = command_keystroke_script(process_name, key);
    write_debug_log(app, "osascript_cmd_key: Cmd+" + key + " -> '" + process_name + "'");
    auto output = app.processes().run_process_output_async("osascript", {"-e", script});
    if (!output)
        return make_error("osascript spawn: " + output.error().message);
    if (output->status == 0) {
        write_debug_log(app, "osascript_cmd_key: OK");
        return {};
    }
    std::string error = trim_white_space(decode_utf8_lossy(output->stderr_text));
    write_debug_log(app, "osascript_cmd_key: FAILED: " + error);
    return make_error(error);
}

std::string keystroke_outcome(const Result<void>& outcome) {
    if (outcome)
        return "Ok(())";
    const std::string& text = outcome.error().message;
    std::string mark = "Err(\"";
    auto escape_code = [&mark](unsigned code) {
        char escaped[16];
        std::snprintf(escaped, sizeof escaped, "\\u{%x}", code);
        mark += escaped;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"':
            mark += "\\\"";
            break;
        case '\\':
            mark += "\\\\";
            break;
        case '\n':
            mark += "\\n";
            break;
        case '\r':
            mark += "\\r";
            break;
        case '\t':
            mark += "\\t";
            break;
        case '\0':
            mark += "\\0";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                escape_code(c);
            } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                       static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
                escape_code(static_cast<unsigned char>(text[++i])); // U+0080..U+009F
            } else {
                mark.push_back(static_cast<char>(c));
            }
        }
    }
    return mark + "\")";
}

} // namespace wordlark
