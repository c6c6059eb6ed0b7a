#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "links/byte_set.h"
#include "links/zeroed_array.h"

namespace wordlark {

// The pieces of a text that replacements took, each with the text that stands in its place, kept flat: the
// stretches in one vector, found by position through two arrays of chains, one per 64 bytes of the text,
// and a bit for every byte of the text that a stretch took. A stretch is never changed; replacing one makes
// a new one with a new id, so that an id also tells which version of a place it meant.
class Stretches {
  public:
    struct Stretch {
        std::size_t first, end; // the text's bytes [first, end), never empty
        std::string_view text;
    };
    using Id = std::uint32_t; // 0 is none

    explicit Stretches(std::size_t text_size);
    void reserve(std::size_t stretches) { m_stretches.reserve(stretches); }

    // Whether a stretch, live or replaced by a live one, took the byte at `at`.
    bool taken(std::size_t at) const { return m_taken.has(at); }
    // The first taken byte in [from, limit), or `limit`.
    std::size_t next_taken(std::size_t from, std::size_t limit) const { return m_taken.next(from, limit); }
    // One past the last taken byte in [low, end), or `low`.
    std::size_t after_last_taken(std::size_t low, std::size_t end) const {
        return m_taken.after_last(low, end);
    }
    // Taking bytes is for good: the stretch that replaces others takes what they took.
    void take(std::size_t first, std::size_t end) { m_taken.add(first, end); }

    Id starting_at(std::size_t first) const;
    Id ending_at(std::size_t end) const;
    const Stretch& operator[](Id id) const { return m_stretches[id - 1].stretch; }
    bool live(Id id) const { return m_stretches[id - 1].live; }

    // A stretch whose text lives as long as this, or one it keeps itself.
    Id add(std::size_t first, std::size_t end, std::string_view text);
    Id add(std::size_t first, std::size_t end, std::string text);
    void remove(Id id);

  private:
    struct Entry {
        Stretch stretch;
        Id next_starting = 0, next_ending = 0; // in the chains of the blocks of `first` and `end - 1`
        std::uint32_t kept = 0;                // 1 + its text's index in m_kept, or 0
        bool live = true;
    };
    static std::size_t block(std::size_t at) { return at / 64; }

    std::vector<Entry> m_stretches;
    ZeroedArray<Id> m_starting, m_ending; // the chains' heads, 0 for an empty chain
    ByteSet m_taken;
    std::deque<std::string> m_kept; // a deque, so that a text never moves
};

} // namespace wordlark
