#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <regex>
#include <thread>

#include "shell/files.h"
#include "shell/store_facility.h"
#include "support/fakes.h"
#include "support/file_text.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;
using nlohmann::json;

namespace {

const std::vector<std::string> kSecretKeys = {"openaiKey", "anthropicKey"};

std::shared_ptr<Store> open_store(const std::filesystem::path& file,
                                  std::shared_ptr<Credentials> credentials = nullptr) {
    return std::make_shared<Store>(file, std::chrono::milliseconds(100), kSecretKeys, std::move(credentials));
}

mode_t mode_of(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// The settings file in `dir`, holding `text` unless that is empty.
std::filesystem::path settings_file_holding(const TempDir& dir, const std::string& text) {
    auto file = dir.path() / "wordlark-settings.json";
    if (!text.empty())
        write_file_text(file, text);
    return file;
}

auto soon() { return std::chrono::steady_clock::now() + std::chrono::seconds(5); }

// Waits, at most five seconds, for a condition that a background save makes true.
template <class F> bool eventually(F condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

} // namespace

TEST(Store, WritesTwoSpaceIndentNestedKeysInByteOrderAndNoFinalLineFeed) {
    TempDir dir;
    auto file = dir.path() / "settings.json";
    auto store = open_store(file);
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(read_file_text(file), "{}");

    store->store_set("list", json::array());
    store->store_set("object", json::object());
    store->store_set("nested", json::parse(R"({"b": [1, {"z": true, "a": null}], "B": "x", "a": 1.5})"));
    store->store_set("text", "é \"quoted\"");
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(read_file_text(file), R"({
  "list": [],
  "nested": {
    "B": "x",
    "a": 1.5,
    "b": [
      1,
      {
        "a": null,
        "z": true
      }
    ]
  },
  "object": {},
  "text": "é \"quoted\""
})");
}

TEST(Store, SavesPrivatelyAndAtomically) {
    TempDir dir;
    auto folder = dir.path() / "missing" / "parents" / "app";
    auto file = folder / "settings.json";
    auto store = open_store(file);
    store->store_set("theme", "dark");
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(dir.path() / "missing"), 0700u);

    // A file that was readable by others is replaced by one that is not; no temporary file stays behind.
    ::chmod(file.c_str(), 0644);
    for (int i = 0; i < 5; ++i) {
        store->store_set("count", i);
        ASSERT_TRUE(store->store_save().ok());
    }
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(json::parse(read_file_text(file))["count"], 4);
}

TEST(Store, IsReadOncePerRun) {
    TestApp app;
    write_file_text(app.settings_file(), R"({"theme": "dark"})");
    auto& facility = app.handle().store();
    StoreOpening opening{app.settings_file(), std::chrono::milliseconds(100)};
    auto first = facility.store_load(opening);
    ASSERT_TRUE(first.ok());
    write_file_text(app.settings_file(), R"({"theme": "light", "other": 1})");
    auto second = facility.store_load(opening);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(first->get(), second->get());
    EXPECT_EQ((*second)->store_get("theme"), json("dark"));
    EXPECT_FALSE((*second)->store_get("other"));

    ASSERT_TRUE((*second)->store_save().ok());
    EXPECT_EQ(json::parse(read_file_text(app.settings_file())), json({{"theme", "dark"}}));
}

TEST(Store, GetGivesACopyAndUpdateIsOneStep) {
    TempDir dir;
    auto store = open_store(dir.path() / "s.json");
    EXPECT_FALSE(store->store_get("list"));
    store->store_set("list", json::array({1}));
    auto copy = store->store_get("list");
    copy->push_back(2);
    EXPECT_EQ(store->store_get("list"), json::array({1}));

    // Many threads appending at once: none of the appends is lost.
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&store] {
            for (int i = 0; i < 50; ++i)
                store->store_update("list", [](std::optional<json> value) {
                    json list = value ? std::move(*value) : json::array();
                    list.push_back(0);
                    return list;
                });
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(store->store_get("list")->size(), 401u);
}

TEST(Store, SavesAutomaticallyAfterAChange) {
    TempDir dir;
    auto file = dir.path() / "s.json";
    auto store = open_store(file);
    for (int i = 0; i < 20; ++i)
        store->store_set("burst", i);
    EXPECT_TRUE(eventually([&] { return read_file_text(file) == "{\n  \"burst\": 19\n}"; }));
}

struct UnreadableCase {
    std::string name;
    std::string content;
};

