#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "support/file_text.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;
using nlohmann::json;

namespace {

json call(const TestApp& app, const std::string& command, const json& args = json::object()) {
    auto reply = invoke(app.handle(), command, args);
    EXPECT_TRUE(reply.ok()) << command << ": " << reply.error().message;
    return reply.ok() ? *reply : json();
}

json stored_file(const TestApp& app) { return json::parse(read_file_text(app.settings_file())); }

json item(const std::string& label) {
    return {{"inputText", "in " + label}, {"outputText", "out " + label}, {"actionLabel", label}};
}

json stored_history(std::size_t count) {
    auto list = json::array();
    for (std::size_t i = 0; i < count; ++i)
        list.push_back({{"id", "old-" + std::to_string(i)}});
    return list;
}

} // namespace

TEST(AddHistoryItem, PutsTheNewItemFirstAndKeepsAHundred) {
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {
        {0, 1}, {99, 100}, {100, 100}, {150, 100}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        TestApp app;
        write_file_text(app.settings_file(), json({{"history", stored_history(before)}}).dump());
        EXPECT_EQ(call(app, "add_history_item", {{"item", item("Rewrite")}}), nullptr);
        auto history = stored_file(app)["history"];
        ASSERT_EQ(history.size(), after);
        EXPECT_EQ(history[0]["actionLabel"], "Rewrite");
        // The stored ones follow in their order; the oldest beyond the hundredth are gone.
        for (std::size_t i = 1; i < after; ++i)
            EXPECT_EQ(history[i]["id"], "old-" + std::to_string(i - 1));
        EXPECT_EQ(call(app, "get_history"), history);
    }
}

TEST(AddHistoryItem, BuildsTheItemWithItsIdAndTime) {
    TestApp app;
    write_file_text(app.settings_file(), R"({"history": "not a list"})");
    auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    call(app, "add_history_item",
         {{"item", {{"inputText", "a"}, {"outputText", "b"}, {"actionLabel", "c"}}}});
    auto text = read_file_text(app.settings_file());
    auto history = json::parse(text)["history"];
    ASSERT_EQ(history.size(), 1u);
    const auto& entry = history[0];
    EXPECT_EQ(entry.size(), 6u);
    ASSERT_TRUE(entry["timestamp"].is_number_unsigned());
    auto timestamp = entry["timestamp"].get<std::uint64_t>();
    EXPECT_GE(timestamp, static_cast<std::uint64_t>(before));
    std::smatch match;
    auto id = entry["id"].get<std::string>();
    ASSERT_TRUE(std::regex_match(id, match, std::regex(R"((\d+)-([0-9a-f]{9}))"))) << id;
    EXPECT_EQ(match[1].str(), std::to_string(timestamp));
    EXPECT_EQ(entry["inputText"], "a");
    EXPECT_EQ(entry["outputText"], "b");
    EXPECT_EQ(entry["actionLabel"], "c");
    EXPECT_EQ(entry["isFavorite"], false);
    // In the file the item's keys stand in byte order.
    std::vector<std::size_t> positions;
    for (const char* key : {"actionLabel", "id", "inputText", "isFavorite", "outputText", "timestamp"})
        positions.push_back(text.find(std::string("\"") + key + "\""));
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << text;
}

TEST(AddHistoryItem, ReadsTheItemInItsForms) {
    const std::vector<std::pair<json, bool>> cases = {
        {{{"inputText", "a"}, {"outputText", "b"}, {"actionLabel", "c"}, {"isFavorite", true}, {"other", 1}},
         true},
        {{{"inputText", "a"}, {"outputText", "b"}, {"actionLabel", "c"}}, false},
        {json::array({"a", "b", "c"}), false},
        {json::array({"a", "b", "c", true}), true},
    };
    for (const auto& [sent, favorite] : cases) {
        SCOPED_TRACE(sent.dump());
        TestApp app;
        EXPECT_EQ(call(app, "add_history_item", {{"item", sent}}), nullptr);
        auto history = call(app, "get_history");
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0]["inputText"], "a");
        EXPECT_EQ(history[0]["actionLabel"], "c");
        EXPECT_EQ(history[0]["isFavorite"], favorite);
    }
}

