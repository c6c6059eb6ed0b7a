#include "shell/store.h"

#include <fstream>
#include <sstream>

namespace wordlark {

Store::Store(std::filesystem::path file, std::chrono::milliseconds autosave_delay)
    : m_file(std::move(file)), m_delay(autosave_delay) {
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
    std::ifstream in(m_file, std::ios::binary);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_object())
        m_values = std::move(parsed);
}

std::optional<nlohmann::json> Store::store_get(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

void Store::store_set(const std::string& key, nlohmann::json value) {
    {
        std::lock_guard lock(m_mutex);
        m_values[key] = std::move(value);
        m_save_due = std::chrono::steady_clock::now() + m_delay;
    }
    m_wake.notify_all();
}

Result<void> Store::store_save() {
    std::lock_guard lock(m_mutex);
    m_save_due.reset();
    return write_locked();
}

Result<void> Store::write_locked() {
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    if (ec)
        return make_error("cannot create " + m_file.parent_path().string() + ": " + ec.message());
    auto temp = m_file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << m_values.dump(2);
        out.flush();
        if (!out)
            return make_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, m_file, ec);
    if (ec)
        return make_error("cannot replace " + m_file.string() + ": " + ec.message());
    return {};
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
            m_save_due.reset();
            (void)write_locked(); // an automatic save reports nothing; the next save tries again
        }
    }
}

Result<std::shared_ptr<Store>> StoreFacility::store_load(const StoreOpening& opening) {
    if (!opening.file)
        return opening.file.error();
    std::lock_guard lock(m_mutex);
    auto& store = m_stores[*opening.file];
    if (!store)
        store = std::make_shared<Store>(*opening.file, opening.autosave_delay);
    return store;
}

void StoreFacility::save_all() {
    std::lock_guard lock(m_mutex);
    for (auto& [path, store] : m_stores)
        (void)store->store_save(); // the program is ending; nobody is left to tell
}

} // namespace wordlark
