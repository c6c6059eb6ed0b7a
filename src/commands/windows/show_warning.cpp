#include "commands/windows/show_warning.h"

namespace wordlark {

nlohmann::json show_warning(const AppHandle& app, std::string message) {
    app.dialogs().show_message_dialog("Wordlark", message, MessageKind::Warning);
    return {{"success", true}};
}

} // namespace wordlark
