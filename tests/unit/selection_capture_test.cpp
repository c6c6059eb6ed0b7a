#include <gtest/gtest.h>

#include "commands/text/applescript.h"
#include "commands/text/keystrokes.h"
#include "support/selection_desk.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

const std::string kFrontKeystrokeC =
    "tell application \"System Events\"\nkeystroke \"c\" using command down\nend tell";

// The capture as the page's get_selected_text runs it, for the name the last hotkey flow found.
struct Desk : SelectionDesk {
    Result<nlohmann::json> capture(const std::string& frontmost) {
        app.handle().state().frontmost_app.set(frontmost);
        return invoke(app.handle(), "get_selected_text", nlohmann::json::object());
    }
    std::string sentinel() { return first_write(); }
};

} // namespace

TEST(SelectionCapture, AccessibilityAnswerIsTakenTrimmedWithoutTouchingTheClipboard) {
    Desk desk;
    desk.programs.answer("ax", "  selected words\n");
    desk.clipboard->text = "before";
    auto reply = desk.capture("Notes");
    ASSERT_TRUE(reply.ok()) << reply.error().message;
    EXPECT_EQ(*reply, "selected words");
    EXPECT_EQ(
        compare_log(read_log_messages(desk.app.handle()),
                    {"capture_selected_text: START", "capture_selected_text: trying AX for 'Notes'",
                     "capture_selected_text: AX result len=14", "capture_selected_text: SUCCESS via AX"}),
        "");
    auto calls = desk.programs.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].program, "osascript");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"-e", selected_text_query("Notes")}));
    EXPECT_TRUE(desk.clipboard->writes.empty());
    EXPECT_EQ(desk.clipboard->text, "before");
}

TEST(SelectionCapture, CopyFallBackFindsTheCopyAndGivesTheClipboardBack) {
    struct Case {
        std::string name, ax_answer, previous, copied, result;
    };
    const std::vector<Case> cases = {
        {"Notes", " \n\t ", "before", "  copied words \n", "copied words"},
        {"Notes", "", "same text", "same text", "same text"}, // found although equal to the previous text
        {"Notes", "", "", "x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ax_answer + "|" + c.previous + "|" + c.copied);
        Desk desk;
        desk.programs.answer("ax", c.ax_answer);
        desk.clipboard->text = c.previous;
        desk.clipboard->copied = c.copied;
        auto reply = desk.capture(c.name);
        ASSERT_TRUE(reply.ok()) << reply.error().message;
        EXPECT_EQ(*reply, c.result);
        EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()),
                              {
                                  "capture_selected_text: START",
                                  "capture_selected_text: trying AX for 'Notes'",
                                  "capture_selected_text: AX result len=0",
                                  "capture_selected_text: AX empty, falling back to Cmd+C",
                                  "capture_selected_text: previous clipboard len=" +
                                      std::to_string(c.previous.size()),
                                  "capture_selected_text: sentinel written=true",
                                  "capture_selected_text: re-activating 'Notes' before Cmd+C",
                                  "osascript_cmd_key: Cmd+c -> 'Notes'",
                                  "osascript_cmd_key: OK",
                                  "capture_selected_text: Cmd+C result=Ok(())",
                                  "capture_selected_text: clipboard changed after {n} polls, len=" +
                                      std::to_string(c.copied.size()),
                                  "capture_selected_text: DONE result_len=" + std::to_string(c.result.size()),
                              }),
                  "");
        EXPECT_EQ(desk.clipboard->text, c.previous);
        EXPECT_EQ(desk.app.handle().state().saved_clipboard.get(), c.previous);
        std::string sentinel = desk.sentinel();
        EXPECT_EQ(sentinel.size(), 39u);
        EXPECT_TRUE(sentinel.starts_with("__wdlk_"));
        EXPECT_EQ(desk.clipboard->writes, (std::vector<std::string>{sentinel, c.previous}));

        ASSERT_TRUE(desk.programs.wait_for_calls("open", 1));
        EXPECT_EQ(desk.programs.calls_of("open")[0].args, (std::vector<std::string>{"-a", "Notes"}));
        auto osascript = desk.programs.calls_of("osascript");
        ASSERT_EQ(osascript.size(), 2u);
        EXPECT_EQ(osascript[1].args,
                  (std::vector<std::string>{"-e", command_keystroke_script("Notes", "c")}));
    }
}

