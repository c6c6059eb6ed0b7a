#include "commands/ai/provider_requests.h"

namespace wordlark {

namespace {

constexpr std::string_view placeholder = "{{text}}";
constexpr int max_answer_tokens = 1500;

std::string compact(const nlohmann::json& body) {
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// value[key] when value is an object holding key, else null.
const nlohmann::json& member(const nlohmann::json& value, const char* key) {
    static const nlohmann::json none;
    if (!value.is_object())
        return none;
    auto it = value.find(key);
    return it == value.end() ? none : *it;
}

const nlohmann::json& first(const nlohmann::json& value) {
    static const nlohmann::json none;
    return value.is_array() && !value.empty() ? value.front() : none;
}

std::string text_of(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : ""; }

} // namespace

std::string ai_user_content(const std::string& prompt, const std::string& text) {
    if (prompt.find(placeholder) == std::string::npos)
        return prompt + "\n\n" + text;
    std::string content;
    std::size_t done = 0;
    for (auto at = prompt.find(placeholder); at != std::string::npos; at = prompt.find(placeholder, done)) {
        content.append(prompt, done, at - done);
        content += text;
        done = at + placeholder.size();
    }
    content.append(prompt, done);
    return content;
}

HttpRequest openai_request(const std::string& base, const std::string& key, const std::string& model,
                           const std::string& content) {
    nlohmann::json body = {
        {"max_tokens", max_answer_tokens},
        {"messages",
         {{{"content", ai_system_prompt}, {"role", "system"}}, {{"content", content}, {"role", "user"}}}},
        {"model", model},
        {"temperature", 0.3},
    };
    return {
        .method = "POST",
        .url = base + "/v1/chat/completions",
        .headers = {{"Authorization", "Bearer " + key}, {"Content-Type", "application/json"}},
        .body = compact(body),
    };
}

HttpRequest anthropic_request(const std::string& base, const std::string& key, const std::string& model,
                              const std::string& content) {
    nlohmann::json body = {
        {"max_tokens", max_answer_tokens},
        {"messages", {{{"content", content}, {"role", "user"}}}},
        {"model", model},
        {"system", ai_system_prompt},
    };
    return {
        .method = "POST",
        .url = base + "/v1/messages",
        .headers = {{"x-api-key", key},
                    {"anthropic-version", "2023-06-01"},
                    {"Content-Type", "application/json"}},
        .body = compact(body),
    };
}

std::string openai_answer(const nlohmann::json& reply) {
    return text_of(member(member(first(member(reply, "choices")), "message"), "content"));
}

std::string anthropic_answer(const nlohmann::json& reply) {
    return text_of(member(first(member(reply, "content")), "text"));
}

} // namespace wordlark
