#include "links/needle_search.h"

#include <bit>
#include <utility>

namespace wordlark {

namespace {

// The shift that keeps the top log2(size) bits of a 64-bit product, for a power-of-two size.
unsigned shift_for(std::size_t size) { return unsigned(64 - std::countr_zero(size)); }

} // namespace

NeedleSearch::NeedleSearch(const std::vector<std::string_view>& needles) : m_needles(needles) {
    for (auto needle : needles) {
        m_longest = std::max(m_longest, needle.size());
        if (!needle.empty())
            m_key_size = m_key_size == 0 ? needle.size() : std::min(m_key_size, needle.size());
    }
    m_key_size = std::min(m_key_size, kMaxKey);
    if (m_key_size == 0)
        return;
    for (std::size_t i = 0; i < m_key_size; ++i)
        m_top_power *= kBase;

    std::vector<std::pair<std::uint64_t, int>> keyed;
    for (std::size_t id = 0; id < needles.size(); ++id) {
        if (needles[id].empty())
            continue;
        std::uint64_t hash = 0;
        for (char c : needles[id].substr(needles[id].size() - m_key_size))
            hash = hash * kBase + byte(c);
        keyed.push_back({hash, int(id)});
    }
    std::sort(keyed.begin(), keyed.end());

    std::size_t groups = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i)
        groups += i == 0 || keyed[i].first != keyed[i - 1].first;
    m_groups.resize(std::bit_ceil(2 * groups));
    m_slot_shift = shift_for(m_groups.size());
    m_bits.resize(std::bit_ceil(std::max<std::size_t>(1, groups / 4)));
    m_bit_shift = shift_for(m_bits.size() * 64);
    for (std::size_t i = 0; i < keyed.size();) {
        std::size_t j = i;
        while (j < keyed.size() && keyed[j].first == keyed[i].first)
            m_grouped.push_back(keyed[j++].second);
        std::uint64_t hash = keyed[i].first;
        std::size_t slot = (hash * kMix) >> m_slot_shift;
        while (m_groups[slot].count != 0)
            slot = (slot + 1) & (m_groups.size() - 1);
        m_groups[slot] = {hash, std::uint32_t(m_grouped.size() - (j - i)), std::uint32_t(j - i)};
        for (std::uint64_t bit : {(hash * kMix) >> m_bit_shift, (hash * kMix2) >> m_bit_shift})
            m_bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        i = j;
    }
}

} // namespace wordlark