// The store starts empty, the old file is kept aside byte for byte under a name of its own, the log hears
// of it in one line, and the next save writes a new file.
TEST(Store, UnreadableFilesAreKeptAside) {
    const std::vector<UnreadableCase> cases = {
        {"array", "[1, 2]"},
        {"truncated", R"({"theme": "dark", "openaiKey": "sk-secret-truncat)"},
        {"empty", ""},
        {"text", "theme = dark"},
        {"not UTF-8", "{\"theme\": \"\xff\xfe\"}"},
        {"number", "5"},
        {"nested too deeply", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto file = dir.path() / "wordlark-settings.json";
        write_file_text(file, c.content);
        auto store = open_store(file, std::make_shared<FakeCredentials>());
        EXPECT_FALSE(store->store_get("theme"));

        auto entries = folder_entries(dir.path());
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(std::regex_match(entries[0], std::regex(R"(wordlark-settings\.json\.unreadable-\d+)")))
            << entries[0];
        EXPECT_EQ(read_file_text(dir.path() / entries[0]), c.content);
        auto notes = store->take_notes();
        ASSERT_EQ(notes.size(), 1u) << joined(notes);
        EXPECT_NE(notes[0].find("kept aside as " + (dir.path() / entries[0]).string()), std::string::npos)
            << notes[0];
        EXPECT_EQ(notes[0].find("sk-secret"), std::string::npos) << notes[0];

        store->store_set("theme", "light");
        ASSERT_TRUE(store->store_save().ok());
        EXPECT_EQ(read_file_text(file), "{\n  \"theme\": \"light\"\n}");
        EXPECT_EQ(read_file_text(dir.path() / entries[0]), c.content);
    }
}

TEST(Store, AFolderInPlaceOfTheFileIsKeptAsideToo) {
    TempDir dir;
    auto file = dir.path() / "wordlark-settings.json";
    write_file_text(file / "inside", "x");
    auto store = open_store(file);
    store->store_set("theme", "dark");
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(json::parse(read_file_text(file)), json({{"theme", "dark"}}));
    auto entries = folder_entries(dir.path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(read_file_text(dir.path() / entries[1] / "inside"), "x");
}

// Tests run as root, which may write anywhere; a folder below a regular file cannot be made by anyone.
TEST(Store, AFailedSaveKeepsTheValuesForTheNextOne) {
    TempDir dir;
    auto blocker = dir.path() / "config";
    write_file_text(blocker, "a file where the folder should be");
    auto file = blocker / "app" / "wordlark-settings.json";
    auto store = open_store(file);
    store->store_set("theme", "dark");
    auto failed = store->store_save();
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().message.find("Not a directory"), std::string::npos) << failed.error().message;
    EXPECT_EQ(store->store_get("theme"), json("dark"));

    std::filesystem::remove(blocker);
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(json::parse(read_file_text(file)), json({{"theme", "dark"}}));
}

TEST(Store, AFailedWriteLeavesNoTemporaryFile) {
    TempDir dir;
    write_file_text(dir.path() / "target" / "inside", "x");
    // Renaming over a folder that holds something fails at the very last step, after the content was written.
    auto result = write_file_atomically(dir.path() / "target", "new content", 0600);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"target"});
    EXPECT_EQ(read_file_text(dir.path() / "target" / "inside"), "x");
}

struct SecretCase {
    std::string name;
    std::string file;                           // the settings file before loading; empty: none
    std::map<std::string, std::string> keyring; // the credential store before loading
    bool reachable;                             // whether the credential store answers
    json openai_key;                            // what store_get gives after loading (null: absent)
    std::map<std::string, std::string> keyring_after_load;
    std::optional<json> file_key_after_save; // openaiKey in the file after the next save
    std::string note;                        // a part of the one log line, or empty for none
};

