#include "shell/store_notes.h"

#include <utility>

namespace wordlark {

void StoreNotes::add(std::string note) {
    std::lock_guard lock(m_mutex);
    m_notes.push_back(std::move(note));
}

void StoreNotes::pass_on() {
    if (!m_sink)
        return;
    for (const auto& note : take())
        m_sink(note);
}

std::vector<std::string> StoreNotes::take() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_notes, {});
}

} // namespace wordlark
