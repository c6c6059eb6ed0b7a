#include <gtest/gtest.h>

#include <optional>

#include "commands/stores/store_access.h"
#include "commands/text/applescript.h"
#include "commands/text/hotkey_flow.h"
#include "commands/windows/app_windows.h"
#include "support/selection_desk.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

// The floating window exists as it does after start-up, so that showing it needs no creation.
struct Desk : SelectionDesk {
    Desk() { add_floating_window(false); }
};

const std::string kFlow = "trigger_process_selected_text: ";

} // namespace

TEST(HotkeyFlow, NotTrustedShowsTheAccessibilityMarkerAndDoesNothingElse) {
    Desk desk;
    desk.app.accessibility->trusted = false;
    trigger_process_selected_text(desk.app.handle());
    EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()),
                          {kFlow + "HOTKEY FIRED", kFlow + "ACCESSIBILITY NOT GRANTED"}),
              "");
    EXPECT_EQ(desk.shown(), std::vector<nlohmann::json>{"__accessibility_denied__"});
    EXPECT_TRUE(desk.programs.calls().empty());
    EXPECT_FALSE(desk.app.handle().state().accessibility_granted.get());
    EXPECT_FALSE(std::filesystem::exists(desk.app.settings_file()));
}

TEST(HotkeyFlow, ThePermissionIsAskedUntilItIsGrantedThenRemembered) {
    Desk desk;
    desk.programs.answer("frontmost", "Notes\n");
    desk.programs.answer("ax", "words");
    desk.app.accessibility->trusted = false;
    trigger_process_selected_text(desk.app.handle());
    trigger_process_selected_text(desk.app.handle());
    EXPECT_EQ(desk.app.accessibility->asked.load(), 2);

    desk.app.accessibility->trusted = true;
    trigger_process_selected_text(desk.app.handle());
    EXPECT_EQ(desk.app.accessibility->asked.load(), 3);
    EXPECT_TRUE(desk.app.handle().state().accessibility_granted.get());

    desk.app.accessibility->trusted = false; // revoked: the cache holds for the rest of the run
    trigger_process_selected_text(desk.app.handle());
    EXPECT_EQ(desk.app.accessibility->asked.load(), 3);
    EXPECT_EQ(desk.shown(), (std::vector<nlohmann::json>{"__accessibility_denied__",
                                                         "__accessibility_denied__", "words", "words"}));
}

TEST(HotkeyFlow, FromKeyToWindowOnTheAccessibilityRoad) {
    Desk desk;
    desk.programs.answer("frontmost", "  Text Edit \n");
    desk.programs.answer("ax", "the selection\n");
    trigger_process_selected_text(desk.app.handle());
    EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()),
                          {
                              kFlow + "HOTKEY FIRED",
                              kFlow + "accessibility=GRANTED",
                              kFlow + "calling get_frontmost_app_macos",
                              kFlow + "frontmost_app='Text Edit'",
                              kFlow + "starting capture",
                              "capture_selected_text: START",
                              "capture_selected_text: trying AX for 'Text Edit'",
                              "capture_selected_text: AX result len=13",
                              "capture_selected_text: SUCCESS via AX",
                              kFlow + "capture done, text_len=13",
                              kFlow + "floating window shown",
                          }),
              "");
    EXPECT_EQ(desk.shown(), std::vector<nlohmann::json>{"the selection"});
    EXPECT_EQ(desk.app.handle().state().frontmost_app.get(), "Text Edit");
    EXPECT_FALSE(desk.app.handle().state().capture_in_progress.get());
    auto calls = desk.programs.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"-e", std::string(kFrontmostQuery)}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"-e", selected_text_query("Text Edit")}));
}

