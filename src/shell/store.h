#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "shell/result.h"

namespace wordlark {

// One JSON object kept in memory and written to one file. Each operation is atomic with respect to the
// others. Every store_set (re)starts a debounced save after `autosave_delay`.
class Store {
  public:
    Store(std::filesystem::path file, std::chrono::milliseconds autosave_delay);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::optional<nlohmann::json> store_get(const std::string& key) const;
    void store_set(const std::string& key, nlohmann::json value);
    Result<void> store_save();

    const std::filesystem::path& file() const { return m_file; }

  private:
    void load_file();
    Result<void> write_locked();
    void autosave_loop();

    std::filesystem::path m_file;
    std::chrono::milliseconds m_delay;
    mutable std::mutex m_mutex;
    nlohmann::json m_values = nlohmann::json::object();
    std::condition_variable m_wake;
    std::optional<std::chrono::steady_clock::time_point> m_save_due;
    bool m_stopping = false;
    std::thread m_autosave;
};

// What a caller prepares before loading: the file and its automatic save delay.
struct StoreOpening {
    Result<std::filesystem::path> file;
    std::chrono::milliseconds autosave_delay;
};

// The key-value store facility: one shared Store per file for the whole run.
class StoreFacility {
  public:
    Result<std::shared_ptr<Store>> store_load(const StoreOpening& opening);
    // Writes every open store once more; failures are not reported (the program is ending).
    void save_all();

  private:
    std::mutex m_mutex;
    std::map<std::filesystem::path, std::shared_ptr<Store>> m_stores;
};

} // namespace wordlark