TEST(SelectionCapture, EveryCaptureHasItsOwnSentinel) {
    Desk desk;
    desk.clipboard->copied = "a";
    ASSERT_TRUE(desk.capture("").ok());
    std::string first = desk.sentinel();
    Desk other;
    other.clipboard->copied = "a";
    ASSERT_TRUE(other.capture("").ok());
    EXPECT_NE(first, other.sentinel());
    for (const auto& sentinel : {first, other.sentinel()})
        EXPECT_EQ(sentinel.find_first_not_of("0123456789abcdef", 7), std::string::npos) << sentinel;
}

TEST(SelectionCapture, WithoutANameTheQueryAndReActivationAreSkipped) {
    Desk desk;
    desk.clipboard->copied = "from the front";
    auto reply = desk.capture("");
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, "from the front");
    EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()),
                          {"capture_selected_text: START", "capture_selected_text: trying AX for ''",
                           "capture_selected_text: AX result len=0",
                           "capture_selected_text: AX empty, falling back to Cmd+C",
                           "capture_selected_text: previous clipboard len=0",
                           "capture_selected_text: sentinel written=true", "osascript_cmd_key: Cmd+c -> ''",
                           "osascript_cmd_key: OK", "capture_selected_text: Cmd+C result=Ok(())",
                           "capture_selected_text: clipboard changed after {n} polls, len=14",
                           "capture_selected_text: DONE result_len=14"}),
              "");
    auto calls = desk.programs.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"-e", kFrontKeystrokeC}));
}

TEST(SelectionCapture, WhereControlCDoesNotCopyNoCopyKeyIsSentAndTheClipboardIsLeftAlone) {
    struct Case {
        std::string name, ax_answer, result;
        std::vector<std::string> lines_after_ax;
    };
    const std::vector<Case> cases = {
        {"XTerm",
         "",
         "",
         {"capture_selected_text: AX result len=0",
          "capture_selected_text: AX empty in 'XTerm', which copies with no Cmd+C: none sent",
          "capture_selected_text: DONE result_len=0"}},
        {"Xfce4-terminal",
         " \n",
         "",
         {"capture_selected_text: AX result len=0",
          "capture_selected_text: AX empty in 'Xfce4-terminal', which copies with no Cmd+C: none sent",
          "capture_selected_text: DONE result_len=0"}},
        {"Emacs",
         "",
         "",
         {"capture_selected_text: AX result len=0",
          "capture_selected_text: AX empty in 'Emacs', which copies with no Cmd+C: none sent",
          "capture_selected_text: DONE result_len=0"}},
        {"Gvim",
         "",
         "",
         {"capture_selected_text: AX result len=0",
          "capture_selected_text: AX empty in 'Gvim', which copies with no Cmd+C: none sent",
          "capture_selected_text: DONE result_len=0"}},
        {"kitty",
         "term words\n",
         "term words",
         {"capture_selected_text: AX result len=10", "capture_selected_text: SUCCESS via AX"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        desk.programs.answer("ax", c.ax_answer);
        desk.clipboard->text = "user clip";
        desk.clipboard->copied = "never copied";
        auto reply = desk.capture(c.name);
        ASSERT_TRUE(reply.ok());
        EXPECT_EQ(*reply, c.result);
        std::vector<std::string> lines = {"capture_selected_text: START",
                                          "capture_selected_text: trying AX for '" + c.name + "'"};
        lines.insert(lines.end(), c.lines_after_ax.begin(), c.lines_after_ax.end());
        EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()), lines), "");
        auto calls = desk.programs.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, (std::vector<std::string>{"-e", selected_text_query(c.name)}));
        EXPECT_TRUE(desk.clipboard->writes.empty());
        EXPECT_EQ(desk.clipboard->text, "user clip");
    }
}