TEST(Store, ApiKeysLiveInTheCredentialStore) {
    const std::vector<SecretCase> cases = {
        {"fresh", "", {}, true, nullptr, {}, std::nullopt, ""},
        {"kept before",
         "",
         {{"openaiKey", R"("sk-kept")"}},
         true,
         "sk-kept",
         {{"openaiKey", R"("sk-kept")"}},
         std::nullopt,
         ""},
        {"an entry this program did not write",
         "",
         {{"openaiKey", "sk-bare"}},
         true,
         nullptr,
         {{"openaiKey", "sk-bare"}},
         std::nullopt,
         "is not one this program wrote; it counts as no key"},
        {"moved from the file",
         R"({"openaiKey": "sk-file"})",
         {},
         true,
         "sk-file",
         {{"openaiKey", R"("sk-file")"}},
         std::nullopt,
         "openaiKey moved from the settings file"},
        {"already moved",
         R"({"openaiKey": "sk-file"})",
         {{"openaiKey", R"("sk-file")"}},
         true,
         "sk-file",
         {{"openaiKey", R"("sk-file")"}},
         std::nullopt,
         ""},
        {"the file's value counts",
         R"({"openaiKey": "sk-file"})",
         {{"openaiKey", R"("sk-old")"}},
         true,
         "sk-file",
         {{"openaiKey", R"("sk-file")"}},
         std::nullopt,
         "openaiKey moved from the settings file"},
        {"not a text",
         R"({"openaiKey": 5})",
         {},
         true,
         5,
         {{"openaiKey", "5"}},
         std::nullopt,
         "openaiKey moved"},
        {"unreachable, in the file",
         R"({"openaiKey": "sk-file"})",
         {},
         false,
         "sk-file",
         {},
         json("sk-file"),
         "cannot be reached"},
        {"unreachable, not in the file",
         R"({"theme": "x"})",
         {},
         false,
         nullptr,
         {},
         std::nullopt,
         "cannot be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto file = settings_file_holding(dir, c.file);
        auto credentials = std::make_shared<FakeCredentials>();
        credentials->secrets = c.keyring;
        credentials->is_available = c.reachable;

        auto store = open_store(file, credentials);
        ASSERT_TRUE(store->wait_for_credentials(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
        EXPECT_EQ(store->store_get("openaiKey").value_or(nullptr), c.openai_key);
        EXPECT_EQ(credentials->secrets, c.keyring_after_load);
        ASSERT_TRUE(store->store_save().ok());
        auto saved = json::parse(read_file_text(file));
        std::optional<json> in_file;
        if (saved.contains("openaiKey"))
            in_file = saved["openaiKey"];
        EXPECT_EQ(in_file, c.file_key_after_save);
        EXPECT_FALSE(saved.contains("anthropicKey"));

        auto notes = store->take_notes();
        if (c.note.empty()) {
            EXPECT_TRUE(notes.empty()) << joined(notes);
        } else {
            ASSERT_EQ(notes.size(), 1u) << joined(notes);
            EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
        }
        EXPECT_EQ(joined(notes).find("sk-"), std::string::npos);
    }
}

TEST(Store, ApiKeysSetDuringTheRunNeverReachTheFile) {
    TempDir dir;
    auto file = dir.path() / "wordlark-settings.json";
    auto credentials = std::make_shared<FakeCredentials>();
    auto store = open_store(file, credentials);
    store->store_set("openaiKey", "sk-one");
    store->store_set("anthropicKey", "sk-ant");
    store->store_set("theme", "dark");
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(read_file_text(file), "{\n  \"theme\": \"dark\"\n}");
    ASSERT_TRUE(store->wait_for_credentials(soon()));
    EXPECT_EQ(credentials->secrets, (std::map<std::string, std::string>{{"openaiKey", R"("sk-one")"},
                                                                        {"anthropicKey", R"("sk-ant")"}}));
    EXPECT_EQ(store->store_get("openaiKey"), json("sk-one"));

    // The automatic save hands them over as well.
    store->store_set("openaiKey", "sk-two");
    EXPECT_TRUE(eventually([&] {
        std::lock_guard lock(credentials->mutex);
        return credentials->secrets["openaiKey"] == R"("sk-two")";
    }));
    EXPECT_EQ(read_file_text(file), "{\n  \"theme\": \"dark\"\n}");
}

namespace {
// A credential store whose every call waits until the test opens it (as for a prompt that nobody answers),
// then answers as the fake does; giving up makes the waiting calls fail.
class HeldCredentials : public FakeCredentials {
  public:
    Result<std::optional<std::string>> read_secret(const std::string& name) override {
        if (auto held = hold(); !held)
            return held.error();
        return FakeCredentials::read_secret(name);
    }
    Result<void> store_secret(const std::string& name, const std::string& value) override {
        if (auto held = hold(); !held)
            return held.error();
        return FakeCredentials::store_secret(name, value);
    }
    void give_up() override {
        std::lock_guard lock(gate_mutex);
        given_up = true;
        gate.notify_all();
    }
    bool declined() const override {
        std::lock_guard lock(gate_mutex);
        return given_up;
    }
    void open() {
        std::lock_guard lock(gate_mutex);
        opened = true;
        gate.notify_all();
    }
    std::atomic<int> calls{0};

  private:
    Result<void> hold() {
        ++calls;
        std::unique_lock lock(gate_mutex);
        gate.wait(lock, [this] { return opened || given_up; });
        if (given_up)
            return make_error("given up");
        return {};
    }
    mutable std::mutex gate_mutex;
    std::condition_variable gate;
    bool opened = false;
    bool given_up = false;
};

} // namespace

// While the credential store does not answer, everything but the first read of a stored key goes on at once;
// a key set meanwhile is usable at once and never lands in the file, whose own copy stays until the
// credential store holds the new value.
TEST(Store, ACredentialStoreThatDoesNotAnswerHoldsNothingUp) {
    TempDir dir;
    auto file = dir.path() / "wordlark-settings.json";
    write_file_text(file, R"({"anthropicKey": "sk-ant-file"})");
    auto credentials = std::make_shared<HeldCredentials>();
    credentials->secrets["openaiKey"] = R"("sk-kept")";
    auto store = open_store(file, credentials);

    store->store_set("theme", "dark");
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(json::parse(read_file_text(file)), json({{"anthropicKey", "sk-ant-file"}, {"theme", "dark"}}));
    EXPECT_EQ(store->store_get("openaiKey"), std::nullopt);
    EXPECT_EQ(store->store_get_waiting("openaiKey", std::chrono::milliseconds(50)), std::nullopt);
    EXPECT_EQ(store->store_get_waiting("anthropicKey", std::chrono::hours(1)), json("sk-ant-file"));

    store->store_set("anthropicKey", "sk-ant-new");
    store->store_update("history", [](std::optional<json>) { return json::array({1}); });
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(store->store_get_waiting("anthropicKey", std::chrono::hours(1)), json("sk-ant-new"));
    EXPECT_EQ(json::parse(read_file_text(file)),
              json({{"anthropicKey", "sk-ant-file"}, {"history", {1}}, {"theme", "dark"}}));
    EXPECT_FALSE(store->wait_for_credentials(std::chrono::steady_clock::now()));

    credentials->open();
    ASSERT_TRUE(store->wait_for_credentials(soon()));
    EXPECT_EQ(store->store_get("openaiKey"), json("sk-kept"));
    EXPECT_EQ(credentials->secrets["anthropicKey"], R"("sk-ant-new")");
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(json::parse(read_file_text(file)), json({{"history", {1}}, {"theme", "dark"}}));
    EXPECT_EQ(joined(store->take_notes()).find("sk-"), std::string::npos);
}

// A credential store that was declined (or given up) is asked once in the run, and said so once; the keys
// live in memory, and the file keeps the copy it had.
TEST(Store, AFailedCredentialStoreIsAskedOncePerRun) {
    TempDir dir;
    auto file = dir.path() / "wordlark-settings.json";
    write_file_text(file, R"({"openaiKey": "sk-file"})");
    auto credentials = std::make_shared<HeldCredentials>();
    auto store = open_store(file, credentials);
    credentials->give_up();
    ASSERT_TRUE(store->wait_for_credentials(soon()));

    for (const char* value : {"sk-one", "sk-two", "sk-three"}) {
        store->store_set("openaiKey", value);
        store->store_set("anthropicKey", value);
        ASSERT_TRUE(store->store_save().ok());
        ASSERT_TRUE(store->wait_for_credentials(soon()));
        EXPECT_EQ(store->store_get_waiting("openaiKey", std::chrono::hours(1)), json(value));
    }
    EXPECT_EQ(credentials->calls.load(), 1);
    EXPECT_EQ(json::parse(read_file_text(file)), json({{"openaiKey", "sk-file"}}));
    auto notes = store->take_notes();
    ASSERT_EQ(notes.size(), 1u) << joined(notes);
    EXPECT_NE(notes[0].find("anthropicKey, openaiKey are kept in memory for this run"), std::string::npos)
        << notes[0];
    EXPECT_EQ(notes[0].find("sk-"), std::string::npos);
}

// The save at exit writes the file and returns whatever the credential store does, and the store's notes
// reach the log without a later call.
TEST(Store, TheSaveAtExitWaitsForNoCredentialStore) {
    TempDir dir;
    auto file = dir.path() / "wordlark-settings.json";
    auto credentials = std::make_shared<HeldCredentials>();
    StoreFacility facility(credentials);
    std::vector<std::string> logged;
    std::mutex logged_mutex;
    auto store =
        facility.store_load({file, std::chrono::milliseconds(100), kSecretKeys, [&](const std::string& note) {
                                 std::lock_guard lock(logged_mutex);
                                 logged.push_back(note);
                             }});
    ASSERT_TRUE(store.ok());
    (*store)->store_set("openaiKey", "sk-late");
    (*store)->store_set("theme", "dark");
    EXPECT_TRUE(facility.save_all());
    EXPECT_EQ(read_file_text(file), "{\n  \"theme\": \"dark\"\n}");
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(logged_mutex);
        return !logged.empty();
    }));
    std::lock_guard lock(logged_mutex);
    ASSERT_EQ(logged.size(), 1u) << joined(logged);
    EXPECT_NE(logged[0].find("is not asked again in this run (given up)"), std::string::npos) << logged[0];
}

