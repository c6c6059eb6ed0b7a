#include <gtest/gtest.h>

#include "commands/text/applescript.h"
#include "support/selection_desk.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

struct Desk : SelectionDesk {
    explicit Desk(const std::string& frontmost = "Notes", bool with_window = true)
        : SelectionDesk(frontmost) {
        if (with_window)
            add_floating_window(true);
        clipboard->read_when_waited = true;
    }
};

std::vector<std::string> paste_lines(const std::string& name, const std::string& outcome = "Ok(())",
                                     const std::string& failed_line = "") {
    std::vector<std::string> lines = {"do_paste: START", "do_paste: target='" + name + "'"};
    if (!name.empty())
        lines.push_back("do_paste: activating via open -a");
    lines.push_back("do_paste: sending Cmd+V via osascript");
    lines.push_back("osascript_cmd_key: Cmd+v -> '" + name + "'");
    lines.push_back(failed_line.empty() ? "osascript_cmd_key: OK" : failed_line);
    lines.push_back("do_paste: Cmd+V result=" + outcome);
    lines.push_back("do_paste: DONE");
    return lines;
}

std::vector<std::string> framed(const std::string& first, std::vector<std::string> middle,
                                const std::string& last) {
    middle.insert(middle.begin(), first);
    middle.push_back(last);
    return middle;
}

} // namespace

TEST(Paste, TextGoesOnTheClipboardAndIntoTheRememberedApplication) {
    Desk desk;
    auto reply = invoke(desk.app.handle(), "paste_text", {{"text", "caf\xc3\xa9 result"}});
    ASSERT_TRUE(reply.ok()) << reply.error().message;
    EXPECT_EQ(reply->dump(), R"({"success":true})");
    EXPECT_EQ(desk.clipboard->text, "caf\xc3\xa9 result");
    EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()),
                          framed("paste_text: text_len=12", paste_lines("Notes"), "paste_text: DONE")),
              "");
    EXPECT_FALSE(desk.app.windows->windows["floating"].visible);
    auto calls = desk.programs.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].program, "open");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"-a", "Notes"}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"-e", command_keystroke_script("Notes", "v")}));
}

TEST(Paste, WithoutANameOrAWindowThePasteGoesToTheFrontApplication) {
    Desk desk("", false);
    auto reply = invoke(desk.app.handle(), "paste_text", {{"text", ""}});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()),
                          framed("paste_text: text_len=0", paste_lines(""), "paste_text: DONE")),
              "");
    auto calls = desk.programs.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              (std::vector<std::string>{"-e", "tell application \"System Events\"\nkeystroke \"v\" using "
                                              "command down\nend tell"}));
    EXPECT_TRUE(desk.app.windows->calls.empty());
}

TEST(Paste, HtmlOffersBothForms) {
    Desk desk;
    auto reply = invoke(desk.app.handle(), "paste_html", {{"html", "<b>bold</b>"}, {"text", "bold"}});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply->dump(), R"({"success":true})");
    EXPECT_EQ(desk.clipboard->html, "<b>bold</b>");
    EXPECT_EQ(desk.clipboard->text, "bold");
    EXPECT_EQ(
        compare_log(read_log_messages(desk.app.handle()),
                    framed("paste_html: html_len=11 text_len=4", paste_lines("Notes"), "paste_html: DONE")),
        "");
}

TEST(Paste, FormattedTextFlattensLinksForMarkdownAndAutoOnly) {
    const std::string text = "Read [the guide](https://g.example) and [faq](https://f.example/q?a=1).";
    const std::string flat = "Read the guide: https://g.example and faq: https://f.example/q?a=1.";
    const std::vector<std::pair<std::string, std::string>> modes = {
        {"auto", flat},  {"markdown", flat}, {"Markdown", text}, {"AUTO", text},
        {"plain", text}, {"", text},         {"auto ", text},
    };
    for (const auto& [mode, expected] : modes) {
        SCOPED_TRACE(mode);
        Desk desk;
        auto reply =
            invoke(desk.app.handle(), "paste_formatted_text", {{"text", text}, {"formattingMode", mode}});
        ASSERT_TRUE(reply.ok());
        EXPECT_EQ(reply->dump(), R"({"success":true})");
        EXPECT_EQ(desk.clipboard->text, expected);
        auto log = read_log_messages(desk.app.handle());
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(),
                  "paste_formatted_text: text_len=" + std::to_string(text.size()) + " mode=" + mode);
        EXPECT_EQ(log.back(), "paste_formatted_text: DONE");
    }
}

