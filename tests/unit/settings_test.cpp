#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <sstream>

#include "commands/hotkey/hotkey.h"
#include "commands/log/debug_log.h"
#include "commands/stores/store_access.h"
#include "shell/json_text.h"
#include "shell/paths.h"
#include "support/file_text.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;
using nlohmann::json;

namespace {

const json kDefaults = json::parse(R"({
  "anthropicKey": "",
  "anthropicModel": "claude-3-5-sonnet-20241022",
  "autoEmbedLinks": true,
  "customHeaderColor": "",
  "customPrompts": [],
  "customSearchEngines": [],
  "customThemeColor": "",
  "defaultProvider": "openai",
  "disabledBuiltIns": [],
  "favoriteActions": [],
  "formattingMode": "auto",
  "history": [],
  "hotkey": "CmdOrCtrl+Shift+Space",
  "openaiKey": "",
  "openaiModel": "gpt-4-turbo",
  "outputMode": "clipboard",
  "stickyTooltip": false,
  "theme": "light",
  "tooltipHeight": 600,
  "tooltipWidth": 400
})");

json call(const TestApp& app, const std::string& command, const json& args = json::object()) {
    auto reply = invoke(app.handle(), command, args);
    EXPECT_TRUE(reply.ok()) << command << ": " << reply.error().message;
    return reply.ok() ? *reply : json();
}

json stored_file(const TestApp& app) { return json::parse(read_file_text(app.settings_file())); }

std::vector<std::string> registrations(const TestApp& app) {
    std::lock_guard lock(app.shortcuts->mutex);
    return app.shortcuts->registered;
}

// The settings store hands the keys to the credential store in the background; waits for it, at most
// five seconds.
bool credentials_settled(const TestApp& app) {
    auto store = app.handle().store().store_load(open_settings_store(app.handle()));
    return store &&
           (*store)->wait_for_credentials(std::chrono::steady_clock::now() + std::chrono::seconds(5));
}

std::filesystem::path log_file(const TestApp& app) {
    return *app_log_dir(app.handle().context().identifier) / "wordlark.log";
}

} // namespace

TEST(GetSettings, AFreshInstallationGivesEveryDefaultInByteOrder) {
    TestApp app;
    auto settings = call(app, "get_settings");
    EXPECT_EQ(settings, kDefaults);
    EXPECT_EQ(settings.dump(2), kDefaults.dump(2));
    EXPECT_FALSE(std::filesystem::exists(app.settings_file()));
}

struct KindCase {
    std::string key;
    std::string stored; // the member's value as the file writes it
    json expected;
};

// Each row: a file holding one member; get_settings gives the expected value, and the file keeps its own.
TEST(GetSettings, AppliesTheRuleOfEachKind) {
    const std::vector<KindCase> cases = {
        {"theme", "5", "light"},
        {"theme", "\"dark\"", "dark"},
        {"theme", "\"\"", ""},
        {"theme", "null", "light"},
        {"openaiModel", "[\"gpt\"]", "gpt-4-turbo"},
        {"hotkey", "\"Control+K\"", "Control+K"},
        {"customThemeColor", "\"#123456\"", "#123456"},
        {"customPrompts", "{}", json::array()},
        {"customPrompts", "[1, \"a\", {\"b\": null}]", json::parse(R"([1, "a", {"b": null}])")},
        {"history", "\"x\"", json::array()},
        {"favoriteActions", "[5]", json::array({5})},
        {"stickyTooltip", "\"yes\"", false},
        {"stickyTooltip", "true", true},
        {"autoEmbedLinks", "false", false},
        {"autoEmbedLinks", "0", true},
        {"tooltipWidth", "300", 300},
        {"tooltipWidth", "0", 0},
        {"tooltipWidth", "18446744073709551615", 18446744073709551615ull},
        {"tooltipWidth", "18446744073709551616", 400},
        {"tooltipWidth", "400.5", 400},
        {"tooltipWidth", "400.0", 400},
        {"tooltipWidth", "4e2", 400},
        {"tooltipWidth", "300E0", 400},
        {"tooltipWidth", "-1", 400},
        {"tooltipWidth", "\"400\"", 400},
        {"tooltipWidth", "true", 400},
        {"tooltipHeight", "600.5", 600},
        {"tooltipHeight", "-3", 600},
        {"tooltipHeight", "\"600\"", 600},
        {"tooltipHeight", "0", 0},
        {"tooltipHeight", "1234", 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + ": " + c.stored);
        TestApp app;
        std::string text = "{\"" + c.key + "\": " + c.stored + "}";
        write_file_text(app.settings_file(), text);
        auto settings = call(app, "get_settings");
        auto expected = kDefaults;
        expected[c.key] = c.expected;
        EXPECT_EQ(settings, expected);
        EXPECT_EQ(settings[c.key].dump(), c.expected.dump());
        EXPECT_EQ(read_file_text(app.settings_file()), text);
    }
}

