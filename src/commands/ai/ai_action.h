#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/records.h"
#include "core/app_handle.h"

namespace wordlark {

// The reply of run_ai_action: the answer, or "" and the reason it failed.
struct AIResponse {
    std::string result;
    std::optional<std::string> error;
};

// {"result": ..., "error": ... or null}, in that order.
nlohmann::ordered_json ai_response_json(const AIResponse& response);

inline constexpr std::chrono::milliseconds ai_request_timeout = std::chrono::seconds(60);

// Sends the prompt and the text to the request's provider and gives its answer. Never fails: every
// failure is an `error` text. `timeout` runs from connecting until the whole answer has been read.
AIResponse perform_ai_action(const AppHandle& app, const AIRequest& request,
                             std::chrono::milliseconds timeout = ai_request_timeout);

// IPC command run_ai_action.
nlohmann::ordered_json run_ai_action(const AppHandle& app, AIRequest request);

} // namespace wordlark
