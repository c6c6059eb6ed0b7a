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

#include "shell/credentials.h"
#include "shell/result.h"

namespace wordlark {

// One JSON object kept in memory and written to one file. Each operation is atomic with respect to the
// others. Every store_set (re)starts a debounced save after `autosave_delay`.
//
// The values of `secret_keys` behave like any other key for get and set, but they are kept in the
// credential store instead of the file. A file that still holds one of them hands it over to the
// credential store when the keys are first used; should that fail, the file keeps the value it had, so
// nothing is lost.
class Store {
  public:
    Store(std::filesystem::path file, std::chrono::milliseconds autosave_delay,
          std::vector<std::string> secret_keys = {}, std::shared_ptr<Credentials> credentials = nullptr);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::optional<nlohmann::json> store_get(const std::string& key);
    void store_set(const std::string& key, nlohmann::json value);
    // Reads, changes and writes back one key as one operation, so that two changes of the same key at
    // the same time never drop each other. `change` gets the value (none when absent) and gives the new one;
    // it runs with the store locked and must not call the store.
    void store_update(const std::string& key,
                      const std::function<nlohmann::json(std::optional<nlohmann::json>)>& change);
    Result<void> store_save();

    const std::filesystem::path& file() const { return m_file; }

    // Lines for the debug log about what the store did on its own (an unreadable file kept aside, a
    // credential store out of reach); each is given once. They never hold a value of the store.
    std::vector<std::string> take_notes();

  private:
    struct SecretState {
        std::uint64_t version = 0; // of the value in memory
        std::uint64_t kept = 0;    // the version the credential store holds
        // The value as the file held it, written back to the file until the credential store has it.
        std::optional<nlohmann::json> from_file;
    };
    struct PendingSecret {
        std::string key;
        nlohmann::json value;
        std::uint64_t version;
    };

    void load_file();
    void ensure_secrets_loaded();
    void load_secrets();
    Result<std::filesystem::path> move_unreadable_aside_locked();
    void keep_secrets(const std::vector<PendingSecret>& pending);
    void note_credentials_unreachable_locked(const std::string& reason);
    void changed_locked(const std::string& key);
    std::string file_text_locked();
    Result<void> save();
    void autosave_loop();

    std::filesystem::path m_file;
    std::chrono::milliseconds m_delay;
    std::set<std::string> m_secret_keys;
    std::shared_ptr<Credentials> m_credentials;
    // The credential store is first asked when a secret key is used or the store is saved, so that
    // opening the store (at start-up, on the main thread) never waits for it.
    std::once_flag m_secrets_loaded;

    std::mutex m_write_mutex; // one save at a time, each writing a snapshot newer than the one before
    mutable std::mutex m_mutex;
    nlohmann::json m_values = nlohmann::json::object();
    std::map<std::string, SecretState> m_secrets;
    bool m_aside_pending = false;
    bool m_unreachable_noted = false;
    std::vector<std::string> m_notes;

    std::condition_variable m_wake;
    std::optional<std::chrono::steady_clock::time_point> m_save_due;
    bool m_stopping = false;
    std::thread m_autosave;
};

// What a caller prepares before loading: the file, its automatic save delay and the keys that belong in
// the credential store.
struct StoreOpening {
    Result<std::filesystem::path> file;
    std::chrono::milliseconds autosave_delay;
    std::vector<std::string> secret_keys = {};
};

// The key-value store facility: one shared Store per file for the whole run.
class StoreFacility {
  public:
    // Without credentials the secret keys live in memory only.
    explicit StoreFacility(std::shared_ptr<Credentials> credentials = nullptr);

    Result<std::shared_ptr<Store>> store_load(const StoreOpening& opening);
    // Writes every open store once more; failures are not reported (the program is ending).
    void save_all();

  private:
    std::shared_ptr<Credentials> m_credentials;
    std::mutex m_mutex;
    std::map<std::filesystem::path, std::shared_ptr<Store>> m_stores;
};

} // namespace wordlark
