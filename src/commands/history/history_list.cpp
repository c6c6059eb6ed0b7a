#include "commands/history/history_commands.h"

namespace wordlark {

nlohmann::json history_list(std::optional<nlohmann::json> stored) {
    if (stored && stored->is_array())
        return std::move(*stored);
    return nlohmann::json::array();
}

} // namespace wordlark
