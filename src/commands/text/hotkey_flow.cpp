#include "commands/text/hotkey_flow.h"

namespace wordlark {

void trigger_process_selected_text(const AppHandle&) {}

void process_text_task(const AppHandle& app) { trigger_process_selected_text(app); }

} // namespace wordlark
