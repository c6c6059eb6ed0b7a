#pragma once

#include <optional>
#include <string>

namespace wordlark {

// The argument of run_ai_action.
struct AIRequest {
    std::string prompt;
    std::string text;
    std::string provider;
    std::optional<std::string> model;
};

// The argument of add_history_item.
struct AddHistoryItemInput {
    std::string inputText;
    std::string outputText;
    std::string actionLabel;
    bool isFavorite = false;
};

} // namespace wordlark
