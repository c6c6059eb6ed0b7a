#include <gtest/gtest.h>

#include <condition_variable>

#include "commands/ai/ai_action.h"
#include "commands/ai/provider_requests.h"
#include "commands/stores/store_access.h"
#include "support/loopback.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;
using namespace std::chrono_literals;

namespace {

const std::string system_prompt =
    "You are a helpful text assistant. If the original text contains URLs or links, preserve them in your "
    "output. Return only the processed text without any explanations or markdown formatting unless "
    "specifically asked.";

void store_settings(const TestApp& app, const nlohmann::json& settings) {
    auto store = store_load(app.handle(), open_settings_store(app.handle()));
    ASSERT_TRUE(store.ok()) << store.error().message;
    for (const auto& [key, value] : settings.items())
        (*store)->store_set(key, value);
}

// A provider on loopback that answers every request with the status and body it is given.
struct FakeProvider {
    long status = 200;
    std::string body;
    std::string content_type = "application/json";
    LoopbackServer server{[this](const httplib::Request&, httplib::Response& response) {
        response.status = int(status);
        response.set_content(body, content_type);
    }};
};

// The provider outlives the app, whose client then closes its connections before the server stops.
struct ProviderApp {
    FakeProvider provider;
    TestApp app;
    ProviderApp() {
        app.facilities->deployment.openai_api_base = provider.server.base();
        app.facilities->deployment.anthropic_api_base = provider.server.base();
        app.facilities->deployment.default_openai_key = "";
    }
};

AIRequest request(std::string provider, std::optional<std::string> model = std::nullopt,
                  std::string prompt = "Fix: {{text}}", std::string text = "helo") {
    return {std::move(prompt), std::move(text), std::move(provider), std::move(model)};
}

struct AnswerCase {
    std::string name;
    std::string provider;
    long status;
    std::string body;
    std::string result;
    std::optional<std::string> error;
};

} // namespace

