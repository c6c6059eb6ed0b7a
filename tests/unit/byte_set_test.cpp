#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "links/byte_set.h"

using namespace wordlark;

// The searches of a set of positions against a plain scan of the same members, over ranges that start and
// end inside words, on word edges and at the ends of the set.
TEST(ByteSet, SearchesAgreeWithAPlainScan) {
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        std::size_t size = 1 + random() % 300;
        ByteSet set(size);
        std::vector<bool> plain(size);
        for (std::size_t i = 0, n = random() % 8; i < n; ++i) {
            std::size_t first = random() % size, end = std::min(size, first + 1 + random() % 80);
            set.add(first, end);
            for (std::size_t at = first; at < end; ++at)
                plain[at] = true;
        }
        for (std::size_t low = 0; low <= size; ++low) {
            std::size_t after_last = low;
            for (std::size_t end = low; end <= size; ++end) {
                if (end > low && plain[end - 1])
                    after_last = end;
                ASSERT_EQ(set.after_last(low, end), after_last) << round << " [" << low << ", " << end << ")";
            }
            std::size_t first_member = low;
            while (first_member < size && !plain[first_member])
                ++first_member;
            for (std::size_t end = low; end <= size; ++end) {
                ASSERT_EQ(set.next(low, end), std::min(first_member, end))
                    << round << " [" << low << ", " << end << ")";
                if (low < end) {
                    ASSERT_EQ(set.any(low, end), first_member < end)
                        << round << " [" << low << ", " << end << ")";
                }
            }
        }
        for (std::size_t at = 0; at < size; ++at)
            ASSERT_EQ(set.has(at), plain[at]) << at;
    }
}
