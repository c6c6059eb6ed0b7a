#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace wordlark {

// Numbers texts by their first occurrence in a sequence: equal texts get the same id, new ones the next.
// The ids sit in one open-addressing table with each text's hash, so that a text dense with pairs costs
// one look into memory a text rather than a node allocated and chased.
class DistinctTexts {
  public:
    explicit DistinctTexts(std::size_t expected = 0);

    // The id of `text`, and whether it is new.
    std::pair<std::size_t, bool> add(std::string_view text);
    const std::vector<std::string_view>& texts() const { return m_texts; }
    std::vector<std::string_view> take_texts() { return std::move(m_texts); }

  private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t id_plus_one = 0; // 0 marks a free slot
    };
    void grow();
    std::size_t slot_of(std::uint32_t hash) const { return hash & (m_slots.size() - 1); }

    std::vector<std::string_view> m_texts;
    std::vector<Slot> m_slots; // a power of two in size, at most half full
};

} // namespace wordlark