TEST(AIAction, ProviderAnswersOfEveryKind) {
    const std::string empty = "The AI returned an empty response. Please try again.";
    const std::vector<AnswerCase> cases = {
        {"an answer, trimmed", "openai", 200, R"({"choices":[{"message":{"content":"\n  Hello.\u00A0\n"}}]})",
         "Hello.", std::nullopt},
        {"an Anthropic answer", "anthropic", 200, R"({"content":[{"type":"text","text":" Hi there "}]})",
         "Hi there", std::nullopt},
        {"401 with error.message", "openai", 401,
         R"({"error":{"message":"Incorrect API key provided","type":"invalid_request_error"}})", "",
         "Incorrect API key provided"},
        {"Anthropic error object", "anthropic", 529, R"({"type":"error","error":{"message":"Overloaded"}})",
         "", "Overloaded"},
        {"an empty error message is the error", "openai", 500, R"({"error":{"message":""}})", "", ""},
        {"502 with an HTML page", "openai", 502, "<html><body>Bad Gateway</body></html>", "",
         "Failed to parse response (HTTP 502 Bad Gateway): error decoding response body: syntax error while "
         "parsing value - invalid literal at line 1 column 1"},
        {"a status without a phrase", "openai", 299, "oops", "",
         "Failed to parse response (HTTP 299 <unknown status code>): error decoding response body: syntax "
         "error while parsing value - invalid literal at line 1 column 1"},
        {"an empty body", "openai", 200, "", "",
         "Failed to parse response (HTTP 200 OK): error decoding response body: syntax error while parsing "
         "value - unexpected end of input; expected '[', '{', or a literal at line 1 column 1"},
        {"an empty answer", "openai", 200, R"({"choices":[{"message":{"content":""}}]})", "", empty},
        {"blank lines only", "openai", 200, R"({"choices":[{"message":{"content":"\n\n  \r\n\t"}}]})", "",
         empty},
        {"no choices", "openai", 200, R"({"choices":[]})", "", empty},
        {"content not a text", "openai", 200, R"({"choices":[{"message":{"content":null}}]})", "", empty},
        {"a JSON value that is no object", "openai", 200, "[1,2]", "", empty},
        {"an error message that is a number does not count", "openai", 200,
         R"({"error":{"message":5},"choices":[{"message":{"content":"ok"}}]})", "ok", std::nullopt},
        {"error as a text does not count", "anthropic", 400, R"({"error":"bad"})", "", empty},
        {"OpenAI's shape asked of Anthropic", "anthropic", 200,
         R"({"choices":[{"message":{"content":"x"}}]})", "", empty},
    };
    ProviderApp setup;
    store_settings(setup.app, {{"openaiKey", "sk-openai"}, {"anthropicKey", "sk-ant"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setup.provider.status = c.status;
        setup.provider.body = c.body;
        auto reply = perform_ai_action(setup.app.handle(), request(c.provider));
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.error, c.error);
    }
}

TEST(AIAction, RequestsAsTheProvidersWantThem) {
    ProviderApp setup;
    store_settings(setup.app, {{"openaiKey", "sk-openai"}, {"anthropicKey", "sk-ant"}});
    setup.provider.body = R"({"choices":[{"message":{"content":"ok"}}],"content":[{"text":"ok"}]})";

    ASSERT_EQ(perform_ai_action(setup.app.handle(), request("openai")).result, "ok");
    ASSERT_EQ(perform_ai_action(setup.app.handle(), request("anthropic")).result, "ok");
    auto requests = setup.provider.server.requests();
    ASSERT_EQ(requests.size(), 2u);

    const auto& openai = requests[0];
    EXPECT_EQ(openai.method, "POST");
    EXPECT_EQ(openai.path, "/v1/chat/completions");
    EXPECT_EQ(openai.header("Authorization"), "Bearer sk-openai");
    EXPECT_EQ(openai.header("Content-Type"), "application/json");
    EXPECT_FALSE(openai.has_header("anthropic-version"));
    EXPECT_FALSE(openai.has_header("x-api-key"));
    EXPECT_EQ(openai.body,
              R"({"max_tokens":1500,"messages":[{"content":")" + system_prompt +
                  R"(","role":"system"},{"content":"Fix: helo","role":"user"}],"model":"gpt-4o",)"
                  R"("temperature":0.3})");

    const auto& anthropic = requests[1];
    EXPECT_EQ(anthropic.path, "/v1/messages");
    EXPECT_EQ(anthropic.header("x-api-key"), "sk-ant");
    EXPECT_EQ(anthropic.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(anthropic.header("Content-Type"), "application/json");
    EXPECT_FALSE(anthropic.has_header("Authorization"));
    EXPECT_EQ(anthropic.body, R"({"max_tokens":1500,"messages":[{"content":"Fix: helo","role":"user"}],)"
                              R"("model":"claude-3-5-sonnet-20241022","system":")" +
                                  system_prompt + R"("})");
    EXPECT_EQ(system_prompt.size(), 214u);
    EXPECT_EQ(ai_system_prompt, system_prompt);
}

