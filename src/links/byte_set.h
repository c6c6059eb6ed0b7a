#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "links/zeroed_array.h"

namespace wordlark {

// A set of byte positions in a text, one bit each, read and written a word at a time. The words of a
// long text that the set never touches are never mapped.
class ByteSet {
  public:
    explicit ByteSet(std::size_t size) : m_words(zeroed_array<std::uint64_t>(size / 64 + 1)) {}

    bool has(std::size_t at) const { return (m_words[at / 64] >> (at % 64)) & 1; }
    // Whether any of [first, end) is in the set, which must not be empty.
    bool any(std::size_t first, std::size_t end) const {
        bool found = false;
        each_word(first, end,
                  [&](std::size_t word, std::uint64_t mask) { found = found || (m_words[word] & mask); });
        return found;
    }
    void add(std::size_t first, std::size_t end) {
        each_word(first, end, [&](std::size_t word, std::uint64_t mask) { m_words[word] |= mask; });
    }
    // The first member in [from, limit), or `limit`.
    std::size_t next(std::size_t from, std::size_t limit) const {
        for (std::size_t at = from; at < limit; at = (at / 64 + 1) * 64)
            if (std::uint64_t bits = m_words[at / 64] >> (at % 64))
                return std::min(limit, at + std::size_t(std::countr_zero(bits)));
        return limit;
    }
    // One past the last member in [low, end), or `low`.
    std::size_t after_last(std::size_t low, std::size_t end) const {
        while (end > low) {
            std::size_t word = (end - 1) / 64;
            if (std::uint64_t bits = m_words[word] & (~std::uint64_t{0} >> (63 - (end - 1) % 64)))
                return std::max(low, word * 64 + 64 - std::size_t(std::countl_zero(bits)));
            end = word * 64;
        }
        return low;
    }

  private:
    template <typename Each> static void each_word(std::size_t first, std::size_t end, Each&& each) {
        constexpr std::uint64_t all = ~std::uint64_t{0};
        for (std::size_t word = first / 64; word * 64 < end; ++word) {
            std::uint64_t mask = all;
            if (word == first / 64)
                mask &= all << (first % 64);
            if ((word + 1) * 64 > end)
                mask &= all >> (64 - end % 64);
            each(word, mask);
        }
    }

    ZeroedArray<std::uint64_t> m_words;
};

} // namespace wordlark
