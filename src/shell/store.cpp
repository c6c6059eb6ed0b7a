#include "shell/store.h"

#include "shell/json_text.h"

namespace wordlark {

Store::Store(std::filesystem::path file, std::chrono::milliseconds autosave_delay,
             std::vector<std::string> secret_keys, std::shared_ptr<Credentials> credentials,
             StoreNoteSink notes)
    : m_notes(std::move(notes)), m_file(std::move(file), m_notes), m_delay(autosave_delay) {
    m_values = m_file.load();
    std::map<std::string, nlohmann::json> from_file;
    for (const auto& key : secret_keys) {
        if (auto it = m_values.find(key); it != m_values.end()) {
            from_file.emplace(key, std::move(*it));
            m_values.erase(it);
        }
    }
    m_keyring = std::make_unique<KeyringKeys>(std::move(secret_keys), std::move(from_file),
                                              std::move(credentials), m_notes);
    m_notes.pass_on();
    m_autosave = std::thread([this] { autosave_loop(); });
}

Store::~Store() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_autosave.join();
    m_keyring.reset();
}

std::optional<nlohmann::json> Store::store_get(const std::string& key) {
    if (m_keyring->holds(key))
        return m_keyring->get(key);
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

std::optional<nlohmann::json> Store::store_get_waiting(const std::string& key,
                                                       std::chrono::milliseconds longest) {
    if (m_keyring->holds(key))
        return m_keyring->get_waiting(key, longest);
    return store_get(key);
}

void Store::store_set(const std::string& key, nlohmann::json value) {
    store_update(key, [&value](std::optional<nlohmann::json>) { return std::move(value); });
}

void Store::store_update(const std::string& key,
                         const std::function<nlohmann::json(std::optional<nlohmann::json>)>& change) {
    if (m_keyring->holds(key)) {
        m_keyring->update(key, change);
    } else {
        std::lock_guard lock(m_mutex);
        std::optional<nlohmann::json> current;
        if (auto it = m_values.find(key); it != m_values.end())
            current = std::move(*it);
        m_values[key] = change(std::move(current));
    }
    changed();
}

void Store::changed() {
    {
        std::lock_guard lock(m_mutex);
        m_save_due = std::chrono::steady_clock::now() + m_delay;
    }
    m_wake.notify_all();
}

bool Store::wait_for_credentials(std::chrono::steady_clock::time_point deadline) {
    return m_keyring->wait_settled(deadline);
}

bool Store::wait_credentials_released(std::chrono::steady_clock::time_point deadline) {
    return m_keyring->wait_released(deadline);
}

std::vector<std::string> Store::kept_for_session(const std::vector<std::string>& keys,
                                                 std::chrono::steady_clock::time_point deadline) {
    return m_keyring->kept_for_session(keys, deadline);
}

Result<void> Store::store_save() {
    auto saved = save();
    m_notes.pass_on();
    return saved;
}

Result<void> Store::save() {
    std::lock_guard writing(m_write_mutex);
    auto written = m_file.write(file_text());
    std::lock_guard lock(m_mutex);
    // One line for a streak of failures: an automatic save retries often, and the reason rarely changes.
    if (!written && !std::exchange(m_save_failing, true))
        m_notes.add("store: cannot save " + m_file.path().string() + ": " + written.error().message);
    if (written)
        m_save_failing = false;
    return written;
}

std::string Store::file_text() {
    // Taken first: a key that the credential store takes meanwhile then leaves the file with the next save.
    auto copies = m_keyring->file_copies();
    std::lock_guard lock(m_mutex);
    m_save_due.reset();
    if (copies.empty())
        return pretty_json_text(m_values);
    auto values = m_values;
    for (auto& [key, value] : copies)
        values[key] = std::move(value);
    return pretty_json_text(values);
}

void Store::autosave_loop() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_save_due) {
            m_wake.wait(lock);
            continue;
        }
        auto due = *m_save_due;
        if (m_wake.wait_until(lock, due) == std::cv_status::timeout && m_save_due == due) {
            lock.unlock();
            (void)
                store_save(); // an automatic save reports nothing but its log line; the next save tries again
            lock.lock();
        }
    }
}

} // namespace wordlark