TEST(Paste, IntoATerminalPrimaryHoldsThePlainTextForThePasteAndIsGivenBack) {
    struct Case {
        std::string command;
        nlohmann::json args;
        std::string first_line, plain;
    };
    const std::vector<Case> cases = {
        {"paste_text", {{"text", "into terminal"}}, "paste_text: text_len=13", "into terminal"},
        {"paste_html",
         {{"html", "<b>bold</b>"}, {"text", "bold"}},
         "paste_html: html_len=11 text_len=4",
         "bold"},
        {"paste_formatted_text",
         {{"text", "[a](https://a.example)"}, {"formattingMode", "auto"}},
         "paste_formatted_text: text_len=22 mode=auto",
         "a: https://a.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Desk desk("XTerm");
        desk.app.primary_selection->text = "user selection";
        auto reply = invoke(desk.app.handle(), c.command, c.args);
        ASSERT_TRUE(reply.ok());
        EXPECT_EQ(reply->dump(), R"({"success":true})");
        EXPECT_EQ(desk.clipboard->text, c.plain);
        EXPECT_EQ(desk.app.primary_selection->writes, (std::vector<std::string>{c.plain, "user selection"}));
        EXPECT_EQ(desk.app.primary_selection->text, "user selection");
        auto lines = paste_lines("XTerm");
        lines.insert(lines.begin() + 2,
                     "do_paste: terminal, text put on PRIMARY too, previous PRIMARY len=14");
        lines.insert(lines.end() - 1, "do_paste: PRIMARY given back, fetched=true");
        EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()),
                              framed(c.first_line, lines, c.command + ": DONE")),
                  "");
        auto calls = desk.programs.calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].args, (std::vector<std::string>{"-e", command_keystroke_script("XTerm", "v")}));
    }
}

TEST(Paste, KeysThatFetchNothingAreLoggedAsNoPaste) {
    Desk desk("Mystery");
    desk.clipboard->read_when_waited = false;
    auto reply = invoke(desk.app.handle(), "paste_text", {{"text", "x"}});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply->dump(), R"({"success":true})");
    EXPECT_EQ(compare_log(
                  read_log_messages(desk.app.handle()),
                  framed("paste_text: text_len=1",
                         paste_lines("Mystery",
                                     "Err(\"'Mystery' fetched nothing: no key known here pastes into it\")"),
                         "paste_text: DONE")),
              "");
}

TEST(Paste, AFailedKeystrokeIsLoggedAndStillReportsSuccess) {
    Desk desk;
    desk.programs.answer("keystroke", "", "execution error: \"Notes\" got an error.\n", 1);
    auto reply = invoke(desk.app.handle(), "paste_text", {{"text", "x"}});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply->dump(), R"({"success":true})");
    EXPECT_EQ(
        compare_log(read_log_messages(desk.app.handle()),
                    framed("paste_text: text_len=1",
                           paste_lines("Notes", "Err(\"execution error: \\\"Notes\\\" got an error.\")",
                                       "osascript_cmd_key: FAILED: execution error: \"Notes\" got an error."),
                           "paste_text: DONE")),
        "");
}

TEST(Paste, MissingHelperProgramsAreDropped) {
    NoProgramsOnPath no_path;
    Desk desk;
    desk.programs.remove("open");
    desk.programs.remove("osascript");
    auto reply = invoke(desk.app.handle(), "paste_text", {{"text", "x"}});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply->dump(), R"({"success":true})");
    auto log = read_log_messages(desk.app.handle());
    EXPECT_EQ(compare_log(log, {"paste_text: text_len=1", "do_paste: START", "do_paste: target='Notes'",
                                "do_paste: activating via open -a", "do_paste: sending Cmd+V via osascript",
                                "do_paste: Cmd+V result=Err(\"osascript spawn: No such file or directory\")",
                                "do_paste: DONE", "paste_text: DONE"}),
              "");
}

