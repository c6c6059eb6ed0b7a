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
    const std::vector<Case> cases = {
        {R"({"version":"v1.4","changelog":"New things","downloads":{"mac_intel":"https://dl/x.dmg"}})",
         answer("New things", "https://dl/x.dmg", "1.4", true)},
        {R"({"version":"vv1.4"})", answer("", "", "1.4", true)},
        {R"({"version":"V1.4"})", answer("", "", "V1.4", true)},
        {R"({"version":"1.3.5"})", answer("", "", "1.3.5", false)},
        {R"({"version":"1.3.5.1"})", answer("", "", "1.3.5.1", true)},
        {R"({"version":"1.3"})", answer("", "", "1.3", false)},
        {R"({"version":"2.x.0"})", answer("", "", "2.x.0", true)},
        {R"({"changelog":"c"})", answer("c", "", "", false)},
        {R"({"version":null})", answer("", "", "", false)},
        {R"({"version":1.4})", answer("", "", "", false)},
        {R"({"version":"1.4","downloads":{"mac_arm":"https://dl/arm"}})", answer("", "", "1.4", true)},
        {R"({"version":"1.4","downloads":"https://dl"})", answer("", "", "1.4", true)},
        {R"({"version":"1.4","downloads":{"mac_intel":5},"changelog":["x"]})", answer("", "", "1.4", true)},
        {R"({"code":"rest_no_route","message":"No route"})", answer("", "", "", false)},
        {R"(["1.4"])", answer("", "", "", false)},
        {"not json", // "n" might have begun null
         {{"error", "Invalid response from update server: error decoding response body: syntax error while "
                    "parsing value - invalid literal at line 1 column 2"},
          {"updateAvailable", false}}},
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

TEST(UpdateCheck, StatusIsNotLookedAt) {
    UpdateApp setup;
    setup.update.status = 500;
    setup.update.body = R"({"version":"1.4"})";
    EXPECT_EQ(fetch_update_info(setup.app.handle())["updateAvailable"], true);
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
        std::string title, text;
        MessageKind kind;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {R"({"version":"1.4","changelog":"Faster.","downloads":{"mac_intel":"https://dl/x.dmg"}})",
         "Update Available",
         "Wordlark v1.4 is available (you have v1.3.5).\n\nFaster.\n\nClick OK to open the download page.",
         MessageKind::Info,
         {"https://dl/x.dmg"}},
        {R"({"version":"1.4","changelog":"","downloads":{"mac_arm":"https://dl/arm"}})",
         "Update Available",
         "Wordlark v1.4 is available (you have v1.3.5).\n\nClick OK to open the download page.",
         MessageKind::Info,
         {}},
        {R"({"version":"1.3.5"})",
         "No Updates Available",
         "You're on the latest version (v1.3.5).",
         MessageKind::Info,
         {}},
        {"<html></html>",
         "Update Check Failed",
         "Could not check for updates:\nInvalid response from update server: error decoding response body: "
         "syntax error while parsing value - invalid literal at line 1 column 1",
         MessageKind::Error,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        UpdateApp setup;
        setup.update.body = c.body;
        show_update_result(setup.app.handle());
        ASSERT_EQ(setup.app.dialogs->messages.size(), 1u);
        const auto& box = setup.app.dialogs->messages[0];
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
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
