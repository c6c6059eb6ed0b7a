#include "links/needle_search.h"

#include <algorithm>
#include <deque>
#include <map>

namespace wordlark {

NeedleSearch::NeedleSearch(const std::vector<std::string_view>& needles) {
    // The trie of the ends, with each node's children in a map while it is built.
    std::vector<std::map<unsigned char, int>> children(1);
    std::vector<int> tail_at(1, -1);
    m_needles = needles;
    for (std::size_t id = 0; id < needles.size(); ++id) {
        m_longest = std::max(m_longest, needles[id].size());
        if (needles[id].empty())
            continue;
        std::string_view end =
            needles[id].substr(needles[id].size() - std::min(tail_size, needles[id].size()));
        int node = 0;
        for (char c : end) {
            auto [it, added] = children[std::size_t(node)].try_emplace(static_cast<unsigned char>(c), 0);
            if (added) {
                it->second = int(children.size());
                children.emplace_back();
                tail_at.push_back(-1);
            }
            node = it->second;
        }
        if (tail_at[std::size_t(node)] < 0) {
            tail_at[std::size_t(node)] = int(m_tails.size());
            m_tails.push_back({end.size(), {}});
        }
        m_tails[std::size_t(tail_at[std::size_t(node)])].needles.push_back(int(id));
    }

    m_nodes.resize(children.size());
    for (std::size_t node = 0; node < children.size(); ++node) {
        m_nodes[node].first_edge = std::uint32_t(m_edges.size());
        m_nodes[node].edge_count = std::uint32_t(children[node].size());
        m_nodes[node].tail = tail_at[node];
        m_nodes[node].ends_here = tail_at[node] >= 0;
        for (auto [byte, to] : children[node])
            m_edges.push_back({byte, to});
    }
    for (auto [byte, to] : children[0])
        m_root[byte] = to;

    // Fail links breadth first: a node's fail is the longest proper suffix of its text that is in the trie.
    std::deque<int> queue;
    for (auto [byte, to] : children[0])
        queue.push_back(to);
    while (!queue.empty()) {
        int node = queue.front();
        queue.pop_front();
        Node& n = m_nodes[std::size_t(node)];
        int fail = n.fail;
        n.next_end = m_nodes[std::size_t(fail)].ends_here ? fail : m_nodes[std::size_t(fail)].next_end;
        for (auto [byte, to] : children[std::size_t(node)]) {
            m_nodes[std::size_t(to)].fail = step(fail, byte);
            queue.push_back(to);
        }
    }
}

} // namespace wordlark
