#include <gtest/gtest.h>

#include "app/update_dialog.h"
#include "commands/updates/update_check.h"
#include "support/loopback.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;
using namespace std::chrono_literals;

namespace {

using Parts = std::vector<std::uint32_t>;

// The update endpoint on loopback, answering with the body it is given.
struct UpdateServer {
    std::string body;
    std::string content_type = "application/json";
    int status = 200;
    LoopbackServer server{[this](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, content_type);
    }};
};

struct UpdateApp {
    UpdateServer update;
    TestApp app;
    UpdateApp() { app.facilities->deployment.update_api_base = update.server.base(); }
};

} // namespace

TEST(UpdateCheck, VersionParts) {
    const std::vector<std::pair<std::string, Parts>> cases = {
        {"1.3.5", {1, 3, 5}},
        {"2.0.0-beta", {2, 0}},
        {"1..4", {1, 4}},
        {"", {}},
        {"1.3", {1, 3}},
        {"2.x.0", {2, 0}},
        {"+1.+2", {1, 2}},
        {"++1.2", {2}},
        {"-1.2", {2}},
        {"+.3", {3}},
        {"4294967295.4294967296", {4294967295u}},
        {"007.08", {7, 8}},
        {" 1.2", {2}},
        {"V1.4", {4}},
        {"1.3.5.1", {1, 3, 5, 1}},
        {".", {}},
        {"١.2", {2}}, // digits of other scripts are not digits here
    };
    for (const auto& [text, parts] : cases)
        EXPECT_EQ(parse_version_parts(text), parts) << text;
}

TEST(UpdateCheck, VersionComparison) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"1.4", "1.3.5", true},       {"1.3.5", "1.3.5", false},   {"1.3.5.1", "1.3.5", true},
        {"1.3", "1.3.5", false},      {"1.3.5.0", "1.3.5", false}, {"2.x.0", "1.3.5", true},
        {"", "1.3.5", false},         {"1.3.10", "1.3.9", true},   {"0.9", "1.3.5", false},
        {"1.3.6-rc", "1.3.5", false}, {"V1.4", "1.3.5", true},     {"1.3.4.9", "1.3.5", false},
    };
    for (const auto& [latest, current, newer] : cases)
        EXPECT_EQ(is_newer_version(latest, current), newer) << latest << " against " << current;
}

// An answer's `downloads` in JSON, holding `url` under this build's key and `others` under theirs.
std::string downloads(const std::string& url, const std::string& others = "") {
    nlohmann::json all = nlohmann::json::object();
    for (const char* key : {"mac_intel", "linux_aarch64", "linux_x86_64", "windows"})
        if (!others.empty() && key != update_download_key)
            all[key] = others;
    if (!url.empty())
        all[std::string(update_download_key)] = url;
    return all.dump();
}

