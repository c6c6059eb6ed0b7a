#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/http.h"

namespace wordlark {

inline constexpr std::string_view ai_system_prompt =
    "You are a helpful text assistant. If the original text contains URLs or links, preserve them in your "
    "output. Return only the processed text without any explanations or markdown formatting unless "
    "specifically asked.";
inline constexpr std::string_view default_openai_model = "gpt-4o";
inline constexpr std::string_view default_anthropic_model = "claude-3-5-sonnet-20241022";

// The prompt with every "{{text}}" replaced by the text, or the prompt, two line feeds and the text.
std::string ai_user_content(const std::string& prompt, const std::string& text);

// The POST of one chat completion; `base` is the provider's address without a path.
HttpRequest openai_request(const std::string& base, const std::string& key, const std::string& model,
                           const std::string& content);
HttpRequest anthropic_request(const std::string& base, const std::string& key, const std::string& model,
                              const std::string& content);

// The answer text of a provider's reply, "" where the reply has none.
std::string openai_answer(const nlohmann::json& reply);
std::string anthropic_answer(const nlohmann::json& reply);

} // namespace wordlark