TEST(HistoryCommands, RejectedArgumentsChangeNothing) {
    const std::vector<json> messages = {
        {{"cmd", "toggle_favorite"}, {"args", {{"id", 5}}}},
        {{"cmd", "add_history_item"},
         {"args",
          {{"item",
            {{"inputText", "a"}, {"outputText", "b"}, {"actionLabel", "c"}, {"isFavorite", nullptr}}}}}},
        {{"cmd", "add_history_item"}, {"args", {{"item", {{"inputText", "a"}, {"outputText", "b"}}}}}},
        {{"cmd", "toggle_action_favorite"}, {"args", {{"actionId", json::array()}}}},
    };
    for (const auto& message : messages) {
        SCOPED_TRACE(message.dump());
        TestApp app;
        const std::string before = R"({"history": [{"id": "1-a", "isFavorite": false}]})";
        write_file_text(app.settings_file(), before);
        EXPECT_FALSE(invoke(app.handle(), message.dump()).ok());
        app.facilities->runtime->wait_idle();
        EXPECT_EQ(read_file_text(app.settings_file()), before);
        EXPECT_EQ(call(app, "get_history"), json::parse(before)["history"]);
    }
}

TEST(GetHistory, GivesTheStoredListAsItIs) {
    const std::vector<std::pair<std::string, json>> cases = {
        {"{}", json::array()},
        {R"({"history": {"id": "x"}})", json::array()},
        {R"({"history": "text"})", json::array()},
        {R"({"history": [5, {"no": "id"}, {"id": "1-a", "extra": [1]}]})",
         json::parse(R"([5, {"no": "id"}, {"id": "1-a", "extra": [1]}])")},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        TestApp app;
        write_file_text(app.settings_file(), file);
        EXPECT_EQ(call(app, "get_history"), expected);
    }
}

struct ToggleCase {
    std::string name;
    std::string history; // the stored history, or empty for none
    std::string id;
    json expected;
};

TEST(ToggleFavorite, FlipsEveryMatchingItem) {
    const std::string mixed = R"([
        {"id": "1-a", "isFavorite": false}, {"id": "1-a", "isFavorite": true}, {"id": "1-A", "isFavorite": false},
        {"id": "2-b", "isFavorite": "yes"}, {"id": "3-c"}, {"id": "4-d", "isFavorite": null}, {"id": 5},
        "1-a", {"ID": "1-a"}])";
    auto marked = [&](std::size_t index) {
        auto list = json::parse(mixed);
        list[index]["isFavorite"] = true;
        return list;
    };
    const std::vector<ToggleCase> cases = {
        {"both of a repeated id", mixed, "1-a", json::parse(R"([
            {"id": "1-a", "isFavorite": true}, {"id": "1-a", "isFavorite": false}, {"id": "1-A", "isFavorite": false},
            {"id": "2-b", "isFavorite": "yes"}, {"id": "3-c"}, {"id": "4-d", "isFavorite": null}, {"id": 5},
            "1-a", {"ID": "1-a"}])")},
        {"a text mark", mixed, "2-b", marked(3)},
        {"a missing mark", mixed, "3-c", marked(4)},
        {"a null mark", mixed, "4-d", marked(5)},
        {"letter case counts", mixed, "1-A", marked(2)},
        {"no match", mixed, "9-z", json::parse(mixed)},
        {"no history", "", "1-a", json::array()},
        {"history not a list", R"({"id": "1-a"})", "1-a", json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        write_file_text(app.settings_file(), c.history.empty() ? "{}" : "{\"history\": " + c.history + "}");
        EXPECT_EQ(call(app, "toggle_favorite", {{"id", c.id}}), nullptr);
        EXPECT_EQ(stored_file(app)["history"], c.expected);
    }
}

