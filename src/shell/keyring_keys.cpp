#include "shell/keyring_keys.h"

#include <algorithm>

#include "shell/json_text.h"

namespace wordlark {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kFirstPause = 1s;
constexpr std::chrono::milliseconds kLongestPause = 30s;

// What the store wrote is the JSON text of the value; anything else is not ours to read.
std::optional<nlohmann::json> decode_secret(const std::string& text) {
    if (json_nested_deeper_than(text, kMaxJsonNesting))
        return std::nullopt;
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::string encode_secret(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

KeyringKeys::KeyringKeys(std::vector<std::string> keys, std::map<std::string, nlohmann::json> from_file,
                         std::shared_ptr<Credentials> credentials, StoreNotes& notes)
    : m_credentials(std::move(credentials)), m_notes(notes), m_pause(kFirstPause) {
    for (const auto& key : keys) {
        auto& state = m_secrets[key];
        if (auto it = from_file.find(key); it != from_file.end()) {
            state.from_file = it->second;
            state.value = it->second;
        }
    }
    if (m_secrets.empty()) {
        m_loaded = m_first_answer = true;
        return;
    }
    if (!m_credentials) {
        m_first_answer = m_declined = true;
        m_notes.add("store: the credential store cannot be reached (none is set up); " + key_list() +
                    " are kept in memory for this run");
        return;
    }
    // Started at once so that the keys are known by the time a window shows them; nobody waits for it.
    m_worker = std::thread([this] { worker_loop(); });
}

KeyringKeys::~KeyringKeys() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_settled.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

std::string KeyringKeys::key_list() const {
    std::string keys;
    for (const auto& [key, state] : m_secrets)
        keys += (keys.empty() ? "" : ", ") + key;
    return keys;
}

// The one place that talks to the credential store: first it is asked for the keys, then it is handed the
// latest value of each key set, until the keys close. The lock is never held across a call.
void KeyringKeys::worker_loop() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping && !m_declined) {
        if (!m_loaded) {
            if (!read_keys(lock))
                pause_locked(lock);
            continue;
        }
        auto next = next_pending_locked();
        if (!next) {
            // Whoever waits for the calls to settle also finds what they noted already passed on.
            lock.unlock();
            m_notes.pass_on();
            lock.lock();
            m_settled.notify_all();
            if (!m_stopping && !next_pending_locked())
                m_wake.wait(lock);
            continue;
        }
        m_calling = true;
        lock.unlock();
        auto kept = m_credentials->store_secret(next->key, encode_secret(next->value));
        lock.lock();
        call_ended_locked();
        auto& state = m_secrets[next->key];
        state.tried = std::max(state.tried, next->version);
        if (!kept) {
            failed_locked(kept.error().message);
            pause_locked(lock);
            continue;
        }
        reached_locked();
        state.kept = std::max(state.kept, next->version);
        if (state.kept == state.version) {
            state.from_file.reset();
            if (std::exchange(state.moving, false))
                m_notes.add("store: " + next->key +
                            " moved from the settings file into the credential store");
        }
    }
    lock.unlock();
    m_notes.pass_on();
    lock.lock();
    m_settled.notify_all();
}

bool KeyringKeys::read_keys(std::unique_lock<std::mutex>& lock) {
    std::vector<std::string> keys;
    for (const auto& [key, state] : m_secrets)
        keys.push_back(key);
    m_calling = true;
    lock.unlock();
    Answers answers;
    std::optional<Error> failure;
    for (const auto& key : keys) {
        auto answer = m_credentials->read_secret(key);
        if (!answer) {
            failure = answer.error();
            break;
        }
        answers.emplace(key, std::move(answer));
    }
    lock.lock();
    call_ended_locked();
    m_first_answer = true;
    if (failure) {
        for (auto& [key, state] : m_secrets)
            state.tried = state.version;
        failed_locked(failure->message);
        return false;
    }
    reached_locked();
    take_answers_locked(std::move(answers));
    m_loaded = true;
    m_settled.notify_all();
    return true;
}

void KeyringKeys::take_answers_locked(Answers answers) {
    for (auto& [key, answer] : answers) {
        auto& state = m_secrets[key];
        std::optional<nlohmann::json> kept;
        if (*answer) {
            kept = decode_secret(**answer);
            if (!kept)
                m_notes.add("store: the credential store's entry for " + key +
                            " is not one this program wrote; it counts as no key");
        }
        if (state.version > 0)
            continue; // set meanwhile: that value is the one the credential store gets
        if (state.from_file) {
            // The file's value counts for this run, so it is the one the credential store must keep.
            if (kept == state.from_file) {
                state.from_file.reset();
            } else {
                state.version = 1;
                state.moving = true;
            }
        } else if (kept) {
            state.value = std::move(kept);
        }
    }
}

std::optional<KeyringKeys::Pending> KeyringKeys::next_pending_locked() const {
    for (const auto& [key, state] : m_secrets)
        if (state.version != state.kept && state.value)
            return Pending{key, *state.value, state.version};
    return std::nullopt;
}

void KeyringKeys::failed_locked(const std::string& reason) {
    if (m_credentials->declined()) {
        if (!std::exchange(m_declined, true))
            m_notes.add("store: the credential store is not asked again in this run (" + reason + "); " +
                        key_list() + " are kept in memory for this run");
    } else if (!std::exchange(m_out_of_reach, true)) {
        // One line for a streak: the hand-over is tried again, and the reason rarely changes.
        m_notes.add("store: the credential store cannot be reached (" + reason + "); " + key_list() +
                    " are kept in memory until it answers");
    }
    m_settled.notify_all();
}

void KeyringKeys::reached_locked() {
    m_pause = kFirstPause;
    if (std::exchange(m_out_of_reach, false))
        m_notes.add("store: the credential store answers again");
}

// A value set meanwhile ends the pause at once: a new service on the bus is then used for it.
void KeyringKeys::pause_locked(std::unique_lock<std::mutex>& lock) {
    if (m_declined)
        return;
    std::uint64_t versions = 0;
    auto sum = [this] {
        std::uint64_t total = 0;
        for (const auto& [key, state] : m_secrets)
            total += state.version;
        return total;
    };
    versions = sum();
    m_wake.wait_for(lock, m_pause, [&] { return m_stopping || sum() != versions; });
    m_pause = std::min(m_pause * 2, kLongestPause);
}

void KeyringKeys::call_ended_locked() {
    m_calling = false;
    m_released.notify_all();
}

bool KeyringKeys::answered_locked(const SecretState& state) const {
    return state.kept == state.version || m_declined || (m_out_of_reach && state.tried == state.version);
}

bool KeyringKeys::durable_locked(const SecretState& state) const {
    return state.kept == state.version || (state.from_file && state.from_file == state.value);
}

bool KeyringKeys::settled_locked() const {
    if (!m_first_answer)
        return false;
    return std::all_of(m_secrets.begin(), m_secrets.end(),
                       [this](const auto& entry) { return answered_locked(entry.second); });
}

std::optional<nlohmann::json> KeyringKeys::get(const std::string& key) {
    std::lock_guard lock(m_mutex);
    return m_secrets.at(key).value;
}

std::optional<nlohmann::json> KeyringKeys::get_waiting(const std::string& key,
                                                       std::chrono::milliseconds longest) {
    std::unique_lock lock(m_mutex);
    const auto& state = m_secrets.at(key);
    m_settled.wait_for(lock, longest,
                       [&] { return m_stopping || m_first_answer || state.version > 0 || state.from_file; });
    return state.value;
}

void KeyringKeys::update(const std::string& key, const Change& change) {
    {
        std::lock_guard lock(m_mutex);
        auto& state = m_secrets.at(key);
        auto next = change(state.value);
        if (state.value == next)
            return; // the credential store has nothing new to take
        state.value = std::move(next);
        ++state.version;
    }
    m_wake.notify_all();
}

std::map<std::string, nlohmann::json> KeyringKeys::file_copies() {
    std::lock_guard lock(m_mutex);
    std::map<std::string, nlohmann::json> copies;
    for (const auto& [key, state] : m_secrets)
        if (state.from_file)
            copies.emplace(key, *state.from_file);
    return copies;
}

bool KeyringKeys::wait_settled(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    return m_settled.wait_until(lock, deadline, [this] { return m_stopping || settled_locked(); });
}

bool KeyringKeys::wait_released(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    return m_released.wait_until(lock, deadline, [this] { return !m_calling; });
}

std::vector<std::string> KeyringKeys::kept_for_session(const std::vector<std::string>& keys,
                                                       std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    auto each = [&](auto&& test) {
        return std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
            auto it = m_secrets.find(key);
            return it == m_secrets.end() || test(it->second);
        });
    };
    m_settled.wait_until(lock, deadline, [&] {
        return m_stopping || each([this](const SecretState& state) { return answered_locked(state); });
    });
    std::vector<std::string> session_only;
    for (const auto& key : keys)
        if (auto it = m_secrets.find(key);
            it != m_secrets.end() && it->second.value && !durable_locked(it->second))
            session_only.push_back(key);
    return session_only;
}

} // namespace wordlark