TEST(AIAction, KeysModelsAndProviders) {
    struct Case {
        std::string name;
        nlohmann::json settings; // stored before the call
        std::string default_key;
        AIRequest request;
        std::optional<std::string> error; // none: a request was made
        std::string path, key_header, model;
    };
    const std::string openai_path = "/v1/chat/completions", anthropic_path = "/v1/messages";
    const std::vector<Case> cases = {
        {"a capital A is OpenAI",
         {{"openaiKey", "sk-o"}},
         "",
         request("Anthropic"),
         std::nullopt,
         openai_path,
         "Bearer sk-o",
         "gpt-4o"},
        {"no Anthropic key",
         {},
         "sk-default",
         request("anthropic"),
         "No API key configured for anthropic. Please add it in Settings."},
        {"empty Anthropic key",
         {{"anthropicKey", ""}},
         "",
         request("anthropic"),
         "No API key configured for anthropic. Please add it in Settings."},
        {"Anthropic key of another type",
         {{"anthropicKey", 5}},
         "",
         request("anthropic"),
         "No API key configured for anthropic. Please add it in Settings."},
        {"empty OpenAI key takes the deployment's",
         {{"openaiKey", ""}},
         "sk-default",
         request("openai"),
         std::nullopt,
         openai_path,
         "Bearer sk-default",
         "gpt-4o"},
        {"no key anywhere",
         {{"openaiKey", ""}},
         "",
         request("openai"),
         "No API key configured for openai. Please add it in Settings."},
        {"no key and an empty provider",
         {},
         "",
         request(""),
         "No API key configured for . Please add it in Settings."},
        {"a stored key is used as stored",
         {{"openaiKey", " sk-o "}},
         "",
         request("x"),
         std::nullopt,
         openai_path,
         "Bearer  sk-o",
         "gpt-4o"},
        {"an empty model in the request",
         {{"openaiKey", "k"}, {"openaiModel", "gpt-x"}},
         "",
         request("openai", ""),
         std::nullopt,
         openai_path,
         "Bearer k",
         ""},
        {"the request's model wins",
         {{"openaiKey", "k"}, {"openaiModel", "gpt-x"}},
         "",
         request("openai", "gpt-y"),
         std::nullopt,
         openai_path,
         "Bearer k",
         "gpt-y"},
        {"the stored model",
         {{"openaiKey", "k"}, {"openaiModel", "gpt-x"}},
         "",
         request("openai"),
         std::nullopt,
         openai_path,
         "Bearer k",
         "gpt-x"},
        {"an empty stored model",
         {{"openaiKey", "k"}, {"openaiModel", ""}},
         "",
         request("openai"),
         std::nullopt,
         openai_path,
         "Bearer k",
         ""},
        {"a stored model of another type",
         {{"openaiKey", "k"}, {"openaiModel", 4}},
         "",
         request("openai"),
         std::nullopt,
         openai_path,
         "Bearer k",
         "gpt-4o"},
        {"the stored Anthropic model",
         {{"anthropicKey", "a"}, {"anthropicModel", "claude-x"}},
         "",
         request("anthropic"),
         std::nullopt,
         anthropic_path,
         "a",
         "claude-x"},
        {"the Anthropic default model",
         {{"anthropicKey", "a"}, {"anthropicModel", nullptr}},
         "",
         request("anthropic"),
         std::nullopt,
         anthropic_path,
         "a",
         "claude-3-5-sonnet-20241022"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProviderApp setup;
        setup.app.facilities->deployment.default_openai_key = c.default_key;
        store_settings(setup.app, c.settings);
        setup.provider.body = R"({"choices":[{"message":{"content":"ok"}}],"content":[{"text":"ok"}]})";
        auto reply = perform_ai_action(setup.app.handle(), c.request);
        auto requests = setup.provider.server.requests();
        if (c.error) {
            EXPECT_EQ(reply.error, c.error);
            EXPECT_EQ(reply.result, "");
            EXPECT_TRUE(requests.empty());
            continue;
        }
        EXPECT_EQ(reply.result, "ok");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, c.path);
        EXPECT_EQ(requests[0].header(c.path == openai_path ? "Authorization" : "x-api-key"), c.key_header);
        EXPECT_EQ(nlohmann::json::parse(requests[0].body)["model"], c.model);
    }
}

TEST(AIAction, UserContent) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Fix: {{text}}", "helo", "Fix: helo"},
        {"A {{text}} B {{text}}", "x", "A x B x"},
        {"{{text}}", "keeps {{text}} as it is", "keeps {{text}} as it is"},
        {"Explain", "this", "Explain\n\nthis"},
        {" Explain ", " this\n", " Explain \n\n this\n"},
        {"{{text}", "x", "{{text}\n\nx"},
        {"", "", "\n\n"},
    };
    for (const auto& [prompt, text, content] : cases)
        EXPECT_EQ(ai_user_content(prompt, text), content) << prompt;
}

