#pragma once

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wordlark {

// Finds every occurrence, overlapping ones included, of a fixed set of texts in one pass over a haystack.
// A rolling hash of the last `key_size` bytes (the shortest needle's length, at most 64) is looked up at
// every byte: first in a bit table small enough to stay in the cache, which turns most bytes away, then
// among the needles whose key falls in the same bucket and has the same hash, each checked in full. The key
// is as long as the needles allow, since needles that share a shorter tail (links whose numbers run on,
// "page/12" inside "page/125") would each be checked at every place where that tail occurs. Building it takes
// time in proportion to the number of needles, not their bytes, so a text dense with pairs costs what prose
// does.
class NeedleSearch {
  public:
    explicit NeedleSearch(const std::vector<std::string_view>& needles);

    std::size_t needle_size(int needle) const { return m_sizes[std::size_t(needle)]; }
    std::size_t longest() const { return m_longest; }
    // Whether some needle holds byte `a` followed by byte `b`: an occurrence can only cross between two
    // bytes that are such a pair.
    bool has_pair(char a, char b) const { return m_pairs[pair_of(a, b)]; }

    // Calls found(start, needle) for each occurrence that ends after `from`, in the order their ends are
    // reached; the bytes before `from` are only looked at to check a needle that starts there.
    template <typename Found> void scan(std::string_view haystack, std::size_t from, Found&& found) const {
        const std::size_t k = m_key_size;
        std::size_t end = std::max(from + 1, k);
        if (k == 0 || end > haystack.size())
            return;
        std::uint64_t hash = 0;
        std::uint32_t tail = 0;
        for (std::size_t i = end - k; i < end; ++i) {
            hash = hash * kBase + byte(haystack[i]);
            tail = tail << 8 | std::uint32_t(byte(haystack[i]));
        }
        for (;;) {
            if (may_end_with(tail & m_tail_mask) && may_end_here(hash))
                for (const Keyed& needle : bucket_of(hash)) {
                    std::string_view text(needle.data, needle.size);
                    if (needle.hash == hash && end >= text.size() &&
                        haystack.substr(end - text.size(), text.size()) == text)
                        found(end - text.size(), needle.id);
                }
            if (end == haystack.size())
                return;
            hash = hash * kBase + byte(haystack[end]) - byte(haystack[end - k]) * m_top_power;
            tail = tail << 8 | std::uint32_t(byte(haystack[end]));
            ++end;
        }
    }

  private:
    static constexpr std::size_t kMaxKey = 64;
    static constexpr std::uint64_t kBase = 0x100000001b3;
    static constexpr std::uint64_t kMix = 0x9e3779b97f4a7c15;
    static constexpr std::uint64_t kMix2 = 0xc2b2ae3d27d4eb4f;

    static std::uint64_t byte(char c) { return static_cast<unsigned char>(c); }
    static std::size_t pair_of(char a, char b) { return std::size_t(byte(a) << 8 | byte(b)); }
    // The last bytes of every needle, in a table that stays in the first-level cache: on a text dense with
    // needles the bit table is too big for it, and most bytes end no needle's last three.
    static constexpr std::size_t kTailBytes = 3;
    static std::size_t tail_bit(std::uint32_t tail) { return (tail * 0x9e3779b1u) >> 16; }
    bool may_end_with(std::uint32_t tail) const { return m_tails[tail_bit(tail)]; }
    // Two bits a key, so that few bytes that end no needle get past the table: on a text dense with
    // needles, each of those would cost a look in the groups, which are too many to stay in the cache.
    bool has_bit(std::uint64_t bit) const { return (m_bits[bit >> 6] >> (bit & 63)) & 1; }
    bool may_end_here(std::uint64_t hash) const {
        return has_bit((hash * kMix) >> m_bit_shift) && has_bit((hash * kMix2) >> m_bit_shift);
    }
    // A needle with its key's hash and its text at hand, which saves a look into memory on each candidate.
    struct Keyed {
        std::uint64_t hash;
        const char* data;
        std::uint32_t size;
        int id;
    };
    struct Needles {
        const Keyed* first;
        const Keyed* last;
        const Keyed* begin() const { return first; }
        const Keyed* end() const { return last; }
    };
    std::size_t bucket(std::uint64_t hash) const { return (hash * kMix) >> m_bucket_shift; }
    Needles bucket_of(std::uint64_t hash) const {
        std::size_t b = bucket(hash);
        return {m_keyed.data() + m_bucket_start[b], m_keyed.data() + m_bucket_start[b + 1]};
    }

    std::vector<std::uint32_t> m_sizes;
    std::size_t m_longest = 0;
    std::size_t m_key_size = 0; // 0 when there is no needle to find
    std::uint64_t m_top_power =
        1; // kBase to the power key_size, which a byte leaving the key is weighed with
    std::uint32_t m_tail_mask = 0; // the last min(key_size, kTailBytes) bytes
    std::bitset<1 << 16> m_tails, m_pairs; // by tail_bit(), and by pair_of()
    std::vector<std::uint64_t> m_bits;
    unsigned m_bit_shift = 63;
    // The needles by bucket, a power of two of them, about one needle each: 4 bytes a bucket for the start
    // of its needles in m_keyed, a table that a long list of needles keeps far more of in the cache.
    std::vector<std::uint32_t> m_bucket_start;
    unsigned m_bucket_shift = 63;
    std::vector<Keyed> m_keyed; // by bucket, each bucket's in the order of their ids
};

} // namespace wordlark
