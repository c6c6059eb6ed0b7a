#pragma once

#include <string>

#include "commands/text/clipboard_session.h"
#include "core/app_handle.h"

namespace wordlark {

// The text selected in the application named by frontmost_app: asked of the application first, then
// copied through the clipboard, which is given back as it was. Trimmed; "" when nothing was found.
std::string capture_selected_text(const AppHandle& app, const ClipboardSession& session);

} // namespace wordlark
