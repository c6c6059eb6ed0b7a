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
