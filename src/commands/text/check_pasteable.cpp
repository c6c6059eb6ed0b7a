#include "commands/text/paste_commands.h"

namespace wordlark {

nlohmann::json check_pasteable(const AppHandle&) { return {{"pasteable", true}, {"reason", "always"}}; }

} // namespace wordlark
