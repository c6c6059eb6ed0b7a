#include "shell/store_facility.h"

namespace wordlark {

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

bool StoreFacility::save_all() {
    std::lock_guard lock(m_mutex);
    for (auto& [path, store] : m_stores)
        (void)store->store_save(); // the program is ending; the store logs a failure itself
    // The keys set last get a moment to reach the credential store; a prompt nobody answers does not
    // hold the program up.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (auto& [path, store] : m_stores)
        (void)store->wait_for_credentials(deadline); // what did not make it was said to be for this run only
    if (m_credentials)
        m_credentials->give_up();
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    bool released = true;
    for (auto& [path, store] : m_stores)
        released = store->wait_credentials_released(deadline) && released;
    return released;
}

} // namespace wordlark