TEST(GetSettings, AValueSetDuringTheRunIsJudgedAsStored) {
    TestApp app;
    auto store = *app.handle().store().store_load({app.settings_file(), std::chrono::milliseconds(100)});
    store->store_set("tooltipWidth", 321);    // a signed integer in memory
    store->store_set("tooltipHeight", 600.0); // a floating-point number
    auto settings = call(app, "get_settings");
    EXPECT_EQ(settings["tooltipWidth"], 321);
    EXPECT_EQ(settings["tooltipHeight"], 600);
    EXPECT_EQ(settings["tooltipHeight"].dump(), "600");
}

// Without a home folder the application data folder cannot be resolved; each command answers as its
// Part says and nothing is written anywhere.
TEST(SettingsStore, EveryCommandAnswersWhenTheStoreCannotBeOpened) {
    TestApp app;
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "", 1);
    auto export_path = app.home() / "export.json";
    write_file_text(app.home() / "import.json", R"({"theme": "dark"})");
    const std::string error = "the home folder is unknown (HOME is not set)";

    EXPECT_EQ(call(app, "get_settings"), json::object());
    EXPECT_EQ(call(app, "save_settings", {{"settings", {{"theme", "dark"}}}}),
              json({{"error", error}, {"success", false}}));
    app.dialogs->next_path = export_path.string();
    EXPECT_EQ(call(app, "export_settings"), json({{"error", error}, {"success", false}}));
    EXPECT_FALSE(std::filesystem::exists(export_path));
    app.dialogs->next_path = (app.home() / "import.json").string();
    EXPECT_EQ(call(app, "import_settings"), json({{"error", error}, {"success", false}}));
    EXPECT_EQ(call(app, "get_history"), json::array());
    EXPECT_EQ(call(app, "add_history_item",
                   {{"item", {{"inputText", "a"}, {"outputText", "b"}, {"actionLabel", "c"}}}}),
              nullptr);
    EXPECT_EQ(call(app, "toggle_favorite", {{"id", "x"}}), nullptr);
    EXPECT_EQ(call(app, "clear_history"), nullptr);
    EXPECT_EQ(call(app, "toggle_action_favorite", {{"actionId", "fix-grammar"}}), nullptr);
    EXPECT_FALSE(std::filesystem::exists(app.home() / "config"));
}

TEST(SaveSettings, CopiesTheKnownKeysAsSent) {
    TestApp app;
    write_file_text(app.settings_file(), R"({"history": [{"id": "1-abc"}], "favoriteActions": ["rewrite"]})");
    json sent = {
        {"openaiKey", "sk-o"},
        {"anthropicKey", "sk-a"},
        {"defaultProvider", "anthropic"},
        {"openaiModel", "gpt-4o"},
        {"anthropicModel", "claude"},
        {"outputMode", "paste"},
        {"formattingMode", "plain"},
        {"theme", nullptr},
        {"customThemeColor", "#111111"},
        {"customHeaderColor", 7},
        {"customPrompts", json::array({{{"id", "p"}}})},
        {"disabledBuiltIns", json::array({"explain"})},
        {"customSearchEngines", "not a list"},
        {"autoEmbedLinks", false},
        {"stickyTooltip", true},
        {"tooltipWidth", 500},
        {"tooltipHeight", 700.5},
        {"history", json::array()},
        {"favoriteActions", json::array()},
        {"themePreset", "ocean"},
    };
    EXPECT_EQ(call(app, "save_settings", {{"settings", sent}}), json({{"success", true}}));

    auto file = stored_file(app);
    EXPECT_EQ(file, json::parse(R"({
        "anthropicModel": "claude", "autoEmbedLinks": false, "customHeaderColor": 7,
        "customPrompts": [{"id": "p"}], "customSearchEngines": "not a list", "customThemeColor": "#111111",
        "defaultProvider": "anthropic", "disabledBuiltIns": ["explain"], "favoriteActions": ["rewrite"],
        "formattingMode": "plain", "history": [{"id": "1-abc"}], "openaiModel": "gpt-4o", "outputMode": "paste",
        "stickyTooltip": true, "theme": null, "tooltipHeight": 700.5, "tooltipWidth": 500})"));
    ASSERT_TRUE(credentials_settled(app));
    EXPECT_EQ(app.credentials->secrets, (std::map<std::string, std::string>{{"openaiKey", R"("sk-o")"},
                                                                            {"anthropicKey", R"("sk-a")"}}));

    auto settings = call(app, "get_settings");
    EXPECT_EQ(settings["openaiKey"], "sk-o");
    EXPECT_EQ(settings["theme"], "light");
    EXPECT_EQ(settings["customHeaderColor"], "");
    EXPECT_EQ(settings["customSearchEngines"], json::array());
    EXPECT_EQ(settings["tooltipHeight"], 600);
    EXPECT_EQ(settings["favoriteActions"], json::array({"rewrite"}));
}