namespace {
// A service that does not end the prompt it shows when the call is cancelled.
class DeafCredentials : public HeldCredentials {
  public:
    void give_up() override {}
};
} // namespace

// Nor does it wait for a call that giving up does not end; it says so, since the store cannot close then.
TEST(Store, TheSaveAtExitSaysWhenACredentialCallGoesOn) {
    TempDir dir;
    auto file = dir.path() / "wordlark-settings.json";
    auto credentials = std::make_shared<DeafCredentials>();
    StoreFacility facility(credentials);
    auto store = facility.store_load({file, std::chrono::milliseconds(100), kSecretKeys});
    ASSERT_TRUE(store.ok());
    (*store)->store_set("theme", "dark");
    EXPECT_FALSE(facility.save_all());
    EXPECT_EQ(read_file_text(file), "{\n  \"theme\": \"dark\"\n}");
    credentials->open();
    EXPECT_TRUE((*store)->wait_credentials_released(soon()));
}

// A settings file that is a symbolic link stays one and the file it leads to gets the settings; a link that
// leads nowhere fails the save, once in the log for the whole streak, and nothing on disk changes.
TEST(Store, SavesThroughSymbolicLinks) {
    TempDir dir;
    auto elsewhere = dir.path() / "dotfiles" / "wordlark.json";
    write_file_text(elsewhere, R"({"theme": "light"})");
    auto file = dir.path() / "config" / "wordlark-settings.json";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(elsewhere, file);
    auto store = open_store(file);
    EXPECT_EQ(store->store_get("theme"), json("light"));
    store->store_set("theme", "dark");
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(std::filesystem::read_symlink(file), elsewhere);
    EXPECT_EQ(json::parse(read_file_text(elsewhere)), json({{"theme", "dark"}}));
    EXPECT_EQ(folder_entries(elsewhere.parent_path()), std::vector<std::string>{"wordlark.json"});
    (void)store->take_notes();

    const std::vector<std::pair<std::string, std::filesystem::path>> dangling = {
        {"a missing file", dir.path() / "gone.json"},
        {"below a regular file", elsewhere / "inside.json"},
    };
    for (const auto& [name, target] : dangling) {
        SCOPED_TRACE(name);
        std::filesystem::remove(file);
        std::filesystem::create_symlink(target, file);
        for (int i = 0; i < 3; ++i) {
            store->store_set("count", i);
            auto saved = store->store_save();
            ASSERT_FALSE(saved.ok());
            EXPECT_NE(saved.error().message.find(file.string() + " is a symbolic link to " + target.string()),
                      std::string::npos)
                << saved.error().message;
        }
        EXPECT_EQ(std::filesystem::read_symlink(file), target);
        EXPECT_EQ(folder_entries(file.parent_path()), std::vector<std::string>{"wordlark-settings.json"});
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_EQ(json::parse(read_file_text(elsewhere)), json({{"theme", "dark"}}));
        auto notes = store->take_notes();
        ASSERT_EQ(notes.size(), 1u) << joined(notes);
        EXPECT_EQ(notes[0].find("store: cannot save " + file.string() + ": " + file.string() +
                                " is a symbolic link to " + target.string()),
                  0u)
            << notes[0];

        std::filesystem::remove(file);
        ASSERT_TRUE(store->store_save().ok());
        EXPECT_TRUE(store->take_notes().empty());
    }
}

