#pragma once

#include "app_handle.h"
#include "commands/text/clipboard_session.h"

namespace wordlark {

// Hides the floating window, brings back the application the text came from and presses Cmd+V there.
// The caller has put the result on the clipboard within the same session.
void do_paste(const AppHandle& app, const ClipboardSession& session);

} // namespace wordlark
