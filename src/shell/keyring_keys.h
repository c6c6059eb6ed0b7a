#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/credentials.h"
#include "shell/store_notes.h"

namespace wordlark {

// The keys of a store that live in the credential store rather than in its file. The credential store may
// have to ask the user to unlock it and may never get an answer, or its service may stop, go or be
// replaced, so it is only ever asked by a worker of its own: a value set is usable at once and reaches the
// credential store in the background, and one that does not make it is handed over again when the
// credential store answers (at once with the next value set, else after a growing pause). A file that still
// holds a key keeps its copy until the credential store has the value in memory. Once the user declined to
// unlock it, the credential store is not asked again in the run. Safe from any thread.
class KeyringKeys {
  public:
    using Change = std::function<nlohmann::json(std::optional<nlohmann::json>)>;

    // `from_file` holds the values the file had for these keys. Without credentials the keys live in
    // memory only.
    KeyringKeys(std::vector<std::string> keys, std::map<std::string, nlohmann::json> from_file,
                std::shared_ptr<Credentials> credentials, StoreNotes& notes);
    ~KeyringKeys();
    KeyringKeys(const KeyringKeys&) = delete;
    KeyringKeys& operator=(const KeyringKeys&) = delete;

    bool holds(const std::string& key) const { return m_secrets.count(key) > 0; }

    std::optional<nlohmann::json> get(const std::string& key);
    // As get, but a key that only the credential store can know waits for its first answer, at most
    // `longest`.
    std::optional<nlohmann::json> get_waiting(const std::string& key, std::chrono::milliseconds longest);
    // Runs `change` with the keys locked; it must not call back.
    void update(const std::string& key, const Change& change);

    // The values to write into the file in place of the keys: the file's own copies that the credential
    // store does not hold yet.
    std::map<std::string, nlohmann::json> file_copies();

    // Waits until the credential store has answered, holding every value set or failing, at most until
    // `deadline`; true when it has.
    bool wait_settled(std::chrono::steady_clock::time_point deadline);
    // Waits until no call to the credential store is under way, at most until `deadline`; false when one
    // still is. Once the credential store was given up no new call waits, but one under way may go on: a
    // service need not end the prompt it shows. The keys cannot close before it returns.
    bool wait_released(std::chrono::steady_clock::time_point deadline);
    // Which of `keys` hold a value that would be lost with the run: neither the credential store nor the
    // file has it. Waits at most until `deadline` for the credential store to take them.
    std::vector<std::string> kept_for_session(const std::vector<std::string>& keys,
                                              std::chrono::steady_clock::time_point deadline);

  private:
    struct SecretState {
        std::optional<nlohmann::json> value;
        std::uint64_t version = 0; // of the value in memory
        std::uint64_t kept = 0;    // the version the credential store holds
        std::uint64_t tried = 0;   // the last version whose hand-over ended, well or not
        // The value as the file held it, written back to the file until the credential store has the value
        // in memory.
        std::optional<nlohmann::json> from_file;
        bool moving = false; // the file's value is on its way to the credential store
    };
    struct Pending {
        std::string key;
        nlohmann::json value;
        std::uint64_t version;
    };
    using Answers = std::map<std::string, Result<std::optional<std::string>>>;

    void worker_loop();
    bool read_keys(std::unique_lock<std::mutex>& lock);
    void take_answers_locked(Answers answers);
    std::optional<Pending> next_pending_locked() const;
    void failed_locked(const std::string& reason);
    void reached_locked();
    void call_ended_locked();
    void pause_locked(std::unique_lock<std::mutex>& lock);
    bool answered_locked(const SecretState& state) const;
    bool durable_locked(const SecretState& state) const;
    bool settled_locked() const;
    std::string key_list() const;

    std::shared_ptr<Credentials> m_credentials;
    StoreNotes& m_notes;

    mutable std::mutex m_mutex;
    std::map<std::string, SecretState> m_secrets;
    bool m_loaded = false;       // the credential store's entries are read
    bool m_first_answer = false; // the first attempt ended, well or not
    bool m_out_of_reach = false; // the last attempt failed
    bool m_declined = false;     // the credential store is not asked again in the run
    std::chrono::milliseconds m_pause;
    bool m_calling = false; // the worker is inside a call to the credential store
    bool m_stopping = false;
    std::condition_variable m_wake;     // a value changed, or the keys are closing
    std::condition_variable m_settled;  // the credential store answered or took a value
    std::condition_variable m_released; // a call to the credential store returned
    std::thread m_worker;
};

} // namespace wordlark