TEST(UpdateCheck, AnswersOfTheServer) {
    struct Case {
        std::string body;
        nlohmann::json info;
    };
    auto answer = [](std::string changelog, std::string url, std::string latest, bool available) {
        return nlohmann::json{{"changelog", changelog},
                              {"currentVersion", "1.3.5"},
                              {"downloadUrl", url},
                              {"latestVersion", latest},
                              {"updateAvailable", available}};
    };
    auto invalid = [](std::string reason) {
        return nlohmann::json{{"error", "Invalid response from update server: " + reason},
                              {"updateAvailable", false}};
    };
    const auto no_version = invalid("the answer names no version");
    const std::vector<Case> cases = {
        {R"({"version":"v1.4","changelog":"New things","downloads":)" +
             downloads("https://dl/x", "https://o") + "}",
         answer("New things", "https://dl/x", "1.4", true)},
        {R"({"version":"vv1.4"})", answer("", "", "1.4", true)},
        {R"({"version":"V1.4"})", answer("", "", "V1.4", true)},
        {R"({"version":"1.3.5"})", answer("", "", "1.3.5", false)},
        {R"({"version":"1.3.5.1"})", answer("", "", "1.3.5.1", true)},
        {R"({"version":"1.3"})", answer("", "", "1.3", false)},
        {R"({"version":"2.x.0"})", answer("", "", "2.x.0", true)},
        // Downloads for other platforms only, or not as texts: nothing to download here.
        {R"({"version":"1.4","downloads":)" + downloads("", "https://elsewhere") + "}",
         answer("", "", "1.4", true)},
        {R"({"version":"1.4","downloads":"https://dl"})", answer("", "", "1.4", true)},
        {R"({"version":"1.4","downloads":{")" + std::string(update_download_key) +
             R"(":5},"changelog":["x"]})",
         answer("", "", "1.4", true)},
        {R"({"changelog":"c"})", no_version},
        {R"({"version":null})", no_version},
        {R"({"version":1.4})", no_version},
        {R"({"version":""})", no_version},
        {R"({"version":"v"})", no_version},
        {R"({"version":"latest"})", no_version},
        {R"({})", no_version},
        {R"([])", no_version},
        {R"(["1.4"])", no_version},
        {R"({"code":"rest_no_route","message":"No route"})", no_version},
        {"not json", // "n" might have begun null
         invalid("error decoding response body: syntax error while parsing value - invalid literal at line 1 "
                 "column 2")},
    };
    UpdateApp setup;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        setup.update.body = c.body;
        EXPECT_EQ(fetch_update_info(setup.app.handle()), c.info);
    }
    auto requests = setup.update.server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/wp-json/wordlark/v1/app-info");
    EXPECT_EQ(requests[0].header("User-Agent"), "Wordlark-App/1.3.0");
    EXPECT_TRUE(requests[0].body.empty());
}

TEST(UpdateCheck, DownloadKeyNamesThisPlatform) {
    EXPECT_TRUE(update_download_key.starts_with("linux_")) << update_download_key;
    EXPECT_GT(update_download_key.size(), std::string_view("linux_").size());
}

// An error status is no answer, whatever its body says.
TEST(UpdateCheck, ErrorStatusesAreInvalidResponses) {
    const std::vector<std::tuple<int, std::string, std::string>> cases = {
        {500, R"({"version":"1.4"})", "HTTP 500 Internal Server Error"},
        {500, R"({"code":"internal_error","message":"Database down"})", "HTTP 500 Internal Server Error"},
        {404, R"({"code":"rest_no_route"})", "HTTP 404 Not Found"},
        {503, "<html>Busy</html>", "HTTP 503 Service Unavailable"},
        {302, R"({"version":"1.4"})", "HTTP 302 Found"},
    };
    UpdateApp setup;
    for (const auto& [status, body, reason] : cases) {
        SCOPED_TRACE(body);
        setup.update.status = status;
        setup.update.body = body;
        EXPECT_EQ(fetch_update_info(setup.app.handle()),
                  (nlohmann::json{{"error", "Invalid response from update server: " + reason},
                                  {"updateAvailable", false}}));
    }
}

TEST(UpdateCheck, UnreachableServers) {
    TestApp app;
    SilentServer silent;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Could not reach update server: no update server is configured"},
        {silent.base(), "Could not reach update server: Operation timed out"},
        {refused_base(), "Could not reach update server: Failed to connect"},
    };
    for (const auto& [base, start] : cases) {
        SCOPED_TRACE(base);
        app.facilities->deployment.update_api_base = base;
        auto info = fetch_update_info(app.handle(), 200ms);
        EXPECT_EQ(info.size(), 2u);
        EXPECT_EQ(info["updateAvailable"], false);
        EXPECT_TRUE(info["error"].get<std::string>().starts_with(start)) << info["error"];
    }
}

TEST(UpdateCheck, AnAnswerWithoutEndIsCutAtItsLimit) {
    TestApp app;
    LoopbackServer endless(endless_body());
    app.facilities->deployment.update_api_base = endless.base();
    EXPECT_EQ(
        fetch_update_info(app.handle()),
        nlohmann::json({{"error", "Invalid response from update server: error reading the response body: the "
                                  "body is longer than 256 KiB"},
                        {"updateAvailable", false}}));
}

