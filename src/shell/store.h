#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "shell/credentials.h"
#include "shell/keyring_keys.h"
#include "shell/store_file.h"
#include "shell/store_notes.h"

namespace wordlark {

// One JSON object kept in memory and written to one file. Each operation is atomic with respect to the
// others. Every store_set (re)starts a debounced save after `autosave_delay`.
//
// The values of `secret_keys` behave like any other key for get and set, but they are kept in the
// credential store instead of the file (KeyringKeys).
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
    // Waits until no call to the credential store is under way, at most until `deadline`; false when one
    // still is, and the store must not be destroyed yet (KeyringKeys::wait_released).
    bool wait_credentials_released(std::chrono::steady_clock::time_point deadline);
    // Which of `keys` (secret keys) hold a value that only this run knows, after waiting at most until
    // `deadline` for the credential store to take them.
    std::vector<std::string> kept_for_session(const std::vector<std::string>& keys,
                                              std::chrono::steady_clock::time_point deadline);

    const std::filesystem::path& file() const { return m_file.path(); }

    // The store's lines for the debug log (an unreadable file kept aside, a credential store out of
    // reach, a save that failed), when no sink was given; each is given once.
    std::vector<std::string> take_notes() { return m_notes.take(); }

  private:
    std::string file_text();
    Result<void> save();
    void changed();
    void autosave_loop();

    StoreNotes m_notes;
    StoreFile m_file;
    std::chrono::milliseconds m_delay;

    std::mutex m_write_mutex; // one file write at a time, each writing a snapshot newer than the one before
    mutable std::mutex m_mutex;
    nlohmann::json m_values = nlohmann::json::object(); // every key but the secret ones
    bool m_save_failing = false;
    std::unique_ptr<KeyringKeys> m_keyring;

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
    // Where the store's log lines go; without one they wait for take_notes.
    StoreNoteSink notes = nullptr;
};

} // namespace wordlark