TEST(SaveSettings, ANonObjectCopiesNothingButSaves) {
    for (const auto& sent : {json::array({1}), json("text"), json(nullptr), json(5)}) {
        SCOPED_TRACE(sent.dump());
        TestApp app;
        EXPECT_EQ(call(app, "save_settings", {{"settings", sent}}), json({{"success", true}}));
        EXPECT_EQ(read_file_text(app.settings_file()), "{}");
    }
}

// Tests run as root, who may write into any folder; no one can make a folder below a regular file. The log
// tells of each streak of failed saves in one line that names the file and the reason.
namespace {

// A small tmpfs mounted over a folder for as long as it lives: a disk that fills up.
class SmallDisk {
  public:
    explicit SmallDisk(std::filesystem::path folder) : m_folder(std::move(folder)) {
        std::filesystem::create_directories(m_folder);
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Writes a file until the disk is full.
    void fill() {
        std::FILE* out = std::fopen((m_folder / "filler").c_str(), "w");
        std::string block(4096, 'x');
        for (int i = 0; out && i < 1000 && std::fwrite(block.data(), 1, block.size(), out) == block.size() &&
                        std::fflush(out) == 0;
             ++i) {
        }
        if (out)
            std::fclose(out);
    }
    void empty() { std::filesystem::remove(m_folder / "filler"); }

  private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};

} // namespace

// A save that cannot be written answers with its cause; the values stay in the open store and reach the
// file with the next save that can be written. The log says so once for a streak of failures.
TEST(SaveSettings, ASaveThatCannotBeWrittenIsAFailureWithItsCause) {
    struct Case {
        std::string name;
        std::function<void(TestApp&)> break_it;
        std::function<void(TestApp&)> mend_it;
        std::string cause;
    };
    std::unique_ptr<SmallDisk> disk;
    const std::vector<Case> cases = {
        {"the folder is a file",
         [](TestApp& app) {
             write_file_text(app.settings_file().parent_path(), "a file in the folder's place");
         },
         [](TestApp& app) { std::filesystem::remove(app.settings_file().parent_path()); }, "Not a directory"},
        {"the file is a dangling link",
         [](TestApp& app) {
             std::filesystem::create_directories(app.settings_file().parent_path());
             std::filesystem::create_symlink(app.home() / "gone" / "settings.json", app.settings_file());
         },
         [](TestApp& app) { std::filesystem::remove(app.settings_file()); }, "cannot be followed"},
        {"the disk is full",
         [&disk](TestApp& app) {
             disk = std::make_unique<SmallDisk>(app.settings_file().parent_path());
             ASSERT_TRUE(disk->mounted()) << std::strerror(errno);
             disk->fill();
         },
         [&disk](TestApp&) { disk->empty(); }, "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        c.break_it(app);
        for (const char* theme : {"dark", "auto"}) {
            auto reply = call(app, "save_settings", {{"settings", {{"theme", theme}}}});
            EXPECT_EQ(reply["success"], false);
            EXPECT_NE(reply.value("error", "").find(c.cause), std::string::npos) << reply.dump();
        }
        EXPECT_EQ(call(app, "get_settings")["theme"], "auto");
        c.mend_it(app);
        EXPECT_EQ(call(app, "save_settings", {{"settings", {{"outputMode", "paste"}}}}),
                  json({{"success", true}}));
        EXPECT_EQ(stored_file(app), json({{"outputMode", "paste"}, {"theme", "auto"}}));
        auto log = read_file_text(log_file(app));
        auto first = log.find("store: cannot save " + app.settings_file().string() + ": ");
        EXPECT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find("store: cannot save", first + 1), std::string::npos) << log;
        disk.reset();
    }
}

// A key the save hands to the credential store is acknowledged as kept only when the credential store took
// it; otherwise the reply names it as kept for this session only.
TEST(SaveSettings, SaysWhichKeysAreKeptForThisSessionOnly) {
    struct Case {
        std::string name;
        bool available;
        json settings;
        json reply;
    };
    const std::vector<Case> cases = {
        {"taken", true, {{"openaiKey", "sk-1"}, {"theme", "dark"}}, {{"success", true}}},
        {"not taken",
         false,
         {{"openaiKey", "sk-1"}, {"anthropicKey", "sk-2"}},
         {{"keptForSession", {"openaiKey", "anthropicKey"}}, {"success", true}}},
        {"no key sent", false, {{"theme", "dark"}}, {{"success", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        app.credentials->is_available = c.available;
        EXPECT_EQ(call(app, "save_settings", {{"settings", c.settings}}), c.reply);
    }
}

struct HotkeyCase {
    std::string name;
    std::optional<std::string> stored;
    json sent;
    std::optional<json> stored_after;
    std::vector<std::string> registered;
};

TEST(SaveSettings, RegistersTheHotkeyOnlyWhenItChanged) {
    const std::vector<HotkeyCase> cases = {
        {"fresh store, default text",
         std::nullopt,
         "CmdOrCtrl+Shift+Space",
         json("CmdOrCtrl+Shift+Space"),
         {"CmdOrCtrl+Shift+Space"}},
        {"same as stored", "\"CmdOrCtrl+K\"", "CmdOrCtrl+K", json("CmdOrCtrl+K"), {}},
        {"changed", "\"CmdOrCtrl+K\"", "Alt+J", json("Alt+J"), {"Alt+J"}},
        {"empty, none stored", std::nullopt, "", std::nullopt, {}},
        {"empty, one stored", "\"CmdOrCtrl+K\"", "", json(""), {""}},
        {"stored not a text", "5", "", std::nullopt, {}},
        {"a number", "\"CmdOrCtrl+K\"", 5, json("CmdOrCtrl+K"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        if (c.stored)
            write_file_text(app.settings_file(), "{\"hotkey\": " + *c.stored + "}");
        EXPECT_EQ(call(app, "save_settings", {{"settings", {{"hotkey", c.sent}, {"theme", "dark"}}}}),
                  json({{"success", true}}));
        auto file = stored_file(app);
        EXPECT_EQ(file["theme"], "dark");
        if (c.stored_after)
            EXPECT_EQ(file["hotkey"], *c.stored_after);
        else if (c.stored)
            EXPECT_EQ(file["hotkey"], json::parse(*c.stored));
        else
            EXPECT_FALSE(file.contains("hotkey"));
        EXPECT_EQ(registrations(app), c.registered);
    }
}

TEST(SaveSettings, ARefusedHotkeyStaysStored) {
    TestApp app;
    ASSERT_TRUE(register_hotkey(app.handle(), "CmdOrCtrl+Shift+Space"));
    app.shortcuts->refused.insert("Shift+NoSuchKey");
    EXPECT_EQ(call(app, "save_settings", {{"settings", {{"hotkey", "Shift+NoSuchKey"}}}}),
              json({{"success", true}}));
    EXPECT_EQ(stored_file(app)["hotkey"], "Shift+NoSuchKey");
    std::lock_guard lock(app.shortcuts->mutex);
    EXPECT_EQ(app.shortcuts->active, "CmdOrCtrl+Shift+Space"); // the hotkey in force stays
}

// The settings window sends back the favourites it loaded; a star set in the floating window since then
// must survive its next save.
TEST(SaveSettings, LeavesFavoriteActionsToTheirToggle) {
    TestApp app;
    auto loaded = call(app, "get_settings");
    call(app, "toggle_action_favorite", {{"actionId", "fix-grammar"}});
    loaded["theme"] = "dark";
    EXPECT_EQ(call(app, "save_settings", {{"settings", loaded}}), json({{"success", true}}));
    auto settings = call(app, "get_settings");
    EXPECT_EQ(settings["favoriteActions"], json::array({"fix-grammar"}));
    EXPECT_EQ(settings["theme"], "dark");
}

TEST(ExportSettings, AFreshStoreWritesTheEightDefaults) {
    TestApp app;
    auto path = app.home() / "out" / "settings.json";
    std::filesystem::create_directories(path.parent_path());
    app.dialogs->next_path = path.string();
    EXPECT_EQ(call(app, "export_settings"), json({{"path", path.string()}, {"success", true}}));
    EXPECT_EQ(read_file_text(path), R"({
  "customPrompts": [],
  "customSearchEngines": [],
  "defaultProvider": "openai",
  "disabledBuiltIns": [],
  "formattingMode": "auto",
  "hotkey": "CmdOrCtrl+Shift+Space",
  "outputMode": "clipboard",
  "theme": "light"
})");
    EXPECT_EQ(app.dialogs->file_dialogs,
              std::vector<std::string>{"save Export Wordlark Settings JSON Files wordlark-settings.json"});
    ASSERT_EQ(app.dialogs->file_filters.size(), 1u);
    EXPECT_EQ(app.dialogs->file_filters[0].patterns, std::vector<std::string>{"*.json"});
    // Export reads the store and writes nothing into it.
    EXPECT_FALSE(std::filesystem::exists(app.settings_file()));
}

TEST(ExportSettings, WritesStoredValuesOfAnyKind) {
    TestApp app;
    write_file_text(
        app.settings_file(),
        R"({"theme": 3, "customPrompts": [{"name": "b", "id": "a"}], "openaiModel": "x", "hotkey": null})");
    auto path = app.home() / "settings.json";
    app.dialogs->next_path = path.string();
    EXPECT_EQ(call(app, "export_settings")["success"], true);
    EXPECT_EQ(read_file_text(path), R"({
  "customPrompts": [
    {
      "id": "a",
      "name": "b"
    }
  ],
  "customSearchEngines": [],
  "defaultProvider": "openai",
  "disabledBuiltIns": [],
  "formattingMode": "auto",
  "hotkey": null,
  "outputMode": "clipboard",
  "theme": 3
})");
}

// Opening the store would move this unreadable file aside; after a cancelled dialog it is still there.
TEST(ExportSettings, ACancelledDialogTouchesNothing) {
    TestApp app;
    write_file_text(app.settings_file(), "[unreadable");
    app.dialogs->next_path.reset();
    EXPECT_EQ(call(app, "export_settings"), json({{"canceled", true}, {"success", false}}));
    EXPECT_EQ(read_file_text(app.settings_file()), "[unreadable");
    EXPECT_EQ(folder_entries(app.settings_file().parent_path()).size(), 1u);
}

TEST(ExportSettings, ReplacesAnExistingFileWholeAndWritesThroughALink) {
    TestApp app;
    auto target = app.home() / "target.json";
    write_file_text(target, std::string(10000, 'x'));
    ::chmod(target.c_str(), 0640);
    auto link = app.home() / "link.json";
    std::filesystem::create_symlink(target, link);
    app.dialogs->next_path = link.string();
    EXPECT_EQ(call(app, "export_settings"), json({{"path", link.string()}, {"success", true}}));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(json::parse(read_file_text(target))["theme"], "light");
    struct stat info {};
    ::stat(target.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(ExportSettings, AFileThatCannotBeWrittenGivesTheSystemText) {
    TestApp app;
    write_file_text(app.home() / "blocker", "x");
    auto path = app.home() / "blocker" / "settings.json";
    app.dialogs->next_path = path.string();
    auto reply = call(app, "export_settings");
    EXPECT_EQ(reply["success"], false);
    EXPECT_EQ(reply["error"], "cannot write " + path.string() + ": Not a directory");
    EXPECT_EQ(reply.size(), 2u);
}

struct ImportCase {
    std::string name;
    std::string content;
    json reply_without_path; // {success: true} for the done form, or the failed form
    json stored;             // the file after the import: the store's members
};

TEST(ImportSettings, CopiesWhatTheFileHolds) {
    const std::string before = R"({"theme": "dark", "hotkey": "Alt+K", "outputMode": "paste"})";
    const std::vector<ImportCase> cases = {
        {"an export file",
         R"({"customPrompts": [{"id": "p"}], "customSearchEngines": [], "defaultProvider": "anthropic",
          "disabledBuiltIns": ["explain"], "formattingMode": "plain", "hotkey": "Ctrl+J", "outputMode": "clipboard",
          "theme": "auto"})",
         {{"success", true}},
         json::parse(
             R"({"customPrompts": [{"id": "p"}], "customSearchEngines": [], "defaultProvider": "anthropic",
          "disabledBuiltIns": ["explain"], "formattingMode": "plain", "hotkey": "Ctrl+J", "outputMode": "clipboard",
          "theme": "auto"})")},
        {"an empty object", "{}", {{"success", true}}, json::parse(before)},
        {"other keys only",
         R"({"openaiKey": "sk-imported", "history": [1], "stickyTooltip": true})",
         {{"success", true}},
         json::parse(before)},
        {"an array", R"([{"theme": "light"}])", {{"success", true}}, json::parse(before)},
        {"a number", "5", {{"success", true}}, json::parse(before)},
        {"wrong kinds",
         R"({"theme": null, "customPrompts": "x", "outputMode": 7, "hotkey": 5})",
         {{"success", true}},
         json::parse(R"({"theme": null, "customPrompts": "x", "outputMode": 7, "hotkey": "Alt+K"})")},
        {"empty",
         "",
         {{"error",
           "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; "
           "expected '[', '{', or a literal"},
          {"success", false}},
         json::parse(before)},
        {"not JSON",
         "theme = dark",
         {{"error", "parse error at line 1, column 2: syntax error while parsing value - invalid literal"},
          {"success", false}},
         json::parse(before)},
        {"truncated",
         R"({"theme": "sk-secret-da)",
         {{"error", "parse error at line 1, column 24: syntax error while parsing value - invalid string: "
                    "missing closing quote"},
          {"success", false}},
         json::parse(before)},
        {"two values",
         R"({} {})",
         {{"error",
           "parse error at line 1, column 4: syntax error while parsing value - unexpected '{'; expected "
           "end of input"},
          {"success", false}},
         json::parse(before)},
        {"a number out of range",
         R"({"theme": 1e400})",
         {{"error", "number overflow parsing '1e400'"}, {"success", false}},
         json::parse(before)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        write_file_text(app.settings_file(), before);
        auto path = app.home() / "import.json";
        write_file_text(path, c.content);
        app.dialogs->next_path = path.string();
        auto reply = call(app, "import_settings");
        auto expected = c.reply_without_path;
        if (expected["success"] == true)
            expected["path"] = path.string();
        EXPECT_EQ(reply, expected);
        EXPECT_EQ(stored_file(app), c.stored);
        EXPECT_EQ(app.dialogs->file_dialogs,
                  std::vector<std::string>{"open Import Wordlark Settings JSON Files"});
        ASSERT_EQ(app.dialogs->file_filters.size(), 1u);
        EXPECT_EQ(app.dialogs->file_filters[0].patterns, std::vector<std::string>{"*.json"});
    }
}

TEST(ImportSettings, FilesThatCannotBeReadGiveTheSystemText) {
    TestApp app;
    write_file_text(app.settings_file(), R"({"theme": "dark"})");
    write_file_text(app.home() / "latin1.json", "{\"theme\": \"caf\xe9\"}");
    std::filesystem::create_directories(app.home() / "folder.json");
    ASSERT_EQ(::mkfifo((app.home() / "fifo.json").c_str(), 0600), 0);
    write_file_text(app.home() / "large.json", "{}");
    std::filesystem::resize_file(app.home() / "large.json", 400u * 1000 * 1000); // sparse: no disk used
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.json", "No such file or directory"},       {"folder.json", "it is not a regular file"},
        {"fifo.json", "it is not a regular file"},           {"large.json", "it is larger than 16 MiB"},
        {"latin1.json", "the file is not valid UTF-8 text"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        auto path = app.home() / name;
        app.dialogs->next_path = path.string();
        EXPECT_EQ(call(app, "import_settings"),
                  json({{"error", "cannot read " + path.string() + ": " + reason}, {"success", false}}));
    }
    EXPECT_EQ(stored_file(app), json({{"theme", "dark"}}));
}

TEST(ImportSettings, ACancelledDialogTouchesNothing) {
    TestApp app;
    write_file_text(app.settings_file(), "[unreadable");
    EXPECT_EQ(call(app, "import_settings"), json({{"canceled", true}, {"success", false}}));
    EXPECT_EQ(read_file_text(app.settings_file()), "[unreadable");
}

// The imported values stay in the open store and reach the file with the next save that can be written.
TEST(ImportSettings, AFailedSaveIsAFailureWithItsCause) {
    TestApp app;
    write_file_text(app.home() / "config", "a file where the folder should be");
    write_file_text(app.home() / "import.json", R"({"theme": "auto"})");
    app.dialogs->next_path = (app.home() / "import.json").string();
    auto reply = call(app, "import_settings");
    EXPECT_EQ(reply["success"], false);
    EXPECT_NE(reply.value("error", "").find("Not a directory"), std::string::npos) << reply.dump();
    EXPECT_EQ(call(app, "get_settings")["theme"], "auto");
    std::filesystem::remove(app.home() / "config");
    call(app, "clear_history");
    EXPECT_EQ(stored_file(app), json({{"history", json::array()}, {"theme", "auto"}}));
}

TEST(ImportSettings, RegistersTheImportedHotkeyEvenWhenUnchanged) {
    TestApp app;
    write_file_text(app.settings_file(), R"({"hotkey": "Alt+K"})");
    app.shortcuts->refused.insert("Shift+NoSuchKey");
    for (const auto& [hotkey, registered] : std::vector<std::pair<json, std::vector<std::string>>>{
             {"Alt+K", {"Alt+K"}},
             {"Shift+NoSuchKey", {"Alt+K", "Shift+NoSuchKey"}},
             {5, {"Alt+K", "Shift+NoSuchKey"}}}) {
        write_file_text(app.home() / "import.json", json({{"hotkey", hotkey}}).dump());
        app.dialogs->next_path = (app.home() / "import.json").string();
        EXPECT_EQ(call(app, "import_settings")["success"], true);
        EXPECT_EQ(registrations(app), registered);
    }
    EXPECT_EQ(stored_file(app)["hotkey"], "Shift+NoSuchKey");
    std::lock_guard lock(app.shortcuts->mutex);
    EXPECT_EQ(app.shortcuts->active, "Alt+K"); // the hotkey in force stays
}

TEST(ImportSettings, AnExportReadsBackWhole) {
    TestApp app;
    write_file_text(app.settings_file(),
                    R"({"theme": "dark", "customPrompts": [{"id": "p", "prompt": "x"}]})");
    auto path = app.home() / "round.json";
    app.dialogs->next_path = path.string();
    EXPECT_EQ(call(app, "export_settings")["success"], true);
    EXPECT_EQ(call(app, "import_settings")["success"], true);
    auto file = stored_file(app);
    EXPECT_EQ(file, json::parse(read_file_text(path)));
    EXPECT_EQ(file["hotkey"], "CmdOrCtrl+Shift+Space");
    EXPECT_EQ(file["theme"], "dark");
}

// The debug log is written by the log code; these lines are checked once it writes them.
TEST(SettingsStore, TheLogTellsOfAKeptAsideFileAndNeverOfAKey) {
    TestApp app;
    write_file_text(app.settings_file(), R"({"openaiKey": "sk-secret-1", "theme": )");
    app.credentials->is_available = false;
    call(app, "get_settings");
    call(app, "save_settings", {{"settings", {{"anthropicKey", "sk-secret-2"}}}});
    call(app, "get_settings");
    ASSERT_TRUE(credentials_settled(app)); // its answer is logged when it comes
    auto log = read_file_text(log_file(app));
    EXPECT_NE(log.find("kept aside as " + app.settings_file().string() + ".unreadable-"), std::string::npos)
        << log;
    EXPECT_NE(log.find("cannot be reached"), std::string::npos) << log;
    EXPECT_EQ(log.find("sk-secret"), std::string::npos) << log;
}

// Whatever the settings file holds, the program starts and every command of the store answers.
TEST(SettingsStore, EveryCommandAnswersOverAnUnreadableFile) {
    const std::vector<std::string> contents = {"[1, 2]", R"({"theme": "dark", )", "",
                                               "{\"theme\": \"\xc3\x28\"}"};
    for (const auto& content : contents) {
        SCOPED_TRACE(content);
        TestApp app;
        write_file_text(app.settings_file(), content);
        EXPECT_EQ(call(app, "get_settings"), kDefaults);
        EXPECT_EQ(call(app, "get_history"), json::array());
        EXPECT_EQ(call(app, "add_history_item",
                       {{"item", {{"inputText", "a"}, {"outputText", "b"}, {"actionLabel", "c"}}}}),
                  nullptr);
        auto id = call(app, "get_history")[0]["id"];
        EXPECT_EQ(call(app, "toggle_favorite", {{"id", id}}), nullptr);
        EXPECT_EQ(call(app, "toggle_action_favorite", {{"actionId", "explain"}}), nullptr);
        EXPECT_EQ(call(app, "save_settings", {{"settings", {{"theme", "auto"}}}}), json({{"success", true}}));
        app.dialogs->next_path = (app.home() / "export.json").string();
        EXPECT_EQ(call(app, "export_settings")["success"], true);
        EXPECT_EQ(call(app, "import_settings")["success"], true);
        EXPECT_EQ(call(app, "clear_history"), nullptr);

        auto file = stored_file(app);
        EXPECT_EQ(file["theme"], "auto");
        EXPECT_EQ(file["favoriteActions"], json::array({"explain"}));
        auto entries = folder_entries(app.settings_file().parent_path());
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(read_file_text(app.settings_file().parent_path() / entries[1]), content);
    }
}

TEST(SettingsStore, ALargeFileIsReadAndKept) {
    TestApp app;
    auto history = json::array();
    for (int i = 0; i < 100; ++i)
        history.push_back({{"id", std::to_string(i)}, {"outputText", std::string(500 * 1024, 'x')}});
    write_file_text(app.settings_file(), json({{"history", history}, {"theme", "dark"}}).dump());
    EXPECT_GT(std::filesystem::file_size(app.settings_file()), 50u * 1000 * 1000);
    EXPECT_EQ(call(app, "get_settings")["theme"], "dark");
    EXPECT_EQ(call(app, "add_history_item",
                   {{"item", {{"inputText", "a"}, {"outputText", "b"}, {"actionLabel", "c"}}}}),
              nullptr);
    auto stored = call(app, "get_history");
    ASSERT_EQ(stored.size(), 100u);
    EXPECT_EQ(stored[0]["actionLabel"], "c");
    EXPECT_EQ(stored[99]["id"], "98");
    EXPECT_EQ(folder_entries(app.settings_file().parent_path()).size(), 1u);
}

// The deepest value the pages can send is one the next start still reads: the settings survive a restart.
TEST(SaveSettings, TheDeepestAcceptedValueSurvivesARestart) {
    auto message = [](std::size_t depth) { // the whole message nested `depth` levels deep
        std::size_t lists = depth - 3;     // message, args, settings
        return R"({"cmd":"save_settings","args":{"settings":{"theme":"dark","customPrompts":)" +
               std::string(lists, '[') + std::string(lists, ']') + "}}}";
    };
    TestApp before;
    auto refused = invoke(before.handle(), message(kMaxJsonNesting + 1));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "invalid args `settings` for command `save_settings`: the message is "
                                       "nested more than 512 levels deep");
    EXPECT_EQ(call(before, "get_settings")["theme"], "light");
    auto saved = invoke(before.handle(), message(kMaxJsonNesting));
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(*saved, json({{"success", true}}));

    TestApp after;
    std::filesystem::create_directories(after.settings_file().parent_path());
    std::filesystem::copy_file(before.settings_file(), after.settings_file());
    auto settings = call(after, "get_settings");
    EXPECT_EQ(settings["theme"], "dark");
    EXPECT_EQ(settings["customPrompts"].dump().size(), 2 * (kMaxJsonNesting - 3));
    EXPECT_EQ(folder_entries(after.settings_file().parent_path()).size(), 1u) << "nothing was kept aside";
}
