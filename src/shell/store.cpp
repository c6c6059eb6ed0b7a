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

nlohmann::json decode_secret(const std::string& text) {
    auto value = nlohmann::json::parse(text, nullptr, false);
    // An entry made by another tool may hold the bare text.
    return value.is_discarded() ? nlohmann::json(text) : value;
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
             std::vector<std::string> secret_keys, std::shared_ptr<Credentials> credentials)
    : m_file(std::move(file)), m_delay(autosave_delay), m_secret_keys(secret_keys.begin(), secret_keys.end()),
      m_credentials(std::move(credentials)) {
    for (const auto& key : m_secret_keys)
        m_secrets[key];
    load_file();
    m_autosave = std::thread([this] { autosave_loop(); });
}

Store::~Store() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_autosave.join();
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
    if (aside)
        m_notes.push_back("store: " + reason + "; kept aside as " + aside->string() +
                          ", the settings start empty");
    else
        m_notes.push_back("store: " + reason +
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
            return aside;
        }
    }
    return make_error("cannot rename " + m_file.string() + ": " + std::strerror(error_number));
}

void Store::ensure_secrets_loaded() {
    std::call_once(m_secrets_loaded, [this] { load_secrets(); });
}

// The credential store is asked outside the store's lock: it may have to ask the user to unlock it, and
// the other keys stay readable meanwhile. Nothing changes a secret key before this is done, as every
// operation on one waits for it.
void Store::load_secrets() {
    struct Outcome {
        std::optional<nlohmann::json> in_file;
        std::optional<nlohmann::json> kept_value;
        std::optional<std::string> unreachable;
        bool keep_in_file = false;
        bool moved = false;
    };
    std::map<std::string, Outcome> outcomes;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& key : m_secret_keys) {
            if (auto it = m_values.find(key); it != m_values.end())
                outcomes[key].in_file = *it;
            else
                outcomes[key];
        }
    }
    for (auto& [key, outcome] : outcomes) {
        auto entry = m_credentials ? m_credentials->read_secret(key)
                                   : Result<std::optional<std::string>>(make_error("none is set up"));
        if (!entry) {
            outcome.unreachable = entry.error().message;
            outcome.keep_in_file = outcome.in_file.has_value();
            continue;
        }
        if (!outcome.in_file) {
            if (*entry)
                outcome.kept_value = decode_secret(**entry);
            continue;
        }
        // The file's value counts for this run, so it is the one the credential store must keep.
        if (*entry && decode_secret(**entry) == *outcome.in_file)
            continue;
        if (auto kept = m_credentials->store_secret(key, encode_secret(*outcome.in_file)); !kept) {
            outcome.unreachable = kept.error().message;
            outcome.keep_in_file = true;
            continue;
        }
        outcome.moved = true;
    }

    std::lock_guard lock(m_mutex);
    for (auto& [key, outcome] : outcomes) {
        auto& state = m_secrets[key];
        if (outcome.kept_value)
            m_values[key] = std::move(*outcome.kept_value);
        if (outcome.keep_in_file) {
            state.from_file = std::move(outcome.in_file);
            state.version = 1;
        }
        if (outcome.unreachable)
            note_credentials_unreachable_locked(*outcome.unreachable);
        if (outcome.moved)
            m_notes.push_back("store: " + key + " moved from the settings file into the credential store");
    }
}

void Store::note_credentials_unreachable_locked(const std::string& reason) {
    if (m_unreachable_noted)
        return;
    m_unreachable_noted = true;
    std::string keys;
    for (const auto& key : m_secret_keys)
        keys += (keys.empty() ? "" : ", ") + key;
    m_notes.push_back("store: the credential store cannot be reached (" + reason + "); " + keys +
                      " are kept in memory for this run");
}

std::optional<nlohmann::json> Store::store_get(const std::string& key) {
    if (m_secret_keys.count(key))
        ensure_secrets_loaded();
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

void Store::changed_locked(const std::string& key) {
    if (auto secret = m_secrets.find(key); secret != m_secrets.end()) {
        ++secret->second.version;
        secret->second.from_file.reset();
    }
    m_save_due = std::chrono::steady_clock::now() + m_delay;
}

void Store::store_set(const std::string& key, nlohmann::json value) {
    if (m_secret_keys.count(key))
        ensure_secrets_loaded();
    {
        std::lock_guard lock(m_mutex);
        m_values[key] = std::move(value);
        changed_locked(key);
    }
    m_wake.notify_all();
}

void Store::store_update(const std::string& key,
                         const std::function<nlohmann::json(std::optional<nlohmann::json>)>& change) {
    if (m_secret_keys.count(key))
        ensure_secrets_loaded();
    {
        std::lock_guard lock(m_mutex);
        std::optional<nlohmann::json> current;
        if (auto it = m_values.find(key); it != m_values.end())
            current = std::move(*it);
        m_values[key] = change(std::move(current));
        changed_locked(key);
    }
    m_wake.notify_all();
}

std::vector<std::string> Store::take_notes() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_notes, {});
}

Result<void> Store::store_save() { return save(); }

Result<void> Store::save() {
    // Until the credential store has answered, the file's own copy of a key must not be dropped.
    ensure_secrets_loaded();
    std::lock_guard writing(m_write_mutex);
    std::vector<PendingSecret> pending;
    {
        std::lock_guard lock(m_mutex);
        m_save_due.reset();
        for (const auto& [key, state] : m_secrets) {
            auto it = m_values.find(key);
            if (state.version != state.kept && it != m_values.end())
                pending.push_back({key, *it, state.version});
        }
    }
    // The credential store may have to ask the user to unlock it; nobody waits for the store meanwhile.
    keep_secrets(pending);

    std::string text;
    {
        std::lock_guard lock(m_mutex);
        if (m_aside_pending) {
            auto aside = move_unreadable_aside_locked();
            if (!aside)
                return aside.error();
            m_notes.push_back("store: the unreadable " + m_file.string() + " is kept aside as " +
                              aside->string());
        }
        text = file_text_locked();
    }
    if (auto made = create_private_dirs(m_file.parent_path()); !made)
        return made.error();
    return write_file_atomically(m_file, text, 0600);
}

void Store::keep_secrets(const std::vector<PendingSecret>& pending) {
    for (const auto& secret : pending) {
        Result<void> kept = m_credentials
                                ? m_credentials->store_secret(secret.key, encode_secret(secret.value))
                                : Result<void>(make_error("none is set up"));
        std::lock_guard lock(m_mutex);
        if (!kept) {
            note_credentials_unreachable_locked(kept.error().message);
            continue;
        }
        auto& state = m_secrets[secret.key];
        state.kept = std::max(state.kept, secret.version);
        if (state.version == secret.version)
            state.from_file.reset();
    }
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
            (void)save(); // an automatic save reports nothing; the next save tries again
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
                                        m_credentials);
    return store;
}

void StoreFacility::save_all() {
    std::lock_guard lock(m_mutex);
    for (auto& [path, store] : m_stores)
        (void)store->store_save(); // the program is ending; nobody is left to tell
}

} // namespace wordlark