TEST(UpdateCheck, ThroughTheCommand) {
    UpdateApp setup;
    setup.update.body = R"({"version":"1.3.5"})";
    auto reply = invoke(setup.app.handle(), "check_for_updates", nlohmann::json::object());
    ASSERT_TRUE(reply.ok()) << reply.error().message;
    EXPECT_EQ((*reply)["updateAvailable"], false);
    EXPECT_EQ((*reply)["currentVersion"], setup.app.handle().context().package.version_text);
}

TEST(UpdateDialog, MessageBoxesAndTheDownloadPage) {
    struct Case {
        std::string body;
        bool download; // the user's answer to a question
        std::string title, text, accept;
        MessageKind kind;
        std::vector<std::string> opened;
    };
    const std::string newer = "Wordlark v1.4 is available (you have v1.3.5).";
    const std::string invalid = "Could not check for updates:\nInvalid response from update server: ";
    auto with_download = [](std::string url, std::string changelog = "") {
        return R"({"version":"1.4","changelog":")" + changelog + R"(","downloads":)" + downloads(url) + "}";
    };
    const std::vector<Case> cases = {
        {with_download("https://dl/x", "Faster."),
         true,
         "Update Available",
         newer + "\n\nFaster.\n\nClick Download to open the download page.",
         "_Download",
         MessageKind::Info,
         {"https://dl/x"}},
        {with_download("https://dl/x"),
         true,
         "Update Available",
         newer + "\n\nClick Download to open the download page.",
         "_Download",
         MessageKind::Info,
         {"https://dl/x"}},
        // Declined: Cancel, Escape or the window's close button.
        {with_download("https://dl/x"),
         false,
         "Update Available",
         newer + "\n\nClick Download to open the download page.",
         "_Download",
         MessageKind::Info,
         {}},
        // Nothing for this platform, or nothing the program opens: no question, nothing opened.
        {R"({"version":"1.4","changelog":"Faster.","downloads":)" + downloads("", "https://elsewhere") + "}",
         true,
         "Update Available",
         newer + "\n\nFaster.",
         "",
         MessageKind::Info,
         {}},
        {with_download("file:///etc/passwd"), true, "Update Available", newer, "", MessageKind::Info, {}},
        {with_download("javascript:alert(1)"), true, "Update Available", newer, "", MessageKind::Info, {}},
        {with_download("ssh://host/x"), true, "Update Available", newer, "", MessageKind::Info, {}},
        {R"({"version":"1.3.5"})",
         true,
         "No Updates Available",
         "You're on the latest version (v1.3.5).",
         "",
         MessageKind::Info,
         {}},
        {"<html></html>",
         true,
         "Update Check Failed",
         invalid +
             "error decoding response body: syntax error while parsing value - invalid literal at line 1 "
             "column 1",
         "",
         MessageKind::Error,
         {}},
        {"{}",
         true,
         "Update Check Failed",
         invalid + "the answer names no version",
         "",
         MessageKind::Error,
         {}},
        {"[]",
         true,
         "Update Check Failed",
         invalid + "the answer names no version",
         "",
         MessageKind::Error,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        UpdateApp setup;
        setup.update.body = c.body;
        setup.app.dialogs->confirm_answer = c.download;
        show_update_result(setup.app.handle());
        ASSERT_EQ(setup.app.dialogs->messages.size(), 1u);
        const auto& box = setup.app.dialogs->messages[0];
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.accept, c.accept);
        EXPECT_EQ(box.kind, c.kind);
        EXPECT_EQ(setup.app.opener->opened, c.opened);
    }
}

TEST(UpdateDialog, NoServerConfigured) {
    TestApp app;
    app.facilities->deployment.update_api_base = "";
    app.opener->fail = true;
    show_update_result(app.handle());
    ASSERT_EQ(app.dialogs->messages.size(), 1u);
    EXPECT_EQ(app.dialogs->messages[0].title, "Update Check Failed");
    EXPECT_EQ(app.dialogs->messages[0].text,
              "Could not check for updates:\nCould not reach update server: no update server is configured");
}
