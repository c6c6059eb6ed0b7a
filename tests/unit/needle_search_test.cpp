#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "links/needle_search.h"

using namespace wordlark;

namespace {

using Hit = std::pair<std::size_t, int>; // start, needle

// Every occurrence ending after `from`, ordered by end, as a plain search of each needle finds them.
std::vector<Hit> plain_search(std::string_view haystack, const std::vector<std::string_view>& needles,
                              std::size_t from) {
    std::vector<std::tuple<std::size_t, int, std::size_t>> found; // end, needle, start
    for (int id = 0; id < int(needles.size()); ++id) {
        std::string_view needle = needles[std::size_t(id)];
        if (needle.empty())
            continue;
        for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
             at = haystack.find(needle, at + 1))
            if (at + needle.size() > from)
                found.push_back({at + needle.size(), id, at});
    }
    std::sort(found.begin(), found.end());
    std::vector<Hit> hits;
    for (auto [end, id, start] : found)
        hits.push_back({start, id});
    return hits;
}

} // namespace

TEST(NeedleSearch, FindsWhatAPlainSearchFinds) {
    const std::string long_needle(40, 'a');
    const std::vector<std::tuple<std::string, std::vector<std::string_view>, std::size_t>> cases = {
        {"abcabcabc", {"abc", "bca", "cab"}, 0},
        {"aaaaaa", {"aa", "aaa"}, 0},
        {"aaaaaa", {"aa", "aaa"}, 4},
        {"xx" + long_needle + "yy", {long_needle, "aay", "xa"}, 0},
        {"a long needle of prose here, and a short one", {"long needle of prose here, and a", "one", ""}, 3},
        {"no match here", {"absent", "also absent"}, 0},
        {"short", {"much longer than the haystack"}, 0},
        {"", {"a"}, 0},
        {"édition é", {"é", "dition é"}, 0},
    };
    for (const auto& [haystack, needles, from] : cases) {
        std::vector<Hit> hits;
        NeedleSearch(needles).scan(haystack, from, [&](std::size_t start, int id) {
            hits.push_back({start, id});
        });
        auto end_of = [&](const Hit& hit) { return hit.first + needles[std::size_t(hit.second)].size(); };
        EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                                   [&](const Hit& a, const Hit& b) { return end_of(a) < end_of(b); }));
        std::sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
            return std::pair(end_of(a), a.second) < std::pair(end_of(b), b.second);
        });
        auto expected = plain_search(haystack, needles, from);
        EXPECT_EQ(hits, expected) << "haystack \"" << haystack << "\" from " << from;
    }
}

TEST(NeedleSearch, ManyNeedlesOfOneLength) {
    std::string haystack;
    std::vector<std::string> owned;
    for (int i = 0; i < 5000; ++i) {
        owned.push_back("item" + std::to_string(100000 + i));
        haystack += owned.back() + (i % 3 ? " " : "\n");
    }
    std::vector<std::string_view> needles(owned.begin(), owned.end());
    std::vector<Hit> hits;
    NeedleSearch(needles).scan(haystack, 0, [&](std::size_t start, int id) { hits.push_back({start, id}); });
    EXPECT_EQ(hits, plain_search(haystack, needles, 0));
}