TEST(Store, WithoutACredentialStoreTheKeysStayInMemory) {
    TempDir dir;
    auto file = dir.path() / "wordlark-settings.json";
    auto store = open_store(file);
    store->store_set("openaiKey", "sk-memory");
    ASSERT_TRUE(store->store_save().ok());
    EXPECT_EQ(read_file_text(file), "{}");
    EXPECT_EQ(store->store_get("openaiKey"), json("sk-memory"));
}

TEST(StoreFiles, Utf8Validation) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"plain", true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},
        {std::string("nul\0inside", 10), true},
        {"\xc3", false},             // cut short
        {"\xc0\xaf", false},         // overlong
        {"\xe0\x80\xaf", false},     // overlong
        {"\xed\xa0\x80", false},     // a surrogate
        {"\xf4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xff", false},
        {"\x80", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(is_valid_utf8(text), valid)
            << json(text).dump(-1, ' ', true, json::error_handler_t::replace);
}

// Which keys a save must call "kept for this session only": those that neither the credential store nor
// the file holds once the credential store answered, or once the wait ran out.
TEST(Store, KeysTheCredentialStoreDidNotTakeAreKeptForTheSession) {
    struct Case {
        std::string name;
        std::function<std::shared_ptr<Credentials>()> credentials;
        std::string file;
        std::vector<std::string> expected;
    };
    auto fake = [](bool available, bool declines) {
        return [=]() -> std::shared_ptr<Credentials> {
            auto credentials = std::make_shared<FakeCredentials>();
            credentials->is_available = available;
            credentials->declines = declines;
            return credentials;
        };
    };
    const std::vector<Case> cases = {
        {"taken", fake(true, false), "", {}},
        {"out of reach", fake(false, false), "", {"openaiKey"}},
        {"declined", fake(false, true), "", {"openaiKey"}},
        {"no answer", [] { return std::make_shared<HeldCredentials>(); }, "", {"openaiKey"}},
        {"none set up", [] { return nullptr; }, "", {"openaiKey"}},
        {"the file's own value, out of reach",
         fake(false, false),
         R"({"anthropicKey": "sk-file"})",
         {"openaiKey"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto file = settings_file_holding(dir, c.file);
        auto credentials = c.credentials();
        auto store = open_store(file, credentials);
        store->store_set("openaiKey", "sk-new");
        EXPECT_EQ(store->kept_for_session(kSecretKeys,
                                          std::chrono::steady_clock::now() + std::chrono::milliseconds(300)),
                  c.expected);
        if (credentials)
            credentials->give_up();
    }
}

// A key set while the credential store is out of reach (a service stopped or gone) reaches it once it
// answers again, without another save; the log says both, once each.
TEST(Store, AKeyTheCredentialStoreMissedIsHandedOverWhenItAnswers) {
    TempDir dir;
    auto file = dir.path() / "wordlark-settings.json";
    auto credentials = std::make_shared<FakeCredentials>();
    credentials->is_available = false;
    auto store = open_store(file, credentials);
    store->store_set("openaiKey", "sk-late");
    ASSERT_EQ(store->kept_for_session({"openaiKey"}, soon()), std::vector<std::string>{"openaiKey"});
    {
        std::lock_guard lock(credentials->mutex);
        credentials->is_available = true;
    }
    EXPECT_TRUE(eventually([&] {
        std::lock_guard lock(credentials->mutex);
        return credentials->secrets["openaiKey"] == R"("sk-late")";
    }));
    EXPECT_TRUE(store->kept_for_session({"openaiKey"}, soon()).empty());
    auto notes = joined(store->take_notes());
    EXPECT_NE(notes.find("cannot be reached (the credential store is not available); anthropicKey, openaiKey "
                         "are kept in memory until it answers"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("store: the credential store answers again"), std::string::npos) << notes;
}

// A settings file that is no regular file, or one too large to be settings, is not read: the store starts
// empty at once, and the file is kept aside.
TEST(Store, OnlyARegularFileOfSettingsSizeIsRead) {
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a sparse 400 MB file",
         [](const auto& path) {
             write_file_text(path, "{}");
             std::filesystem::resize_file(path, 400u * 1000 * 1000);
         },
         "it is larger than 256 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto file = dir.path() / "wordlark-settings.json";
        c.make(file);
        auto store = open_store(file);
        EXPECT_EQ(store->store_get("theme"), std::nullopt);
        auto notes = joined(store->take_notes());
        EXPECT_NE(notes.find("cannot read " + file.string() + ": " + c.reason), std::string::npos) << notes;
        EXPECT_NE(notes.find("kept aside as"), std::string::npos) << notes;
        store->store_set("theme", "dark");
        ASSERT_TRUE(store->store_save().ok());
        EXPECT_EQ(read_file_text(file), "{\n  \"theme\": \"dark\"\n}");
    }
}
