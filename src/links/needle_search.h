#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wordlark {

// Finds every occurrence, overlapping ones included, of a fixed set of texts in one pass over a haystack.
// An Aho-Corasick automaton finds the needles' last (at most 32) bytes, and each find is checked against
// the rest of the needles that end so. Keeping the automaton to the ends keeps it small enough to stay in
// the cache when the needles are long pieces of prose, which the haystack would walk deep into.
class NeedleSearch {
  public:
    explicit NeedleSearch(const std::vector<std::string_view>& needles);

    std::size_t needle_size(int needle) const { return m_needles[std::size_t(needle)].size(); }
    std::size_t longest() const { return m_longest; }

    // Calls found(start, needle) for each occurrence that ends after `from`, in the order their ends are
    // reached; the bytes before `from` are only looked at to check a needle that starts there.
    template <typename Found> void scan(std::string_view haystack, std::size_t from, Found&& found) const {
        int node = 0;
        for (std::size_t i = from - std::min(from, tail_size - 1); i < haystack.size(); ++i) {
            node = step(node, static_cast<unsigned char>(haystack[i]));
            for (int at = m_nodes[std::size_t(node)].ends_here ? node : m_nodes[std::size_t(node)].next_end;
                 at > 0; at = m_nodes[std::size_t(at)].next_end) {
                const Tail& tail = m_tails[std::size_t(m_nodes[std::size_t(at)].tail)];
                for (int needle : tail.needles) {
                    std::string_view text = m_needles[std::size_t(needle)];
                    std::size_t end = i + 1, head = text.size() - tail.size;
                    if (end > from && end >= text.size() &&
                        haystack.substr(end - text.size(), head) == text.substr(0, head))
                        found(end - text.size(), needle);
                }
            }
        }
    }

  private:
    static constexpr std::size_t tail_size = 32;

    struct Node {
        std::uint32_t first_edge = 0, edge_count = 0;
        int fail = 0;
        int next_end = 0; // the nearest node down the fail chain that ends a needle, 0 for none
        int tail = -1;
        bool ends_here = false;
    };
    struct Edge {
        unsigned char byte;
        int to;
    };

    int child(int node, unsigned char byte) const {
        const Node& n = m_nodes[std::size_t(node)];
        for (std::uint32_t e = n.first_edge; e < n.first_edge + n.edge_count; ++e)
            if (m_edges[e].byte == byte)
                return m_edges[e].to;
        return -1;
    }
    int step(int node, unsigned char byte) const {
        while (node != 0) {
            if (int to = child(node, byte); to >= 0)
                return to;
            node = m_nodes[std::size_t(node)].fail;
        }
        return m_root[byte];
    }

    std::vector<Node> m_nodes;
    std::vector<Edge> m_edges;
    std::array<int, 256> m_root{};
    struct Tail {
        std::size_t size;
        std::vector<int> needles;
    };
    std::vector<Tail> m_tails;
    std::vector<std::string_view> m_needles;
    std::size_t m_longest = 0;
};

} // namespace wordlark
