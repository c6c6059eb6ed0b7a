#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wordlark {

// Finds every occurrence, overlapping ones included, of a fixed set of texts in one pass over a haystack
// (Aho-Corasick), in time linear in the haystack plus the number of occurrences.
class NeedleSearch {
  public:
    explicit NeedleSearch(const std::vector<std::string_view>& needles);

    std::size_t needle_size(int needle) const { return m_sizes[std::size_t(needle)]; }
    std::size_t longest() const { return m_longest; }

    // Calls found(start, needle) for each occurrence, in the order their ends are reached.
    template <typename Found> void scan(std::string_view haystack, Found&& found) const {
        int node = 0;
        for (std::size_t i = 0; i < haystack.size(); ++i) {
            node = step(node, static_cast<unsigned char>(haystack[i]));
            for (int at = m_nodes[std::size_t(node)].ends_here ? node : m_nodes[std::size_t(node)].next_end;
                 at > 0; at = m_nodes[std::size_t(at)].next_end) {
                int needle = m_nodes[std::size_t(at)].needle;
                found(i + 1 - m_sizes[std::size_t(needle)], needle);
            }
        }
    }

  private:
    struct Node {
        std::uint32_t first_edge = 0, edge_count = 0;
        int fail = 0;
        int next_end = 0; // the nearest node down the fail chain that ends a needle, 0 for none
        int needle = -1;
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
    std::vector<std::size_t> m_sizes;
    std::size_t m_longest = 0;
};

} // namespace wordlark