// A second paste that arrived during the first one's waits would replace the clipboard before the first
// Cmd+V; they take turns, so every keystroke pastes its own text.
TEST(Paste, OverlappingPastesTakeTurns) {
    Desk desk;
    std::vector<std::future<Result<nlohmann::json>>> replies;
    for (const std::string text : {"first", "second", "third"})
        replies.push_back(std::async(std::launch::async, [&, text] {
            return invoke(desk.app.handle(), "paste_text", {{"text", text}});
        }));
    for (auto& reply : replies)
        EXPECT_TRUE(reply.get().ok());
    auto log = read_log_messages(desk.app.handle());
    std::vector<std::string> order;
    for (const auto& line : log)
        if (line == "do_paste: START" || line == "do_paste: DONE")
            order.push_back(line);
    ASSERT_EQ(order.size(), 6u);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], i % 2 ? "do_paste: DONE" : "do_paste: START");
}

TEST(Paste, CopyAndPasteableNeedNoApplication) {
    TestApp app;
    for (const std::string text : {"copied", ""}) {
        auto reply = invoke(app.handle(), "copy_to_clipboard", {{"text", text}});
        ASSERT_TRUE(reply.ok());
        EXPECT_TRUE(reply->is_null());
        EXPECT_EQ(app.clipboard->text, text);
    }
    auto pasteable = invoke(app.handle(), "check_pasteable", nlohmann::json::object());
    ASSERT_TRUE(pasteable.ok());
    EXPECT_EQ(pasteable->dump(), R"({"pasteable":true,"reason":"always"})");
    EXPECT_TRUE(read_log_messages(app.handle()).empty());
}

TEST(AccessibilityCommands, CheckRemembersAYesAndNeverForgetsIt) {
    TestApp app;
    auto check = [&] {
        return invoke(app.handle(), "check_accessibility_permission", nlohmann::json::object());
    };
    app.accessibility->trusted = false;
    EXPECT_EQ(check()->dump(), R"({"granted":false})");
    EXPECT_FALSE(app.handle().state().accessibility_granted.get());
    app.accessibility->trusted = true;
    EXPECT_EQ(check()->dump(), R"({"granted":true})");
    EXPECT_TRUE(app.handle().state().accessibility_granted.get());
    app.accessibility->trusted = false;
    EXPECT_EQ(check()->dump(), R"({"granted":false})");
    EXPECT_TRUE(app.handle().state().accessibility_granted.get());
}

TEST(AccessibilityCommands, ARefusalNamesWhatTheDesktopLacks) {
    TestApp app;
    app.accessibility->lacking = {"No data-control.", "No window list."};
    app.accessibility->trusted = false;
    EXPECT_EQ(invoke(app.handle(), "check_accessibility_permission", nlohmann::json::object())->dump(),
              R"({"granted":false,"missing":["No data-control.","No window list."]})");
    app.accessibility->trusted = true;
    EXPECT_EQ(invoke(app.handle(), "check_accessibility_permission", nlohmann::json::object())->dump(),
              R"({"granted":true})");
}

TEST(AccessibilityCommands, SettingsOpenWithoutWaitingAlsoWhenOpenIsMissing) {
    TestApp app;
    FakePrograms programs(app);
    programs.answer("open", "", "No application knows how to open URL.", 1);
    auto reply = invoke(app.handle(), "open_accessibility_settings", nlohmann::json::object());
    ASSERT_TRUE(reply.ok());
    EXPECT_TRUE(reply->is_null());
    ASSERT_TRUE(programs.wait_for_calls("open", 1));
    EXPECT_EQ(programs.calls_of("open")[0].args,
              std::vector<std::string>{
                  "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"});

    NoProgramsOnPath no_path;
    programs.remove("open");
    reply = invoke(app.handle(), "open_accessibility_settings", nlohmann::json::object());
    ASSERT_TRUE(reply.ok());
    EXPECT_TRUE(reply->is_null());
    EXPECT_TRUE(read_log_messages(app.handle()).empty());
}
