#include <gtest/gtest.h>

#include <optional>

#include "shell/page_messages.h"

using namespace wordlark;

namespace {

// A router over a small grant, recording what reached the invoke handler and the operations.
struct Router {
    std::vector<IpcCall> invoked;
    std::vector<std::pair<std::string, nlohmann::json>> operations_run;
    std::set<std::string> known_commands = {"get_settings", "open_url"};
    std::optional<PageMessages> messages;

    Router() {
        auto grant = AccessCheck::from_capability(nlohmann::json::parse(
            R"({"windows": ["floating", "settings"], "local": true,
                "permissions": ["event.listen", "dialog.confirm", "shell.execute"]})"));
        std::map<std::string, ShellOperation> operations;
        for (const char* name : {"event.listen", "dialog.confirm"}) {
            operations[name] = [this, name](const PageCaller& caller, const nlohmann::json& args,
                                            PageReply reply) {
                operations_run.emplace_back(std::string(name) + " from " + caller.window_label, args);
                reply(IpcReply("done"));
            };
        }
        messages.emplace(std::move(*grant), std::move(operations), [this](IpcCall call) {
            if (!known_commands.contains(call.command))
                return false;
            call.resolve(IpcReply(call.command + " answered"));
            invoked.push_back(std::move(call));
            return true;
        });
    }

    Result<IpcReply> send(const std::string& text, PageCaller caller = {"floating", true}) {
        std::optional<Result<IpcReply>> answer;
        int answers = 0;
        messages->handle_message(text, caller, [&](Result<IpcReply> reply) {
            ++answers;
            answer.emplace(std::move(reply));
        });
        EXPECT_EQ(answers, 1) << text;
        return answer ? *answer : Result<IpcReply>(make_error("no answer"));
    }
};

std::string rejection(const Result<IpcReply>& outcome) { return outcome ? "" : outcome.error().message; }

} // namespace

TEST(PageMessages, MalformedMessagesAreRejectedAndNothingRuns) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "invalid IPC message: not JSON"},
        {"{not json", "invalid IPC message: not JSON"},
        {R"([1, 2])", "invalid IPC message: not a JSON object"},
        {R"({"args": {}})", "invalid IPC message: no command name"},
        {R"({"cmd": "", "args": {}})", "invalid IPC message: no command name"},
        {R"({"cmd": 5, "args": {}})", "invalid IPC message: no command name"},
        {R"({"cmd": "get_settings", "args": 5})",
         "invalid IPC message: the arguments of get_settings are not a JSON object"},
        {R"({"cmd": "event.listen", "args": "x"})",
         "invalid IPC message: the arguments of event.listen are not a JSON object"},
    };
    Router router;
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(rejection(router.send(text)), expected) << text;
    EXPECT_TRUE(router.invoked.empty());
    EXPECT_TRUE(router.operations_run.empty());
}

