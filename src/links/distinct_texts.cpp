#include "links/distinct_texts.h"

#include <bit>
#include <functional>

namespace wordlark {

namespace {

std::uint32_t hash_of(std::string_view text) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

} // namespace

DistinctTexts::DistinctTexts(std::size_t expected)
    : m_slots(std::bit_ceil(std::max<std::size_t>(8, 2 * expected))) {
    m_texts.reserve(expected);
}

std::pair<std::size_t, bool> DistinctTexts::add(std::string_view text) {
    std::uint32_t hash = hash_of(text);
    std::size_t slot = slot_of(hash);
    for (; m_slots[slot].id_plus_one != 0; slot = (slot + 1) & (m_slots.size() - 1)) {
        const Slot& taken = m_slots[slot];
        if (taken.hash == hash && m_texts[taken.id_plus_one - 1] == text)
            return {taken.id_plus_one - 1, false};
    }
    m_texts.push_back(text);
    m_slots[slot] = {hash, std::uint32_t(m_texts.size())};
    if (2 * m_texts.size() > m_slots.size())
        grow();
    return {m_texts.size() - 1, true};
}

void DistinctTexts::grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(2 * old.size(), Slot{});
    for (const Slot& taken : old) {
        if (taken.id_plus_one == 0)
            continue;
        std::size_t slot = slot_of(taken.hash);
        while (m_slots[slot].id_plus_one != 0)
            slot = (slot + 1) & (m_slots.size() - 1);
        m_slots[slot] = taken;
    }
}

} // namespace wordlark