TEST(SelectionCapture, ACopyThatNeverArrivesTimesOut) {
    Desk desk;
    desk.clipboard->text = "kept";
    auto reply = desk.capture("Notes");
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, "");
    auto log = read_log_messages(desk.app.handle());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(compare_log({log.end() - 2, log.end()},
                          {"capture_selected_text: TIMEOUT after {n} polls. Final='" + desk.sentinel() + "'",
                           "capture_selected_text: DONE result_len=0"}),
              "");
    EXPECT_EQ(desk.clipboard->text, "kept");
}

TEST(SelectionCapture, AFailedKeystrokeRestoresTheClipboardAndEndsEmpty) {
    struct Case {
        std::string stderr_text;
        std::string failed_line;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"  execution error: Can\xe2\x80\x99t get process \"No\\tes\".\tBad\r\n(-1728)\n",
         "osascript_cmd_key: FAILED: execution error: Can\xe2\x80\x99t get process "
         "\"No\\tes\".\tBad\r\n(-1728)",
         "Err(\"execution error: Can\xe2\x80\x99t get process \\\"No\\\\tes\\\".\\tBad\\r\\n(-1728)\")"},
        {"", "osascript_cmd_key: FAILED: ", "Err(\"\")"},
        {"\xff", "osascript_cmd_key: FAILED: \xef\xbf\xbd", "Err(\"\xef\xbf\xbd\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stderr_text);
        Desk desk;
        desk.clipboard->text = "kept";
        desk.clipboard->copied = "never read";
        desk.programs.answer("keystroke", "", c.stderr_text, 1);
        auto reply = desk.capture("Notes");
        ASSERT_TRUE(reply.ok());
        EXPECT_EQ(*reply, "");
        auto log = read_log_messages(desk.app.handle());
        ASSERT_GE(log.size(), 4u);
        EXPECT_EQ(compare_log({log.end() - 4, log.end()},
                              {"osascript_cmd_key: Cmd+c -> 'Notes'", c.failed_line,
                               "capture_selected_text: Cmd+C result=" + c.outcome,
                               "capture_selected_text: Ctrl+C FAILED, restoring clipboard"}),
                  "");
        EXPECT_EQ(desk.clipboard->text, "kept");
    }
}

TEST(SelectionCapture, AMissingOsascriptFallsBackAndFailsTheKeystrokeWithoutItsLines) {
    NoProgramsOnPath no_path;
    Desk desk;
    desk.programs.remove("osascript");
    ASSERT_FALSE(desk.app.handle().processes().find_program("osascript"));
    desk.clipboard->text = "kept";
    auto reply = desk.capture("Notes");
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, "");
    EXPECT_EQ(compare_log(
                  read_log_messages(desk.app.handle()),
                  {"capture_selected_text: START", "capture_selected_text: trying AX for 'Notes'",
                   "capture_selected_text: AX result len=0",
                   "capture_selected_text: AX empty, falling back to Cmd+C",
                   "capture_selected_text: previous clipboard len=4",
                   "capture_selected_text: sentinel written=true",
                   "capture_selected_text: re-activating 'Notes' before Cmd+C",
                   "capture_selected_text: Cmd+C result=Err(\"osascript spawn: No such file or directory\")",
                   "capture_selected_text: Ctrl+C FAILED, restoring clipboard"}),
              "");
    EXPECT_EQ(desk.clipboard->text, "kept");
}

TEST(SelectionCapture, AFailedSentinelWriteTakesTheTextThatStayed) {
    Desk desk;
    desk.clipboard->text = "still here";
    desk.clipboard->fail_writes = true;
    auto reply = desk.capture("Notes");
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, "still here");
    auto log = read_log_messages(desk.app.handle());
    EXPECT_NE(std::find(log.begin(), log.end(), "capture_selected_text: sentinel written=false"), log.end());
    EXPECT_NE(
        std::find(log.begin(), log.end(), "capture_selected_text: clipboard changed after 1 polls, len=10"),
        log.end());
}

TEST(SelectionCapture, UnreadableClipboardCountsAsEmpty) {
    Desk desk;
    desk.clipboard->fail_reads = true;
    auto reply = desk.capture("Notes");
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, "");
    auto log = read_log_messages(desk.app.handle());
    EXPECT_EQ(
        compare_log({log.begin() + 4, log.begin() + 6}, {"capture_selected_text: previous clipboard len=0",
                                                         "capture_selected_text: sentinel written=false"}),
        "");
    EXPECT_EQ(log.back(), "capture_selected_text: DONE result_len=0");
    EXPECT_EQ(compare_log({log.end() - 2, log.end() - 1},
                          {"capture_selected_text: TIMEOUT after {n} polls. Final=''"}),
              "");
}

