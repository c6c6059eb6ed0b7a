#include "commands/log/debug_log.h"
#include "commands/text/do_paste.h"
#include "commands/text/paste_commands.h"

namespace wordlark {

nlohmann::json paste_text(const AppHandle& app, std::string text) {
    write_debug_log(app, "paste_text: text_len=" + std::to_string(text.size()));
    return write_and_paste(app, "paste_text", text,
                           [&](Clipboard& clipboard) { return clipboard.clipboard_write_text(text); });
}

} // namespace wordlark
