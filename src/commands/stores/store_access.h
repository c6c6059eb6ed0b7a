#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app_handle.h"

namespace wordlark {

// Prepares opening "wordlark-settings.json" in the application data folder, saved 100 ms after a change;
// the two API keys go to the credential store; what the store does on its own goes to the debug log.
StoreOpening open_settings_store(const AppHandle& app);
// The keys of the settings store that live in the credential store.
const std::vector<std::string>& api_key_names();
// The run's one shared settings store, read from its file on the first call.
Result<std::shared_ptr<Store>> store_load(const AppHandle& app, const StoreOpening& opening);

} // namespace wordlark
