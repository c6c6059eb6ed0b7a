#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/text/clipboard_session.h"
#include "core/app_handle.h"

namespace wordlark {

// Hides the floating window, brings back the application the text came from and presses Cmd+V there.
// The caller has put the result on the clipboard within the same session; `plain_text` is its plain
// form, which a terminal gets through PRIMARY as well.
void do_paste(const AppHandle& app, const ClipboardSession& session, const std::string& plain_text);

// The end of every paste command: `write` puts the result on the clipboard (its error is dropped, the
// paste goes out all the same), do_paste, then "{command}: DONE" and the commands' one reply.
nlohmann::json write_and_paste(const AppHandle& app, const std::string& command,
                               const std::string& plain_text,
                               const std::function<Result<void>(Clipboard&)>& write);

} // namespace wordlark
