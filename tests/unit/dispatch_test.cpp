#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "commands/dispatch/dispatch.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

struct RejectionCase {
    std::string message; // the page's message text
    std::string rejection;
};

} // namespace

// Rejections are the same whether or not a command's body exists yet, so these hold for every command.
TEST(Dispatch, RejectsMalformedCallsWithTheirTexts) {
    TestApp app;
    const std::vector<RejectionCase> cases = {
        {R"({"cmd":"get_setting","args":{}})", "Command get_setting not found"},
        {R"({"cmd":"open_url","args":{}})",
         "invalid args `url` for command `open_url`: command open_url missing required key url"},
        {R"({"cmd":"open_url","args":{"url":5}})",
         "invalid args `url` for command `open_url`: invalid type: integer `5`, expected a string"},
        {R"({"cmd":"open_url","args":{"url":null}})",
         "invalid args `url` for command `open_url`: invalid type: null, expected a string"},
        {R"({"cmd":"toggle_favorite","args":{"id":5}})",
         "invalid args `id` for command `toggle_favorite`: invalid type: integer `5`, expected a string"},
        {R"({"cmd":"toggle_favorite","args":{"id":1.5}})",
         "invalid args `id` for command `toggle_favorite`: invalid type: floating point `1.5`, expected a "
         "string"},
        {R"({"cmd":"open_url","args":{"url":["a"]}})",
         "invalid args `url` for command `open_url`: invalid type: sequence, expected a string"},
        {R"({"cmd":"open_url","args":{"url":{}}})",
         "invalid args `url` for command `open_url`: invalid type: map, expected a string"},
        {R"({"cmd":"open_settings","args":{"tab":true}})",
         "invalid args `tab` for command `open_settings`: invalid type: boolean `true`, expected a string"},
        {R"({"cmd":"paste_html","args":{"html":"<b>x</b>"}})",
         "invalid args `text` for command `paste_html`: command paste_html missing required key text"},
        {R"({"cmd":"paste_formatted_text","args":{"formattingMode":"auto"}})",
         "invalid args `text` for command `paste_formatted_text`: command paste_formatted_text missing "
         "required key text"},
        {R"({"cmd":"open_url","bytes":[1,2,3]})",
         "invalid args `url` for command `open_url`: command open_url expected a value for key url but the "
         "IPC call used a bytes payload"},
        {R"({"cmd":"run_ai_action","args":{"request":{"prompt":"p","text":"t"}}})",
         "invalid args `request` for command `run_ai_action`: missing field `provider`"},
        {R"({"cmd":"run_ai_action","args":{"request":{"prompt":"p","text":"t","text":"u","provider":"openai"}}})",
         "invalid args `request` for command `run_ai_action`: duplicate field `text`"},
        {R"({"cmd":"run_ai_action","args":{"request":{"prompt":1,"text":"t","provider":"openai"}}})",
         "invalid args `request` for command `run_ai_action`: invalid type: integer `1`, expected a string "
         "for field `prompt`"},
        {R"({"cmd":"run_ai_action","args":{"request":"p"}})",
         "invalid args `request` for command `run_ai_action`: invalid type: string \"p\", expected struct "
         "AIRequest"},
        {R"({"cmd":"run_ai_action","args":{"request":["p","t"]}})",
         "invalid args `request` for command `run_ai_action`: invalid length 2, expected struct AIRequest "
         "with 4 elements"},
        {R"({"cmd":"run_ai_action","args":{"request":["p","t","openai"]}})",
         "invalid args `request` for command `run_ai_action`: invalid length 3, expected struct AIRequest "
         "with 4 elements"},
        {R"({"cmd":"run_ai_action","args":{"request":["p","t","openai","m","x"]}})",
         "invalid args `request` for command `run_ai_action`: invalid length 5, expected fewer elements in "
         "array"},
        {R"({"cmd":"add_history_item","args":{"item":{"inputText":"a","outputText":"b","actionLabel":"c","isFavorite":null}}})",
         "invalid args `item` for command `add_history_item`: invalid type: null, expected a boolean for "
         "field `isFavorite`"},
        {R"({"cmd":"add_history_item","args":{"item":["a","b"]}})",
         "invalid args `item` for command `add_history_item`: invalid length 2, expected struct "
         "AddHistoryItemInput with 4 elements"},
        {R"({"cmd":"save_settings","args":{}})", "invalid args `settings` for command `save_settings`: "
                                                 "command save_settings missing required key settings"},
        {R"({"cmd":"show_warning","args":{"msg":"x"}})", "invalid args `message` for command `show_warning`: "
                                                         "command show_warning missing required key message"},
        {R"(not json)", "invalid IPC message: not JSON"},
        {R"([1])", "invalid IPC message: not a JSON object"},
        {R"({"args":{}})", "invalid IPC message: no command name"},
        {R"({"cmd":"get_settings","args":[1]})",
         "invalid IPC message: the arguments of get_settings are not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto reply = invoke(app.handle(), c.message);
        ASSERT_FALSE(reply.ok()) << reply.value().dump();
        EXPECT_EQ(reply.error().message, c.rejection);
    }
}

// The page's twenty-eight, the hotkey road, and the two of the hotkey editor's desktop shortcut.
TEST(Dispatch, TableHoldsTheThirtyOneCommandsOnce) {
    std::set<std::string_view> names;
    for (const auto& entry : command_table())
        names.insert(entry.name);
    EXPECT_EQ(command_table().size(), 31u);
    EXPECT_EQ(names.size(), 31u);
}

TEST(Dispatch, RecordArgumentsReadFromObjectsAndArrays) {
    const std::vector<std::pair<nlohmann::json, std::optional<std::string>>> requests = {
        {{{"prompt", "p"}, {"text", "t"}, {"provider", "openai"}}, std::nullopt},
        {{{"prompt", "p"}, {"text", "t"}, {"provider", "openai"}, {"model", nullptr}}, std::nullopt},
        {{{"prompt", "p"}, {"text", "t"}, {"provider", "openai"}, {"model", "m"}, {"extra", 1}}, "m"},
        {nlohmann::json::array({"p", "t", "openai", "m"}), "m"},
        {nlohmann::json::array({"p", "t", "openai", nullptr}), std::nullopt},
    };
    for (const auto& [value, model] : requests) {
        SCOPED_TRACE(value.dump());
        auto request = ArgReader<AIRequest>::read(value, "");
        ASSERT_TRUE(request.ok()) << request.error().message;
        EXPECT_EQ(request->prompt, "p");
        EXPECT_EQ(request->text, "t");
        EXPECT_EQ(request->provider, "openai");
        EXPECT_EQ(request->model, model);
    }

    for (const auto& value :
         {nlohmann::json::array({"a", "b", "c"}), nlohmann::json::array({"a", "b", "c", true}),
          nlohmann::json{{"inputText", "a"}, {"outputText", "b"}, {"actionLabel", "c"}}}) {
        SCOPED_TRACE(value.dump());
        auto item = ArgReader<AddHistoryItemInput>::read(value, "");
        ASSERT_TRUE(item.ok()) << item.error().message;
        EXPECT_EQ(item->inputText, "a");
        EXPECT_EQ(item->actionLabel, "c");
        EXPECT_EQ(item->isFavorite, value.is_array() && value.size() == 4);
    }
}

TEST(Dispatch, OptionalTabReadsMissingAndNullAsAbsent) {
    IpcCall call{.command = "open_settings"};
    for (const auto& [args, expected] : std::vector<std::pair<nlohmann::json, std::optional<std::string>>>{
             {nlohmann::json::object(), std::nullopt},
             {{{"tab", nullptr}}, std::nullopt},
             {{{"tab", ""}}, ""},
             {{{"tab", "prompts"}}, "prompts"}}) {
        call.args = args;
        auto tab = ipc_read_arg<std::optional<std::string>>(call, "tab");
        ASSERT_TRUE(tab.ok());
        EXPECT_EQ(*tab, expected) << args.dump();
    }
}

// invoke_handler only starts a task: a hundred calls whose bodies all wait on each other still finish,
// which they could not if any body ran on the calling thread.
TEST(Dispatch, HundredCallsInFlightAreAllAnswered) {
    TestApp app;
    constexpr int kCalls = 100;
    std::atomic<int> started{0};
    std::promise<void> all_started;
    auto all_started_future = all_started.get_future().share();
    std::atomic<int> answered{0};
    std::promise<void> done;

    auto handle = app.handle();
    for (int i = 0; i < kCalls; ++i) {
        handle.spawn_task([&, i] {
            if (++started == kCalls)
                all_started.set_value();
            all_started_future.wait_for(std::chrono::seconds(30));
            auto reply = invoke(handle, "open_url", {{"url", i}});
            EXPECT_FALSE(reply.ok());
            if (++answered == kCalls)
                done.set_value();
        });
    }
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(answered.load(), kCalls);
}

TEST(Dispatch, UnknownNameStartsNothing) {
    TestApp app;
    IpcCall call{.command = "get_setting"};
    bool resolved = false;
    call.resolve = [&](Result<IpcReply>) { resolved = true; };
    EXPECT_FALSE(invoke_handler(app.handle(), std::move(call)));
    app.facilities->runtime->wait_idle();
    EXPECT_FALSE(resolved);
}
