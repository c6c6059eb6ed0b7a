#include "commands/log/debug_log.h"
#include "commands/text/do_paste.h"
#include "commands/text/paste_commands.h"

namespace wordlark {

nlohmann::json paste_html(const AppHandle& app, std::string html, std::string text) {
    write_debug_log(app, "paste_html: html_len=" + std::to_string(html.size()) +
                             " text_len=" + std::to_string(text.size()));
    return write_and_paste(app, "paste_html", text,
                           [&](Clipboard& clipboard) { return clipboard.clipboard_write_html(html, text); });
}

} // namespace wordlark
