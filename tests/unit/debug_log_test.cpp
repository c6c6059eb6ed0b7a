#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "commands/log/debug_log.h"
#include "commands/log/log_file.h"
#include "support/file_text.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

std::filesystem::path log_path(const TestApp& app) {
    return app.home() / "state" / app.handle().context().identifier / "wordlark.log";
}

// Runs `body` with HOME unset and XDG_STATE_HOME not absolute, so that there is no log folder.
template <class F> void without_log_folder(F body) {
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    std::string state = getenv("XDG_STATE_HOME") ? getenv("XDG_STATE_HOME") : "";
    unsetenv("HOME");
    setenv("XDG_STATE_HOME", "relative/state", 1);
    body();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
}

} // namespace

TEST(DebugLog, LineFormat) {
    const std::vector<std::tuple<std::uint64_t, std::string, std::string>> cases = {
        {1'700'000'000, "do_paste: DONE", "[1700000000] do_paste: DONE\n"},
        {0, "capture_selected_text: SUCCESS via AX", "[0] capture_selected_text: SUCCESS via AX\n"},
        {5, "two\nlines", "[5] two\nlines\n"},
        {5, "", "[5] \n"},
    };
    for (const auto& [seconds, message, line] : cases)
        EXPECT_EQ(format_log_line(seconds, message), line);
}

TEST(DebugLog, FirstLineCreatesFolderAndFileWithoutHeader) {
    TestApp app;
    ASSERT_FALSE(std::filesystem::exists(log_path(app).parent_path()));
    write_debug_log(app.handle(), "do_paste: DONE");
    write_debug_log(app.handle(), "a: b\nc");
    std::string text = read_file_text(log_path(app));
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d+\] do_paste: DONE\n\[\d+\] a: b\nc\n)"))) << text;
    // open_log_file leaves a file that exists as it is.
    EXPECT_EQ(invoke(app.handle(), "open_log_file", nlohmann::json::object()).value(),
              log_path(app).string());
    EXPECT_EQ(read_file_text(log_path(app)), text);
}

mode_t mode_of(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

// The log and the settings are the owner's alone, whoever made their folders and the log file before.
TEST(DebugLog, TheLogAndTheSettingsArePrivate) {
    struct Case {
        std::string name;
        std::optional<mode_t> folders; // the two folders before, none: missing
        std::optional<mode_t> log;     // the log file before, none: missing
        mode_t folders_after;
    };
    const std::vector<Case> cases = {
        {"fresh", std::nullopt, std::nullopt, 0700}, {"writable by everyone", 0777, 0666, 0700},
        {"writable by the group", 0775, 0664, 0700}, {"readable by others only", 0755, 0644, 0755},
        {"private already", 0700, 0600, 0700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        auto log_folder = log_path(app).parent_path();
        auto settings_folder = app.settings_file().parent_path();
        if (c.folders) {
            for (const auto& folder : {log_folder, settings_folder}) {
                std::filesystem::create_directories(folder);
                ASSERT_EQ(chmod(folder.c_str(), *c.folders), 0);
            }
        }
        if (c.log) {
            write_file_text(log_path(app), "");
            ASSERT_EQ(chmod(log_path(app).c_str(), *c.log), 0);
        }
        write_debug_log(app.handle(), "a: line");
        EXPECT_EQ(invoke(app.handle(), "save_settings", {{"settings", {{"theme", "dark"}}}}).value(),
                  nlohmann::json({{"success", true}}));
        EXPECT_EQ(mode_of(log_folder), c.folders_after);
        EXPECT_EQ(mode_of(settings_folder), c.folders_after);
        EXPECT_EQ(mode_of(log_path(app)), 0600u);
        EXPECT_EQ(mode_of(app.settings_file()), 0600u);
        if (!c.folders) {
            EXPECT_EQ(mode_of(log_folder.parent_path()), 0700u);
            EXPECT_EQ(mode_of(settings_folder.parent_path()), 0700u);
        }
    }
}

TEST(DebugLog, ManyTasksAtOnceKeepWholeLines) {
    TestApp app;
    constexpr int threads = 8, lines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < lines; ++i)
                write_debug_log(app.handle(), "writer" + std::to_string(t) + ": line " + std::to_string(i) +
                                                  std::string(100, 'x'));
        });
    for (auto& writer : writers)
        writer.join();
    std::istringstream text(read_file_text(log_path(app)));
    std::string line;
    int count = 0;
    std::regex shape(R"(\[\d+\] writer\d: line \d+x{100})");
    while (std::getline(text, line)) {
        ++count;
        EXPECT_TRUE(std::regex_match(line, shape)) << line;
    }
    EXPECT_EQ(count, threads * lines);
}

