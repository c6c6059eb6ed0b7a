#pragma once

#include <functional>
#include <string>

#include "commands/text/clipboard_session.h"
#include "core/app_handle.h"

namespace wordlark {

// The text selected in the application named by frontmost_app: asked of the application first, then
// copied through the clipboard, which is given back as it was. Trimmed; "" when nothing was found.
std::string capture_selected_text(const AppHandle& app, const ClipboardSession& session);

// Where the selections reach only the window with the keyboard focus: `focus_popup(true)` shows and
// focuses the popup (false when the focus did not come), `focus_popup(false)` hides it, and the focus goes
// back to the application. PRIMARY is read with the focus; when it is empty, the copy key goes to the
// application (which keeps its selection while the focus is away) and the clipboard is read with the
// focus again. Ends with the popup focused. Trimmed; "" when nothing was found.
std::string capture_with_focus(const AppHandle& app, const std::function<bool(bool)>& focus_popup);

} // namespace wordlark
