#include "commands/ai/ai_action.h"

#include "commands/ai/provider_requests.h"
#include "commands/stores/store_access.h"
#include "links/white_space.h"

namespace wordlark {

namespace {

AIResponse failure(std::string message) { return {"", std::move(message)}; }

} // namespace

nlohmann::ordered_json ai_response_json(const AIResponse& response) {
    nlohmann::ordered_json reply;
    reply["result"] = response.result;
    reply["error"] = response.error ? nlohmann::ordered_json(*response.error) : nlohmann::ordered_json();
    return reply;
}

AIResponse perform_ai_action(const AppHandle& app, const AIRequest& request,
                             std::chrono::milliseconds timeout) {
    auto store = store_load(app, open_settings_store(app));
    if (!store)
        return failure(store.error().message);
    // The first read of a key in a run may wait for the user to unlock the credential store, this call
    // alone and not for long.
    auto stored_text = [&](const std::string& key) -> std::optional<std::string> {
        auto value = (*store)->store_get_waiting(key, std::chrono::seconds(30));
        if (value && value->is_string())
            return value->get<std::string>();
        return std::nullopt;
    };

    const bool anthropic = request.provider == "anthropic";
    std::string key = stored_text(anthropic ? "anthropicKey" : "openaiKey").value_or("");
    if (key.empty() && !anthropic)
        key = app.deployment().default_openai_key;
    if (key.empty())
        return failure("No API key configured for " + request.provider + ". Please add it in Settings.");

    std::string model =
        request.model
            ? *request.model
            : stored_text(anthropic ? "anthropicModel" : "openaiModel")
                  .value_or(std::string(anthropic ? default_anthropic_model : default_openai_model));
    std::string content = ai_user_content(request.prompt, request.text);
    HttpRequest http = anthropic ? anthropic_request(app.deployment().anthropic_api_base, key, model, content)
                                 : openai_request(app.deployment().openai_api_base, key, model, content);
    http.timeout = timeout;
    http.max_body_bytes = 4 * 1024 * 1024; // an answer of at most 1500 tokens is far smaller

    auto response = get_app_state(app).http_client->http_request(http);
    if (!response)
        return failure("Request failed: " + response.error().message);
    auto reply = http_read_json(*response);
    if (!reply)
        return failure("Failed to parse response (HTTP " + http_status_text(response->status) +
                       "): " + reply.error().message);

    if (reply->is_object()) {
        auto error = reply->find("error");
        if (error != reply->end() && error->is_object()) {
            auto message = error->find("message");
            if (message != error->end() && message->is_string())
                return failure(message->get<std::string>());
        }
    }
    std::string answer(trim_white_space(anthropic ? anthropic_answer(*reply) : openai_answer(*reply)));
    if (answer.empty())
        return failure("The AI returned an empty response. Please try again.");
    return {std::move(answer), std::nullopt};
}

nlohmann::ordered_json run_ai_action(const AppHandle& app, AIRequest request) {
    return ai_response_json(perform_ai_action(app, request));
}

} // namespace wordlark
