#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "shell/credentials.h"

namespace wordlark {

// Where the store's own log lines go; called from whichever thread made the note, never with the store
// locked.
using StoreNoteSink = std::function<void(const std::string&)>;

// One JSON object kept in memory and written to one file. Each operation is atomic with respect to the
// others. Every store_set (re)starts a debounced save after `autosave_delay`.
//
// The values of `secret_keys` behave like any other key for get and set, but they are kept in the
// credential store instead of the file. The credential store may have to ask the user to unlock it and
// may never get an answer, so it is only ever asked by a worker of the store's own: a value set is usable
// at once and reaches the credential store in the background; a file that still holds a key keeps its
// copy until the credential store has the value in memory. A credential store that fails or is declined
// is not asked again in the run; the keys then live in memory.
class Store {
  public:
    Store(std::filesystem::path file, std::chrono::milliseconds autosave_delay,
          std::vector<std::string> secret_keys = {}, std::shared_ptr<Credentials> credentials = nullptr,
          StoreNoteSink notes = nullptr);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // What memory holds now; never waits for the credential store.
    std::optional<nlohmann::json> store_get(const std::string& key);
    // As store_get, but a secret key that only the credential store can know waits for its first answer,
    // at most `longest`.
    std::optional<nlohmann::json> store_get_waiting(const std::string& key,
                                                    std::chrono::milliseconds longest);
    void store_set(const std::string& key, nlohmann::json value);
    // Reads, changes and writes back one key as one operation, so that two changes of the same key at
    // the same time never drop each other. `change` gets the value (none when absent) and gives the new one;
    // it runs with the store locked and must not call the store.
    void store_update(const std::string& key,
                      const std::function<nlohmann::json(std::optional<nlohmann::json>)>& change);
    // Writes the file; never waits for the credential store.
    Result<void> store_save();
    // Waits until the credential store has answered and holds every value set, or has failed, at most
    // until `deadline`; true when it is so.
    bool wait_for_credentials(std::chrono::steady_clock::time_point deadline);

    const std::filesystem::path& file() const { return m_file; }

    // Lines for the debug log about what the store did on its own (an unreadable file kept aside, a
    // credential store out of reach, a save that failed), when no sink was given; each is given once.
    // They never hold a value of the store.
    std::vector<std::string> take_notes();

  private:
    enum class Keyring { Loading, Ready, Failed };
    struct SecretState {
        std::uint64_t version = 0; // of the value in memory
        std::uint64_t kept = 0;    // the version the credential store holds
        // The value as the file held it, written back to the file until the credential store has the value
        // in memory.
        std::optional<nlohmann::json> from_file;
        bool moving = false; // the file's value is on its way to the credential store
    };
    struct PendingSecret {
        std::string key;
        nlohmann::json value;
        std::uint64_t version;
    };
    using KeyringAnswers = std::map<std::string, Result<std::optional<std::string>>>;

    void load_file();
    Result<std::filesystem::path> move_unreadable_aside_locked();
    void keyring_loop();
    void take_keyring_answers_locked(KeyringAnswers answers);
    std::optional<PendingSecret> next_pending_secret_locked();
    bool credentials_settled_locked() const;
    void credentials_failed_locked(const std::string& reason);
    void changed_locked(const std::string& key);
    void note_locked(std::string note);
    void pass_notes_on();
    std::string file_text_locked();
    Result<void> save();
    Result<void> write_file(const std::string& text);
    void autosave_loop();

    std::filesystem::path m_file;
    std::chrono::milliseconds m_delay;
    std::set<std::string> m_secret_keys;
    std::shared_ptr<Credentials> m_credentials;
    StoreNoteSink m_sink;

    std::mutex m_write_mutex; // one file write at a time, each writing a snapshot newer than the one before
    mutable std::mutex m_mutex;
    nlohmann::json m_values = nlohmann::json::object();
    std::map<std::string, SecretState> m_secrets;
    Keyring m_keyring = Keyring::Loading;
    bool m_aside_pending = false;
    bool m_save_failing = false;
    std::vector<std::string> m_notes;

    std::condition_variable m_wake;
    std::condition_variable m_keyring_wake;    // a secret value changed, or the store is closing
    std::condition_variable m_keyring_settled; // the credential store answered or took a value
    std::optional<std::chrono::steady_clock::time_point> m_save_due;
    bool m_stopping = false;
    std::thread m_autosave;
    std::thread m_keyring_worker;
};

// What a caller prepares before loading: the file, its automatic save delay and the keys that belong in
// the credential store.
struct StoreOpening {
    Result<std::filesystem::path> file;
    std::chrono::milliseconds autosave_delay;
    std::vector<std::string> secret_keys = {};
    // Where the store's log lines go; without one they wait for take_notes.
    StoreNoteSink notes = nullptr;
};

// The key-value store facility: one shared Store per file for the whole run.
class StoreFacility {
  public:
    // Without credentials the secret keys live in memory only.
    explicit StoreFacility(std::shared_ptr<Credentials> credentials = nullptr);

    Result<std::shared_ptr<Store>> store_load(const StoreOpening& opening);
    // Writes every open store once more, gives the credential store a moment for the keys set last, then
    // gives up on it; returns within about a second whatever the credential store does. Failures are
    // only logged (the program is ending).
    void save_all();

  private:
    std::shared_ptr<Credentials> m_credentials;
    std::mutex m_mutex;
    std::map<std::filesystem::path, std::shared_ptr<Store>> m_stores;
};

} // namespace wordlark