TEST(DebugLog, OpenLogFileWritesTheHeaderOnce) {
    TestApp app;
    auto reply = invoke(app.handle(), "open_log_file", nlohmann::json::object());
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(*reply, log_path(app).string());
    EXPECT_EQ(mode_of(log_path(app)), 0600u);
    EXPECT_EQ(mode_of(log_path(app).parent_path()), 0700u);
    std::string text = read_file_text(log_path(app));
    std::string version = app.handle().context().package.version_text;
    EXPECT_TRUE(
        std::regex_match(text, std::regex("Wordlark Debug Log\n==================\nVersion: " + version +
                                          "\nTimestamp: \\d+\n\nThis file is created on first open.\n"
                                          "Detailed logs will be appended here as you use the app.\n")))
        << text;
    EXPECT_EQ(version, "1.3.5");

    write_debug_log(app.handle(), "x: y");
    std::string with_line = read_file_text(log_path(app));
    EXPECT_EQ(invoke(app.handle(), "open_log_file", nlohmann::json::object()).value(),
              log_path(app).string());
    EXPECT_EQ(read_file_text(log_path(app)), with_line);
    EXPECT_EQ(app.opener->opened, (std::vector<std::string>{log_path(app).string(), log_path(app).string()}));

    EXPECT_EQ(invoke(app.handle(), "get_log_file_path", nlohmann::json::object()).value(),
              log_path(app).string());
    EXPECT_EQ(log_header("9.9", 12),
              "Wordlark Debug Log\n==================\nVersion: 9.9\nTimestamp: 12\n\n"
              "This file is created on first open.\nDetailed logs will be appended here as "
              "you use the app.\n");
}

TEST(DebugLog, OpenerFailureStillRepliesThePath) {
    TestApp app;
    app.opener->fail = true;
    EXPECT_EQ(invoke(app.handle(), "open_log_file", nlohmann::json::object()).value(),
              log_path(app).string());
    EXPECT_TRUE(std::filesystem::exists(log_path(app)));
}

TEST(DebugLog, NoLogFolder) {
    TestApp app;
    without_log_folder([&] {
        EXPECT_EQ(log_file_path(app.handle()), "");
        EXPECT_EQ(invoke(app.handle(), "get_log_file_path", nlohmann::json::object()).value(), "");
        EXPECT_EQ(invoke(app.handle(), "open_log_file", nlohmann::json::object()).value(), "");
        write_debug_log(app.handle(), "lost: line");
    });
    EXPECT_TRUE(app.opener->opened.empty());
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST(DebugLog, UnwritableFolderIsDropped) {
    TestApp app;
    auto folder = log_path(app).parent_path();
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file where the folder should be";
    write_debug_log(app.handle(), "dropped: line");
    EXPECT_EQ(invoke(app.handle(), "open_log_file", nlohmann::json::object()).value(),
              log_path(app).string());
    EXPECT_EQ(read_file_text(folder), "a file where the folder should be");
}

TEST(DebugLog, PathTextReplacesInvalidBytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/ana/é", "/home/ana/é"},
        {"/a\xff/b", "/a\uFFFD/b"},
        {"/a\xe0\xa0", "/a\uFFFD"},
        {"/a\xe0\x80z", "/a\uFFFD\uFFFDz"},
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(utf8_lossy(bytes), text);
}
