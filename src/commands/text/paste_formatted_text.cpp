#include "commands/log/debug_log.h"
#include "commands/text/do_paste.h"
#include "commands/text/markdown_links.h"
#include "commands/text/paste_commands.h"

namespace wordlark {

nlohmann::json paste_formatted_text(const AppHandle& app, std::string text, std::string formatting_mode) {
    write_debug_log(app, "paste_formatted_text: text_len=" + std::to_string(text.size()) +
                             " mode=" + formatting_mode);
    if (formatting_mode == "markdown" || formatting_mode == "auto")
        text = flatten_markdown_links(text);
    return write_and_paste(app, "paste_formatted_text", text,
                           [&](Clipboard& clipboard) { return clipboard.clipboard_write_text(text); });
}

} // namespace wordlark