TEST(ClearHistory, EmptiesTheListFavouritesIncluded) {
    for (const std::string file :
         {R"({"history": [{"id": "1-a", "isFavorite": true}, {"id": "2-b"}]})", "{}", R"({"history": 5})"}) {
        SCOPED_TRACE(file);
        TestApp app;
        write_file_text(app.settings_file(), file);
        EXPECT_EQ(call(app, "clear_history"), nullptr);
        EXPECT_EQ(stored_file(app)["history"], json::array());
    }
}

struct ActionFavoriteCase {
    std::string stored; // favoriteActions as the file holds it, or empty for none
    std::string id;
    json expected;
};

TEST(ToggleActionFavorite, RemovesTheFirstOrAppends) {
    const std::vector<ActionFavoriteCase> cases = {
        {"", "fix-grammar", json::array({"fix-grammar"})},
        {R"(["rewrite"])", "fix-grammar", json::array({"rewrite", "fix-grammar"})},
        {R"(["rewrite", "fix-grammar"])", "rewrite", json::array({"fix-grammar"})},
        {R"(["a", "b", "a"])", "a", json::array({"b", "a"})},
        {R"(["a"])", "A", json::array({"a", "A"})},
        {R"(["a"])", "a", json::array()},
        {R"(["x", 5])", "a", json::array({"a"})},
        {R"(["a", null])", "a", json::array({"a"})},
        {R"("a")", "a", json::array({"a"})},
        {R"({"a": true})", "a", json::array({"a"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored + " " + c.id);
        TestApp app;
        write_file_text(app.settings_file(),
                        c.stored.empty() ? "{}" : "{\"favoriteActions\": " + c.stored + "}");
        EXPECT_EQ(call(app, "toggle_action_favorite", {{"actionId", c.id}}), nullptr);
        EXPECT_EQ(stored_file(app)["favoriteActions"], c.expected);
        EXPECT_EQ(call(app, "get_settings")["favoriteActions"], c.expected);
    }
}

// Commands that change the same list at the same time never drop each other's change.
TEST(HistoryCommands, ChangesMadeAtTheSameTimeAreAllKept) {
    TestApp app;
    constexpr int kAdds = 60, kFavorites = 30;
    std::vector<std::future<Result<json>>> replies;
    for (int i = 0; i < kAdds; ++i)
        replies.push_back(std::async(std::launch::async, [&, i] {
            return invoke(app.handle(), "add_history_item", {{"item", item("label " + std::to_string(i))}});
        }));
    for (int i = 0; i < kFavorites; ++i)
        replies.push_back(std::async(std::launch::async, [&, i] {
            return invoke(app.handle(), "toggle_action_favorite",
                          {{"actionId", "action-" + std::to_string(i)}});
        }));
    for (auto& reply : replies) {
        ASSERT_EQ(reply.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_TRUE(reply.get().ok());
    }

    auto settings = call(app, "get_settings");
    std::set<std::string> labels, ids;
    for (const auto& entry : settings["history"]) {
        labels.insert(entry["actionLabel"].get<std::string>());
        ids.insert(entry["id"].get<std::string>());
    }
    EXPECT_EQ(labels.size(), static_cast<std::size_t>(kAdds));
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kAdds));
    EXPECT_EQ(settings["favoriteActions"].size(), static_cast<std::size_t>(kFavorites));
    EXPECT_EQ(stored_file(app)["history"], settings["history"]);
}

TEST(HistoryCommands, AFailedSaveKeepsTheListForTheNextSave) {
    TestApp app;
    write_file_text(app.home() / "config", "a file where the folder should be");
    call(app, "add_history_item", {{"item", item("one")}});
    call(app, "toggle_action_favorite", {{"actionId", "rewrite"}});
    EXPECT_EQ(call(app, "get_history").size(), 1u);
    std::filesystem::remove(app.home() / "config");
    call(app, "add_history_item", {{"item", item("two")}});
    auto file = stored_file(app);
    ASSERT_EQ(file["history"].size(), 2u);
    EXPECT_EQ(file["history"][1]["actionLabel"], "one");
    EXPECT_EQ(file["favoriteActions"], json::array({"rewrite"}));
}
