#include <gtest/gtest.h>

#include "commands/stores/store_access.h"
#include "commands/web/search_google.h"
#include "shell/paths.h"
#include "support/file_text.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

void store_engines(const TestApp& app, const nlohmann::json& engines) {
    auto store = store_load(app.handle(), open_settings_store(app.handle()));
    ASSERT_TRUE(store.ok()) << store.error().message;
    (*store)->store_set("customSearchEngines", engines);
}

nlohmann::json result(std::string snippet, std::string title, std::string url) {
    return {{"snippet", snippet}, {"title", title}, {"url", url}};
}

} // namespace

TEST(Search, PercentEncoding) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"two words", "two%20words"},
        {"a+b", "a%2Bb"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"fish & chips?", "fish%20%26%20chips%3F"},
        {"é", "%C3%A9"},
        {"日本", "%E6%97%A5%E6%9C%AC"},
        {"/:#[]@!$'()*,;=%", "%2F%3A%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3D%25"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(percent_encode(text), encoded) << text;
}

TEST(Search, ResultsFromTheStoredEngines) {
    const std::string google = "https://search.example";
    const auto default_result = [&](const std::string& query, const std::string& encoded) {
        return nlohmann::json::array(
            {result("Click to open Google search in your browser", "Search \"" + query + "\" on Google",
                    google + "/search?q=" + encoded)});
    };
    struct Case {
        std::string name;
        std::optional<nlohmann::json> engines; // none: never stored
        std::string query;
        nlohmann::json results;
    };
    const nlohmann::json ddg = {
        {"name", "DDG"}, {"url", "https://ddg/?q={{query}}&again={{query}}"}, {"enabled", true}};
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, "two words", default_result("two words", "two%20words")},
        {"not a list", nlohmann::json{{"name", "x"}}, "q", default_result("q", "q")},
        {"an empty list", nlohmann::json::array(), "q", default_result("q", "q")},
        {"only disabled engines",
         nlohmann::json::array(
             {{{"name", "A"}, {"url", "a"}, {"enabled", false}}, {{"name", "B"}, {"url", "b"}}}),
         "q", default_result("q", "q")},
        {"enabled given as a text or a number",
         nlohmann::json::array({{{"name", "A"}, {"url", "a"}, {"enabled", "true"}},
                                {{"name", "B"}, {"url", "b"}, {"enabled", 1}}}),
         "q", default_result("q", "q")},
        {"the query twice, an ampersand encoded, the title as typed", nlohmann::json::array({ddg}),
         "fish & chips",
         nlohmann::json::array(
             {result("Click to open DDG search in your browser", "Search \"fish & chips\" on DDG",
                     "https://ddg/?q=fish%20%26%20chips&again=fish%20%26%20chips")})},
        {"no name, an empty name, no url, no placeholder",
         nlohmann::json::array({{{"url", "u={{query}}"}, {"enabled", true}},
                                {{"name", ""}, {"url", 5}, {"enabled", true}},
                                {{"name", "Fixed"}, {"url", "https://fixed"}, {"enabled", true}}}),
         " q ",
         nlohmann::json::array(
             {result("Click to open Search search in your browser", "Search \" q \" on Search", "u=%20q%20"),
              result("Click to open  search in your browser", "Search \" q \" on ", ""),
              result("Click to open Fixed search in your browser", "Search \" q \" on Fixed",
                     "https://fixed")})},
        {"two enabled around a disabled one and a stray value, in stored order",
         nlohmann::json::array({{{"name", "One"}, {"url", "1/{{query}}"}, {"enabled", true}},
                                {{"name", "Off"}, {"url", "x"}, {"enabled", false}},
                                "stray",
                                {{"name", "Two"}, {"url", "2/{{query}}"}, {"enabled", true}}}),
         "q",
         nlohmann::json::array(
             {result("Click to open One search in your browser", "Search \"q\" on One", "1/q"),
              result("Click to open Two search in your browser", "Search \"q\" on Two", "2/q")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        app.facilities->deployment.search_base = google;
        if (c.engines)
            store_engines(app, *c.engines);
        auto reply = invoke(app.handle(), "search_google", {{"query", c.query}});
        ASSERT_TRUE(reply.ok()) << reply.error().message;
        EXPECT_EQ(*reply, c.results);
    }
}

TEST(Search, DefaultResultKeysInByteOrder) {
    EXPECT_EQ(
        default_search_result("https://s", "a b").dump(),
        R"({"snippet":"Click to open Google search in your browser","title":"Search \"a b\" on Google",)"
        R"("url":"https://s/search?q=a%20b"})");
}

TEST(OpenUrl, HandsTheAddressToTheOpener) {
    TestApp app;
    for (bool fail : {false, true}) {
        app.opener->fail = fail;
        auto reply = invoke(app.handle(), "open_url", {{"url", "https://example.com/a b"}});
        ASSERT_TRUE(reply.ok());
        auto expected = fail ? nlohmann::json{{"error", "no handler"}, {"success", false}}
                             : nlohmann::json{{"success", true}};
        EXPECT_EQ(*reply, expected);
    }
    EXPECT_EQ(app.opener->opened,
              (std::vector<std::string>{"https://example.com/a b", "https://example.com/a b"}));
}

// Only web, mail and telephone addresses open, as for the links of the pages; any other is dropped with
// one line in the log that names its scheme and never the address.
TEST(OpenUrl, OpensOnlyWebMailAndTelephoneAddresses) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://127.0.0.1:8080/download", ""},   {"HTTPS://example.com/?q=a", ""},
        {"mailto:someone@example.com", ""},       {"file:///etc/passwd", "scheme file"},
        {"FILE:///tmp/x.desktop", "scheme file"}, {"javascript:alert(1)", "scheme javascript"},
        {"smb://host/share", "scheme smb"},       {"https:/etc/passwd", "scheme https"},
        {"/usr/bin/xterm", "no scheme"},          {"C:\\x", "scheme c"},
        {"\nfile:///secret\n:", "no scheme"},     {"", "no scheme"},
    };
    TestApp app;
    std::vector<std::string> opened, lines;
    for (const auto& [url, logged] : cases) {
        auto reply = invoke(app.handle(), "open_url", {{"url", url}});
        ASSERT_TRUE(reply.ok()) << url;
        EXPECT_EQ((*reply)["success"], logged.empty()) << url;
        if (logged.empty())
            opened.push_back(url);
        else
            lines.push_back("open_url: DROPPED an address that is not a web, mail or telephone address (" +
                            logged + ")");
    }
    EXPECT_EQ(app.opener->opened, opened);
    auto log = read_file_text(*app_log_dir(app.handle().context().identifier) / "wordlark.log");
    std::vector<std::string> logged;
    for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        auto line = log.substr(start, end - start);
        if (auto at = line.find("] open_url: "); at != std::string::npos)
            logged.push_back(line.substr(at + 2));
    }
    EXPECT_EQ(logged, lines);
}

TEST(ShowWarning, ShowsAModalWarningBox) {
    TestApp app;
    for (const std::string message : {"Something is off", ""}) {
        auto reply = invoke(app.handle(), "show_warning", {{"message", message}});
        ASSERT_TRUE(reply.ok());
        EXPECT_EQ(*reply, (nlohmann::json{{"success", true}}));
    }
    ASSERT_EQ(app.dialogs->messages.size(), 2u);
    for (const auto& [message, box] :
         {std::pair{"Something is off", app.dialogs->messages[0]}, std::pair{"", app.dialogs->messages[1]}}) {
        EXPECT_EQ(box.title, "Wordlark");
        EXPECT_EQ(box.text, message);
        EXPECT_EQ(box.kind, MessageKind::Warning);
    }
}
