#include "links/stretches.h"

namespace wordlark {

Stretches::Stretches(std::size_t text_size)
    : m_starting(zeroed_array<Id>(block(text_size) + 1)), m_ending(zeroed_array<Id>(block(text_size) + 1)),
      m_taken(text_size) {}

// A block's chain holds at most 64 live stretches: they are disjoint and none is empty.
Stretches::Id Stretches::starting_at(std::size_t first) const {
    for (Id id = m_starting[block(first)]; id != 0; id = m_stretches[id - 1].next_starting)
        if (m_stretches[id - 1].stretch.first == first)
            return id;
    return 0;
}

Stretches::Id Stretches::ending_at(std::size_t end) const {
    for (Id id = m_ending[block(end - 1)]; id != 0; id = m_stretches[id - 1].next_ending)
        if (m_stretches[id - 1].stretch.end == end)
            return id;
    return 0;
}

Stretches::Id Stretches::add(std::size_t first, std::size_t end, std::string_view text) {
    Id id = Id(m_stretches.size() + 1);
    Id& starting = m_starting[block(first)];
    Id& ending = m_ending[block(end - 1)];
    m_stretches.push_back({{first, end, text}, starting, ending});
    starting = ending = id;
    return id;
}

Stretches::Id Stretches::add(std::size_t first, std::size_t end, std::string text) {
    m_kept.push_back(std::move(text));
    Id id = add(first, end, std::string_view(m_kept.back()));
    m_stretches[id - 1].kept = std::uint32_t(m_kept.size());
    return id;
}

void Stretches::remove(Id id) {
    Entry& entry = m_stretches[id - 1];
    auto unlink = [&](Id* head, Id Entry::*next) {
        while (*head != id)
            head = &(m_stretches[*head - 1].*next);
        *head = entry.*next;
    };
    unlink(&m_starting[block(entry.stretch.first)], &Entry::next_starting);
    unlink(&m_ending[block(entry.stretch.end - 1)], &Entry::next_ending);
    entry.live = false;
    if (entry.kept != 0)
        std::string().swap(m_kept[entry.kept - 1]);
}

} // namespace wordlark
