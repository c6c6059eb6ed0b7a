#include "links/needle_search.h"

#include <bit>

namespace wordlark {

namespace {

// The shift that keeps the top log2(size) bits of a 64-bit product, for a power-of-two size.
unsigned shift_for(std::size_t size) { return unsigned(64 - std::countr_zero(size)); }

} // namespace

NeedleSearch::NeedleSearch(const std::vector<std::string_view>& needles) {
    m_sizes.reserve(needles.size());
    for (auto needle : needles) {
        m_sizes.push_back(std::uint32_t(needle.size()));
        for (std::size_t i = 1; i < needle.size(); ++i)
            m_pairs.set(pair_of(needle[i - 1], needle[i]));
        m_longest = std::max(m_longest, needle.size());
        if (!needle.empty())
            m_key_size = m_key_size == 0 ? needle.size() : std::min(m_key_size, needle.size());
    }
    m_key_size = std::min(m_key_size, kMaxKey);
    if (m_key_size == 0)
        return;
    for (std::size_t i = 0; i < m_key_size; ++i)
        m_top_power *= kBase;
    m_tail_mask = std::uint32_t((std::uint64_t{1} << (8 * std::min(m_key_size, kTailBytes))) - 1);

    std::vector<std::uint64_t> key_of(needles.size());
    std::size_t keyed = 0;
    for (std::size_t id = 0; id < needles.size(); ++id) {
        if (needles[id].empty())
            continue;
        std::uint64_t hash = 0;
        for (char c : needles[id].substr(needles[id].size() - m_key_size))
            hash = hash * kBase + byte(c);
        key_of[id] = hash;
        ++keyed;
        std::uint32_t tail = 0;
        for (char c : needles[id].substr(needles[id].size() - std::min(m_key_size, kTailBytes)))
            tail = tail << 8 | std::uint32_t(byte(c));
        m_tails.set(tail_bit(tail));
    }

    // A counting sort by bucket, filled from the last id with each bucket's start counting down from its
    // end, which keeps the building linear and the ids of a bucket in order.
    std::size_t buckets = std::bit_ceil(std::max<std::size_t>(2, keyed));
    m_bucket_shift = shift_for(buckets);
    m_bucket_start.assign(buckets + 1, 0);
    for (std::size_t id = 0; id < needles.size(); ++id)
        if (!needles[id].empty())
            ++m_bucket_start[bucket(key_of[id])];
    for (std::size_t b = 1; b <= buckets; ++b)
        m_bucket_start[b] += m_bucket_start[b - 1];
    m_keyed.resize(keyed);
    for (std::size_t id = needles.size(); id-- > 0;)
        if (!needles[id].empty())
            m_keyed[--m_bucket_start[bucket(key_of[id])]] = {key_of[id], needles[id].data(),
                                                             std::uint32_t(needles[id].size()), int(id)};

    m_bits.resize(std::bit_ceil(std::max<std::size_t>(1, keyed / 4)));
    m_bit_shift = shift_for(m_bits.size() * 64);
    for (const Keyed& needle : m_keyed)
        for (std::uint64_t bit : {(needle.hash * kMix) >> m_bit_shift, (needle.hash * kMix2) >> m_bit_shift})
            m_bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
}

} // namespace wordlark