TEST(AIAction, TransportFailures) {
    TestApp app;
    store_settings(app, {{"openaiKey", "sk-very-secret"}});
    SilentServer silent;
    RawServer cut("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"choi");
    RawServer stalled("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"choices\":", true);
    LoopbackServer endless(endless_body());
    struct Case {
        std::string name, base, prefix, detail;
    };
    const std::vector<Case> cases = {
        {"never answers", silent.base(), "Request failed: ", "timed out"},
        {"connection refused", refused_base(), "Request failed: ", "onnect"},
        {"body cut in the middle", cut.base(),
         "Failed to parse response (HTTP 200 OK): error reading the response body: ", "bytes remaining"},
        {"time-out while reading the body", stalled.base(),
         "Failed to parse response (HTTP 200 OK): error reading the response body: ", "timed out"},
        {"a body without end", endless.base(),
         "Failed to parse response (HTTP 200 OK): error reading the response body: ",
         "the body is longer than 4 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.facilities->deployment.openai_api_base = c.base;
        ::testing::internal::CaptureStderr();
        auto reply = perform_ai_action(app.handle(), request("openai"), 300ms);
        std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(reply.result, "");
        ASSERT_TRUE(reply.error);
        EXPECT_TRUE(reply.error->starts_with(c.prefix)) << *reply.error;
        EXPECT_NE(reply.error->find(c.detail), std::string::npos) << *reply.error;
        EXPECT_EQ(reply.error->find("sk-very-secret"), std::string::npos);
        EXPECT_EQ(printed.find("sk-very-secret"), std::string::npos);
    }
}

TEST(AIAction, StoreThatCannotBeOpened) {
    TestApp app;
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "relative", 1);
    unsetenv("HOME");
    auto reply = perform_ai_action(app.handle(), request("openai"));
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(reply.result, "");
    ASSERT_TRUE(reply.error);
    EXPECT_FALSE(reply.error->empty());
    EXPECT_EQ(reply.error->find("No API key"), std::string::npos) << *reply.error;
}

TEST(AIAction, ReplyKeepsResultBeforeError) {
    EXPECT_EQ(ai_response_json({"text", std::nullopt}).dump(), R"({"result":"text","error":null})");
    EXPECT_EQ(ai_response_json({"", "bad"}).dump(), R"({"result":"","error":"bad"})");
}

// The order must survive the dispatcher too, since that is what the page receives.
TEST(AIAction, DispatchedReplyKeepsResultBeforeError) {
    TestApp app;
    auto reply = invoke_ordered(
        app.handle(),
        R"({"cmd":"run_ai_action","args":{"request":{"prompt":"p","text":"t","provider":"nobody"}}})");
    ASSERT_TRUE(reply.ok()) << reply.error().message;
    EXPECT_EQ(reply->begin().key(), "result");
    EXPECT_EQ(std::next(reply->begin()).key(), "error");
}

// Calls started together run together: the provider holds each request until all four have arrived.
TEST(AIAction, CallsRunAtTheSameTime) {
    constexpr int calls = 4;
    std::mutex mutex;
    std::condition_variable arrived;
    int waiting = 0;
    LoopbackServer server([&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        ++waiting;
        arrived.notify_all();
        bool together = arrived.wait_for(lock, 10s, [&] { return waiting >= calls; });
        response.set_content(std::string(R"({"choices":[{"message":{"content":")") +
                                 (together ? "together" : "alone") + R"("}}]})",
                             "application/json");
    });
    TestApp app;
    app.facilities->deployment.openai_api_base = server.base();
    store_settings(app, {{"openaiKey", "k"}});
    std::vector<std::future<Result<nlohmann::json>>> replies;
    for (int i = 0; i < calls; ++i)
        replies.push_back(std::async(std::launch::async, [&] {
            return invoke(app.handle(), "run_ai_action",
                          {{"request", {{"prompt", "p"}, {"text", "t"}, {"provider", "openai"}}}});
        }));
    for (auto& reply : replies) {
        auto value = reply.get();
        ASSERT_TRUE(value.ok()) << value.error().message;
        EXPECT_EQ(*value, (nlohmann::json{{"result", "together"}, {"error", nullptr}}));
    }
}
