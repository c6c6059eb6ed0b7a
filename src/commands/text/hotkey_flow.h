#pragma once

#include "core/app_handle.h"

namespace wordlark {

// From a hotkey press (or the tray) to the floating window showing the selected text. Blocks its task.
void trigger_process_selected_text(const AppHandle& app);
// The tray's "process_text" item.
void process_text_task(const AppHandle& app);

} // namespace wordlark