// The clipboard is the user's: a picture or formatted text on it before the capture is there afterwards,
// in every form it had.
TEST(SelectionCapture, RicherClipboardContentsSurviveTheFallBack) {
    const ClipboardFormat png{"image/png", "image/png", 8, std::string("\x89PNG\r\n\x1a\n\0\1", 10)};
    struct Case {
        std::string text, html;
        std::vector<ClipboardFormat> others;
        bool copy_arrives;
    };
    for (const auto& c : std::vector<Case>{
             {"", "", {png}, true}, {"caption", "", {png}, false}, {"bold", "<b>bold</b>", {}, true}}) {
        SCOPED_TRACE(c.text + c.html);
        Desk desk;
        desk.clipboard->text = c.text;
        desk.clipboard->html = c.html;
        desk.clipboard->other_formats = c.others;
        if (c.copy_arrives)
            desk.clipboard->copied = "copied";
        auto reply = desk.capture("Notes");
        ASSERT_TRUE(reply.ok());
        EXPECT_EQ(*reply, c.copy_arrives ? "copied" : "");
        EXPECT_EQ(desk.clipboard->restores, 1);
        EXPECT_EQ(desk.clipboard->text, c.text);
        EXPECT_EQ(desk.clipboard->html, c.html);
        ASSERT_EQ(desk.clipboard->other_formats.size(), c.others.size());
        for (std::size_t i = 0; i < c.others.size(); ++i)
            EXPECT_EQ(desk.clipboard->other_formats[i].data, c.others[i].data);
    }
}

// Two captures at once would each restore the other's sentinel; they take turns instead.
TEST(SelectionCapture, OverlappingCapturesTakeTurnsAndNeverLeaveASentinel) {
    Desk desk;
    desk.clipboard->text = "the user's";
    std::atomic<int> inside{0}, most{0};
    desk.clipboard->on_read = [&] {
        int now = ++inside;
        most = std::max(most.load(), now);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --inside;
    };
    desk.app.handle().state().frontmost_app.set("Notes");
    std::vector<std::future<Result<nlohmann::json>>> replies;
    for (int i = 0; i < 3; ++i)
        replies.push_back(std::async(std::launch::async, [&] {
            return invoke(desk.app.handle(), "get_selected_text", nlohmann::json::object());
        }));
    for (auto& reply : replies)
        EXPECT_EQ(reply.get().value(), "");
    EXPECT_EQ(desk.clipboard->text, "the user's");
    auto log = read_log_messages(desk.app.handle());
    // Each capture's lines stand together: START and DONE alternate.
    std::vector<std::string> ends;
    for (const auto& line : log)
        if (line == "capture_selected_text: START" || line == "capture_selected_text: DONE result_len=0")
            ends.push_back(line);
    ASSERT_EQ(ends.size(), 6u);
    for (std::size_t i = 0; i < ends.size(); ++i)
        EXPECT_EQ(ends[i],
                  i % 2 ? "capture_selected_text: DONE result_len=0" : "capture_selected_text: START");
}

TEST(Keystrokes, ScriptsReachOsascriptAsOneArgument) {
    TestApp app;
    FakePrograms programs(app);
    const std::vector<std::string> names = {
        "Notes",         "",           "My \"Quoted\" App",
        "back\\slash\\", "line\nfeed", std::string(10 * 1024, 'n') + "\"\\"};
    for (const auto& name : names) {
        SCOPED_TRACE(name.substr(0, 40));
        auto outcome = osascript_cmd_key(app.handle(), name, "v");
        EXPECT_TRUE(outcome.ok());
        auto calls = programs.calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().args, (std::vector<std::string>{"-e", command_keystroke_script(name, "v")}));
        auto log = read_log_messages(app.handle());
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], "osascript_cmd_key: Cmd+v -> '" + name + "'");
        EXPECT_EQ(log.back(), "osascript_cmd_key: OK");
    }
}