TEST(PageMessages, CommandsGoToTheInvokeHandlerWithTheCallingWindow) {
    Router router;
    auto reply =
        router.send(R"({"cmd": "open_url", "args": {"url": "https://example.com"}})", {"settings", true});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, "open_url answered");
    ASSERT_EQ(router.invoked.size(), 1u);
    EXPECT_EQ(router.invoked[0].window_label, "settings");
    EXPECT_EQ(router.invoked[0].args, nlohmann::json({{"url", "https://example.com"}}));

    EXPECT_EQ(rejection(router.send(R"({"cmd": "get_setting", "args": {}})")),
              "Command get_setting not found");
    // Commands are outside the grant: a window without one may still call them.
    EXPECT_TRUE(router.send(R"({"cmd": "get_settings"})", {"elsewhere", true}).ok());
}

TEST(PageMessages, ShellOperationsPassTheAccessCheckFirst) {
    struct Case {
        std::string text;
        PageCaller caller;
        std::string rejection; // empty: the operation runs
    };
    const std::vector<Case> cases = {
        {R"({"cmd": "event.listen", "args": {"event": "show-floating"}})", {"floating", true}, ""},
        {R"({"cmd": "dialog.confirm", "args": {}})", {"settings", true}, ""},
        {R"({"cmd": "dialog.ask", "args": {}})",
         {"floating", true},
         "Refused dialog.ask: not granted to window \"floating\""},
        {R"({"cmd": "event.listen", "args": {}})",
         {"other", true},
         "Refused event.listen: window \"other\" has no grant"},
        {R"({"cmd": "shell.execute", "args": {}})",
         {"floating", true},
         "Refused shell.execute: the shell does not offer it to pages"},
        {R"({"cmd": "event.listen", "bytes": [1]})",
         {"floating", true},
         "invalid args for shell operation event.listen: expected a JSON object"},
    };
    for (const auto& c : cases) {
        Router router;
        auto outcome = router.send(c.text, c.caller);
        EXPECT_EQ(rejection(outcome), c.rejection) << c.text;
        EXPECT_EQ(router.operations_run.size(), c.rejection.empty() ? 1u : 0u) << c.text;
        EXPECT_TRUE(router.invoked.empty());
    }
}

TEST(PageMessages, PagesThatAreNotOursGetNothing) {
    Router router;
    for (const char* text :
         {R"({"cmd": "get_settings", "args": {}})", R"({"cmd": "event.listen", "args": {}})",
          R"({"cmd": "get_setting", "args": {}})", "not json"}) {
        EXPECT_EQ(rejection(router.send(text, {"floating", false})),
                  "Refused: the page is not one of the application's own")
            << text;
    }
    EXPECT_TRUE(router.invoked.empty());
    EXPECT_TRUE(router.operations_run.empty());
}

TEST(PageMessages, ShellArgumentsAreReadStrictly) {
    auto args = nlohmann::json::parse(R"({"event": "show-floating", "id": 3, "float": 1.5, "text": 4})");
    EXPECT_EQ(*shell_string_arg("event.listen", args, "event"), "show-floating");
    EXPECT_EQ(*shell_integer_arg("event.listen", args, "id"), 3);
    EXPECT_EQ(shell_string_arg("event.listen", args, "missing").error().message,
              "invalid args for shell operation event.listen: missing key missing");
    EXPECT_EQ(shell_string_arg("event.listen", args, "text").error().message,
              "invalid args for shell operation event.listen: text is not a text");
    EXPECT_EQ(shell_integer_arg("event.listen", args, "float").error().message,
              "invalid args for shell operation event.listen: float is not a whole number");
}

namespace {

// An argument value of arrays nested so that the whole message is `depth` levels deep.
std::string nested_message(const std::string& head, std::size_t depth, const std::string& tail = "") {
    return head + std::string(depth - 2, '[') + std::string(depth - 2, ']') + tail;
}

} // namespace

// Nothing deeper than the store can read back is ever built: such a message is refused as it is read, and
// the next message is answered as usual.
TEST(PageMessages, MessagesNestedDeeperThanTheStoreReadsAreRefused) {
    const std::string in_settings =
        "invalid args `settings` for command `get_settings`: the message is nested "
        "more than 512 levels deep";
    struct Case {
        std::string text;
        std::string rejection; // empty: the call reaches the command
    };
    const std::vector<Case> cases = {
        {nested_message(R"({"cmd": "get_settings", "args": {"settings": )", 512, "}}"), ""},
        {nested_message(R"({"cmd": "get_settings", "args": {"settings": )", 513, "}}"), in_settings},
        {nested_message(R"({"cmd": "get_settings", "args": {"settings": )", 100'000, "}}"), in_settings},
        // The command name may come after the arguments.
        {nested_message(R"({"args": {"settings": )", 513, R"(}, "cmd": "get_settings"})"), in_settings},
        {nested_message(R"({"cmd": "get_settings", "args": {"settings": {"a": )", 513, "}}}"), in_settings},
        {nested_message(R"({"cmd": "get_settings", "args": {}, "extra": [)", 513, "]}"),
         "invalid IPC message: nested more than 512 levels deep"},
        {nested_message(R"({"cmd": "event.listen", "args": {"event": )", 513, "}}"),
         "invalid args `event` for command `event.listen`: the message is nested more than 512 levels deep"},
        // A deep text that is not JSON at all is refused as such.
        {R"({"cmd": "get_settings", "args": {"settings": )" + std::string(100'000, '['),
         "invalid IPC message: not JSON"},
    };
    Router router;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_EQ(rejection(router.send(c.text)), c.rejection);
        EXPECT_TRUE(router.send(R"({"cmd": "get_settings"})").ok());
    }
    EXPECT_EQ(router.invoked.size(), cases.size() + 1);
    EXPECT_TRUE(router.operations_run.empty());
}

TEST(PageMessages, RepeatedFieldsOfAnArgumentObjectAreNoted) {
    const std::vector<std::pair<std::string, std::map<std::string, std::string>>> cases = {
        {R"({"cmd": "open_url", "args": {"request": {"text": 1, "text": 2, "a": 3, "a": 4}}})",
         {{"request", "text"}}},
        {R"({"cmd": "open_url", "args": {"request": {"text": 1}, "item": {"b": 1, "c": {"b": 2}, "c": 3}}})",
         {{"item", "c"}}},
        // Only the argument's own fields: deeper objects and objects in lists are the command's business.
        {R"({"cmd": "open_url", "args": {"request": {"x": {"a": 1, "a": 2}}, "list": [{"a": 1, "a": 2}]}})",
         {}},
        {R"({"cmd": "open_url", "args": {"request": {"text": 1}}, "request": {"text": 1, "text": 1}})", {}},
    };
    for (const auto& [text, expected] : cases) {
        Router router;
        ASSERT_TRUE(router.send(text).ok()) << text;
        EXPECT_EQ(router.invoked.at(0).duplicate_fields, expected) << text;
    }
}
