#include "commands/text/get_selected_text.h"

#include "commands/text/capture.h"

namespace wordlark {

nlohmann::json get_selected_text(const AppHandle& app) {
    ClipboardSession session;
    return capture_selected_text(app, session);
}

} // namespace wordlark