TEST(HotkeyFlow, TheCaptureIsMarkedAsRunningWhileItRuns) {
    Desk desk;
    desk.programs.answer("frontmost", "Notes");
    desk.clipboard->copied = "copied";
    std::vector<bool> seen;
    desk.clipboard->on_read = [&] { seen.push_back(desk.app.handle().state().capture_in_progress.get()); };
    trigger_process_selected_text(desk.app.handle());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
    EXPECT_FALSE(desk.app.handle().state().capture_in_progress.get());
    EXPECT_EQ(desk.shown(), std::vector<nlohmann::json>{"copied"});
    auto log = read_log_messages(desk.app.handle());
    EXPECT_EQ(compare_log({log.end() - 2, log.end()},
                          {kFlow + "capture done, text_len=6", kFlow + "floating window shown"}),
              "");

    // get_selected_text leaves the mark alone.
    seen.clear();
    desk.clipboard->copied.reset();
    ASSERT_TRUE(invoke(desk.app.handle(), "get_selected_text", nlohmann::json::object()).ok());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0);
}

TEST(HotkeyFlow, AnEmptyFrontmostNameShowsTheAutomationMarker) {
    struct Case {
        std::string description;
        std::function<void(FakePrograms&)> arrange;
    };
    const std::vector<Case> cases = {
        {"prints nothing", [](FakePrograms& p) { p.answer("frontmost", ""); }},
        {"prints white space", [](FakePrograms& p) { p.answer("frontmost", " \n"); }},
        {"fails",
         [](FakePrograms& p) { p.answer("frontmost", "", "execution error: not allowed (-1743)", 1); }},
        {"is missing", [](FakePrograms& p) { p.remove("osascript"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        NoProgramsOnPath no_path;
        Desk desk;
        c.arrange(desk.programs);
        desk.app.handle().state().frontmost_app.set("Earlier");
        trigger_process_selected_text(desk.app.handle());
        EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()),
                              {kFlow + "HOTKEY FIRED", kFlow + "accessibility=GRANTED",
                               kFlow + "calling get_frontmost_app_macos", kFlow + "frontmost_app=''",
                               kFlow + "ACCESS DENIED \xe2\x80\x94 showing error"}),
                  "");
        EXPECT_EQ(desk.shown(), std::vector<nlohmann::json>{"__access_denied__"});
        EXPECT_EQ(desk.app.handle().state().frontmost_app.get(), "Earlier");
        EXPECT_FALSE(desk.app.handle().state().capture_in_progress.get());
    }
}

TEST(HotkeyFlow, AnEmptyCaptureStillShowsTheWindow) {
    Desk desk;
    desk.programs.answer("frontmost", "Notes");
    trigger_process_selected_text(desk.app.handle());
    EXPECT_EQ(desk.shown(), std::vector<nlohmann::json>{""});
    auto log = read_log_messages(desk.app.handle());
    EXPECT_EQ(compare_log({log.end() - 2, log.end()},
                          {kFlow + "capture done, text_len=0", kFlow + "floating window shown"}),
              "");
}

TEST(HotkeyFlow, AStoreThatCannotBeOpenedEndsTheRunSilently) {
    Desk desk;
    desk.programs.answer("frontmost", "Notes");
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string config = std::getenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    auto expected = store_load(desk.app.handle(), open_settings_store(desk.app.handle()));
    trigger_process_selected_text(desk.app.handle());
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    ASSERT_FALSE(expected.ok());
    EXPECT_EQ(compare_log(read_log_messages(desk.app.handle()),
                          {kFlow + "HOTKEY FIRED", kFlow + "accessibility=GRANTED",
                           kFlow + "store open FAILED: " + expected.error().message}),
              "");
    EXPECT_TRUE(desk.shown().empty());
    EXPECT_TRUE(desk.programs.calls().empty());
}

TEST(HotkeyFlow, TheTrayItemRunsTheFlowWhileTheWindowIsVisible) {
    Desk desk;
    desk.programs.answer("frontmost", "Notes");
    desk.programs.answer("ax", "tray words");
    ASSERT_TRUE(desk.app.windows->show_window("floating").ok());
    process_text_task(desk.app.handle());
    EXPECT_EQ(desk.shown(), std::vector<nlohmann::json>{"tray words"});
}

