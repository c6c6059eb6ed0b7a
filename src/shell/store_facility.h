#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "base/result.h"
#include "shell/credentials.h"
#include "shell/store.h"

namespace wordlark {

// The key-value store facility: one shared Store per file for the whole run.
class StoreFacility {
  public:
    // Without credentials the secret keys live in memory only.
    explicit StoreFacility(std::shared_ptr<Credentials> credentials = nullptr);

    Result<std::shared_ptr<Store>> store_load(const StoreOpening& opening);
    // Writes every open store once more, gives the credential store a moment for the keys set last, then
    // gives up on it; returns within about two seconds whatever the credential store does. Failures are
    // only logged (the program is ending). False when a call to the credential store still goes on: the
    // stores must then stay, as must the facility.
    bool save_all();

  private:
    std::shared_ptr<Credentials> m_credentials;
    std::mutex m_mutex;
    std::map<std::filesystem::path, std::shared_ptr<Store>> m_stores;
};

} // namespace wordlark
