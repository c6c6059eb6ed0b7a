#include "shell/store.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>

#include "shell/clock.h"
#include "shell/files.h"
#include "shell/json_text.h"

namespace wordlark {

namespace {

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

// Renames without replacing an existing file.
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    std::error_code ec;
    if (std::filesystem::exists(to, ec))
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

Store::Store(std::filesystem::path file, std::chrono::milliseconds autosave_delay,
             std::vector<std::string> secret_keys, std::shared_ptr<Credentials> credentials,
             StoreNoteSink notes)
    : m_file(std::move(file)), m_delay(autosave_delay), m_secret_keys(secret_keys.begin(), secret_keys.end()),
      m_credentials(std::move(credentials)), m_sink(std::move(notes)) {
    load_file();
    {
        std::lock_guard lock(m_mutex);
        for (const auto& key : m_secret_keys) {
            auto& state = m_secrets[key];
            if (auto it = m_values.find(key); it != m_values.end())
                state.from_file = *it;
        }
        if (m_secret_keys.empty())
            m_keyring = Keyring::Ready;
        else if (!m_credentials)
            credentials_failed_locked("none is set up");
    }
    pass_notes_on();
    m_autosave = std::thread([this] { autosave_loop(); });
    // Started at once so that the keys are known by the time a window shows them; nobody waits for it.
    if (m_keyring == Keyring::Loading)
        m_keyring_worker = std::thread([this] { keyring_loop(); });
}

Store::~Store() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_keyring_wake.notify_all();
    m_keyring_settled.notify_all();
    m_autosave.join();
    if (m_keyring_worker.joinable())
        m_keyring_worker.join();
}

void Store::load_file() {
    auto text = read_file_if_exists(m_file);
    if (text && !*text)
        return; // a fresh installation
    std::string reason;
    if (!text) {
        reason = text.error().message;
    } else if (json_nested_deeper_than(**text, kMaxJsonNesting)) {
        reason = m_file.string() + " is nested too deeply";
    } else {
        auto parsed = nlohmann::json::parse(**text, nullptr, false);
        if (parsed.is_object()) {
            m_values = std::move(parsed);
            return;
        }
        // The reader's own message quotes the text it stopped at, which may be a secret.
        reason = m_file.string() + (parsed.is_discarded() ? " is not JSON" : " does not hold a JSON object");
    }
    std::lock_guard lock(m_mutex);
    m_aside_pending = true;
    auto aside = move_unreadable_aside_locked();
    if (aside && aside->empty())
        note_locked("store: " + reason + "; the settings start empty");
    else if (aside)
        note_locked("store: " + reason + "; kept aside as " + aside->string() + ", the settings start empty");
    else
        note_locked("store: " + reason +
                    "; the settings start empty, and the file stays until it can be "
                    "kept aside (" +
                    aside.error().message + ")");
}

Result<std::filesystem::path> Store::move_unreadable_aside_locked() {
    auto base = m_file.string() + ".unreadable-" + std::to_string(unix_time_now_ms());
    int error_number = EEXIST;
    for (int attempt = 0; attempt < 100 && error_number == EEXIST; ++attempt) {
        std::filesystem::path aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        error_number = rename_no_replace(m_file, aside);
        if (error_number == 0 || error_number == ENOENT) {
            m_aside_pending = false;
            return error_number == 0 ? aside : std::filesystem::path(); // gone meanwhile: nothing to keep
        }
    }
    return make_error("cannot rename " + m_file.string() + ": " + std::strerror(error_number));
}

// The one place that talks to the credential store: first it is asked for the keys, then it is handed
// the latest value of each key set, until the store closes. The store's lock is never held across a call.
void Store::keyring_loop() {
    KeyringAnswers answers;
    for (const auto& key : m_secret_keys) {
        auto answer = m_credentials->read_secret(key);
        bool failed = !answer;
        answers.emplace(key, std::move(answer));
        if (failed)
            break; // asked once: a declined or failed credential store is not asked again
    }
    std::unique_lock lock(m_mutex);
    take_keyring_answers_locked(std::move(answers));
    m_keyring_settled.notify_all();
    while (!m_stopping) {
        auto next = m_keyring == Keyring::Ready ? next_pending_secret_locked() : std::nullopt;
        if (!next) {
            m_keyring_settled.notify_all();
            lock.unlock();
            pass_notes_on();
            lock.lock();
            if (!m_stopping && (m_keyring != Keyring::Ready || !next_pending_secret_locked()))
                m_keyring_wake.wait(lock);
            continue;
        }
        lock.unlock();
        auto kept = m_credentials->store_secret(next->key, encode_secret(next->value));
        lock.lock();
        if (!kept) {
            credentials_failed_locked(kept.error().message);
            continue;
        }
        auto& state = m_secrets[next->key];
        state.kept = std::max(state.kept, next->version);
        if (state.kept == state.version) {
            state.from_file.reset();
            if (std::exchange(state.moving, false))
                note_locked("store: " + next->key +
                            " moved from the settings file into the credential store");
        }
    }
}

void Store::take_keyring_answers_locked(KeyringAnswers answers) {
    for (auto& [key, answer] : answers) {
        if (!answer) {
            credentials_failed_locked(answer.error().message);
            return;
        }
    }
    m_keyring = Keyring::Ready;
    for (auto& [key, answer] : answers) {
        auto& state = m_secrets[key];
        std::optional<nlohmann::json> kept;
        if (*answer) {
            kept = decode_secret(**answer);
            if (!kept)
                note_locked("store: the credential store's entry for " + key +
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
            m_values[key] = std::move(*kept);
        }
    }
}

std::optional<Store::PendingSecret> Store::next_pending_secret_locked() {
    for (const auto& [key, state] : m_secrets) {
        auto it = m_values.find(key);
        if (state.version != state.kept && it != m_values.end())
            return PendingSecret{key, *it, state.version};
    }
    return std::nullopt;
}

bool Store::credentials_settled_locked() const {
    if (m_keyring != Keyring::Ready)
        return m_keyring == Keyring::Failed;
    for (const auto& [key, state] : m_secrets)
        if (state.version != state.kept)
            return false;
    return true;
}

void Store::credentials_failed_locked(const std::string& reason) {
    if (m_keyring == Keyring::Failed)
        return;
    m_keyring = Keyring::Failed;
    std::string keys;
    for (const auto& key : m_secret_keys)
        keys += (keys.empty() ? "" : ", ") + key;
    note_locked("store: the credential store cannot be reached (" + reason + "); " + keys +
                " are kept in memory for this run");
}

bool Store::wait_for_credentials(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    return m_keyring_settled.wait_until(lock, deadline,
                                        [this] { return m_stopping || credentials_settled_locked(); });
}

std::optional<nlohmann::json> Store::store_get(const std::string& key) {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

std::optional<nlohmann::json> Store::store_get_waiting(const std::string& key,
                                                       std::chrono::milliseconds longest) {
    std::unique_lock lock(m_mutex);
    if (auto secret = m_secrets.find(key); secret != m_secrets.end()) {
        const auto& state = secret->second;
        m_keyring_settled.wait_for(lock, longest, [&] {
            return m_stopping || m_keyring != Keyring::Loading || state.version > 0 || state.from_file;
        });
    }
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

void Store::changed_locked(const std::string& key) {
    if (auto secret = m_secrets.find(key); secret != m_secrets.end())
        ++secret->second.version;
    m_save_due = std::chrono::steady_clock::now() + m_delay;
}

void Store::store_set(const std::string& key, nlohmann::json value) {
    {
        std::lock_guard lock(m_mutex);
        m_values[key] = std::move(value);
        changed_locked(key);
    }
    m_wake.notify_all();
    if (m_secret_keys.count(key))
        m_keyring_wake.notify_all();
}

void Store::store_update(const std::string& key,
                         const std::function<nlohmann::json(std::optional<nlohmann::json>)>& change) {
    {
        std::lock_guard lock(m_mutex);
        std::optional<nlohmann::json> current;
        if (auto it = m_values.find(key); it != m_values.end())
            current = std::move(*it);
        m_values[key] = change(std::move(current));
        changed_locked(key);
    }
    m_wake.notify_all();
    if (m_secret_keys.count(key))
        m_keyring_wake.notify_all();
}

void Store::note_locked(std::string note) { m_notes.push_back(std::move(note)); }

void Store::pass_notes_on() {
    if (!m_sink)
        return;
    std::vector<std::string> notes;
    {
        std::lock_guard lock(m_mutex);
        notes = std::exchange(m_notes, {});
    }
    for (const auto& note : notes)
        m_sink(note);
}

std::vector<std::string> Store::take_notes() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_notes, {});
}

Result<void> Store::store_save() {
    auto saved = save();
    pass_notes_on();
    return saved;
}

Result<void> Store::save() {
    std::lock_guard writing(m_write_mutex);
    Result<void> written;
    std::string text;
    {
        std::lock_guard lock(m_mutex);
        m_save_due.reset();
        if (m_aside_pending) {
            auto aside = move_unreadable_aside_locked();
            if (!aside)
                written = aside.error();
            else if (!aside->empty())
                note_locked("store: the unreadable " + m_file.string() + " is kept aside as " +
                            aside->string());
        }
        if (written)
            text = file_text_locked();
    }
    if (written)
        written = write_file(text);
    std::lock_guard lock(m_mutex);
    // One line for a streak of failures: an automatic save retries often, and the reason rarely changes.
    if (!written && !std::exchange(m_save_failing, true))
        note_locked("store: cannot save " + m_file.string() + ": " + written.error().message);
    if (written)
        m_save_failing = false;
    return written;
}

// A settings file that is a symbolic link stays one: the file it points to is replaced.
Result<void> Store::write_file(const std::string& text) {
    if (auto made = create_private_dirs(m_file.parent_path()); !made)
        return made.error();
    auto target = link_target(m_file);
    if (!target)
        return target.error();
    return write_file_atomically(*target, text, 0600);
}

std::string Store::file_text_locked() {
    // The secret values step out of the object while it is written, and step back in afterwards.
    std::vector<std::pair<std::string, nlohmann::json>> held;
    for (const auto& [key, state] : m_secrets) {
        auto it = m_values.find(key);
        if (it == m_values.end())
            continue;
        held.emplace_back(key, std::move(*it));
        m_values.erase(it);
        if (state.from_file)
            m_values[key] = *state.from_file;
    }
    struct Restore {
        Store& store;
        std::vector<std::pair<std::string, nlohmann::json>>& held;
        ~Restore() {
            for (auto& [key, value] : held)
                store.m_values[key] = std::move(value);
        }
    } restore{*this, held};
    return pretty_json_text(m_values);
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

StoreFacility::StoreFacility(std::shared_ptr<Credentials> credentials)
    : m_credentials(std::move(credentials)) {}

Result<std::shared_ptr<Store>> StoreFacility::store_load(const StoreOpening& opening) {
    if (!opening.file)
        return opening.file.error();
    std::lock_guard lock(m_mutex);
    auto& store = m_stores[*opening.file];
    if (!store)
        store = std::make_shared<Store>(*opening.file, opening.autosave_delay, opening.secret_keys,
                                        m_credentials, opening.notes);
    return store;
}

void StoreFacility::save_all() {
    std::lock_guard lock(m_mutex);
    for (auto& [path, store] : m_stores)
        (void)store->store_save(); // the program is ending; the store logs a failure itself
    // The keys set last get a moment to reach the credential store; a prompt nobody answers does not
    // hold the program up.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (auto& [path, store] : m_stores)
        (void)store->wait_for_credentials(deadline); // what did not make it is lost with the run, as said
    if (m_credentials)
        m_credentials->give_up();
}

} // namespace wordlark