// A stand-in that never ends is ended at its deadline, and the capture goes on by its next road: the
// clipboard session is free again for the next capture. The deadline holds for every run, so it leaves the
// runs that do end room on a loaded machine.
TEST(HotkeyFlow, AStandInThatHangsIsEndedAndTheCaptureGoesOn) {
    Desk desk;
    desk.app.facilities->processes = std::make_shared<Processes>(
        std::vector<std::filesystem::path>{desk.programs.dir()}, std::chrono::seconds(2));
    desk.programs.answer("frontmost", "Notes");
    desk.programs.hang("ax");
    desk.clipboard->copied = "copied";
    trigger_process_selected_text(desk.app.handle());
    trigger_process_selected_text(desk.app.handle());
    EXPECT_EQ(desk.shown(), (std::vector<nlohmann::json>{"copied", "copied"}));
    EXPECT_FALSE(desk.app.handle().state().capture_in_progress.get());
}

// However a capture ends, the mark of a capture in progress ends with it.
TEST(HotkeyFlow, ACaptureThatThrowsStillEndsItsMark) {
    Desk desk;
    desk.programs.answer("frontmost", "Notes");
    desk.clipboard->on_read = [] { throw std::runtime_error("the clipboard broke"); };
    EXPECT_THROW(trigger_process_selected_text(desk.app.handle()), std::runtime_error);
    EXPECT_FALSE(desk.app.handle().state().capture_in_progress.get());
}

namespace {

// PRIMARY as a Wayland desktop without data-control hands it out: to the window with the focus alone.
class FocusedReads : public FakeClipboard {
  public:
    explicit FocusedReads(FakeWindows& windows) : m_windows(windows) {}
    bool reads_without_focus() override { return false; }
    Result<std::string> clipboard_read_text() override {
        {
            std::lock_guard lock(m_windows.mutex);
            const auto& popup = m_windows.windows.at(kFloatingLabel);
            if (!popup.visible || !popup.focused)
                return std::string();
        }
        return FakeClipboard::clipboard_read_text();
    }

  private:
    FakeWindows& m_windows;
};

} // namespace

TEST(HotkeyFlow, WhereOnlyTheFocusReadsTheSelectionThePopupReadsItOnceFocused) {
    struct Case {
        std::string description;
        std::string frontmost, primary;
        std::optional<std::string> copied;
        std::string shown;
        bool copy_key;
    };
    const std::vector<Case> cases = {
        {"PRIMARY holds it: no key is sent", "Writer", " the selection\n", "copied", "the selection", false},
        {"PRIMARY is empty: the copy key goes to the window", "Writer", "", "copied words", "copied words",
         true},
        {"a terminal gets no copy key", "gnome-terminal-server", "", "copied", "", false},
        {"nothing copied", "Writer", "", std::nullopt, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        SelectionDesk desk;
        ASSERT_TRUE(ensure_floating_window(desk.app.handle())); // watched for its focus, as at start-up
        auto primary = std::make_shared<FocusedReads>(*desk.app.windows);
        primary->text = c.primary;
        desk.app.facilities->primary_selection = primary;
        desk.clipboard->copied = c.copied;
        desk.programs.answer("frontmost", c.frontmost + "\n");
        trigger_process_selected_text(desk.app.handle());

        EXPECT_EQ(desk.shown(), std::vector<nlohmann::json>{c.shown});
        std::vector<std::string> keys;
        for (const auto& call : desk.programs.calls())
            if (call.program == "osascript" && call.args.at(1).find("keystroke") != std::string::npos)
                keys.push_back(call.args.at(1));
        EXPECT_EQ(keys.size(), c.copy_key ? 1u : 0u);
        const auto& popup = desk.app.windows->windows.at(kFloatingLabel);
        EXPECT_TRUE(popup.visible && popup.focused);
        std::vector<std::string> calls;
        for (const auto& call : desk.app.windows->calls)
            if (call == "hide floating" || call == "focus floating")
                calls.push_back(call);
        // The copy key goes out while the popup is hidden and the window has the focus back.
        const std::vector<std::string> copied_road = {"focus floating", "hide floating", "focus floating"};
        const std::vector<std::string> primary_road = {"focus floating"};
        EXPECT_EQ(calls, c.copy_key ? copied_road : primary_road);
        EXPECT_FALSE(desk.app.handle().state().capture_in_progress.get());
        EXPECT_EQ(read_log_messages(desk.app.handle()).back(),
                  kFlow + "floating window shown, text_len=" + std::to_string(c.shown.size()));
    }
}
