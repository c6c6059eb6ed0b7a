#include <gtest/gtest.h>

#include "shell/event_backlog.h"

using namespace wordlark;
using namespace std::chrono_literals;

namespace {

struct Step {
    const char* what;
    std::chrono::milliseconds held_at; // when "late" was held, counted from when "early" was
    std::chrono::milliseconds asked_at;
    const char* asked;
    std::vector<std::string> released;
};

} // namespace

TEST(EventBacklog, ReleasesWhatIsFreshUnderTheName) {
    const std::vector<Step> steps = {
        {"both fresh, oldest first", 1s, 2s, "show", {"early", "late"}},
        {"the first stale by then", 1s, 5001ms, "show", {"late"}},
        {"both stale", 0s, 5001ms, "show", {}},
        {"another name waits on", 0s, 0s, "tab", {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EventBacklog backlog;
        auto start = EventBacklog::Clock::time_point{};
        backlog.hold("show", "early", start);
        backlog.hold("show", "late", start + step.held_at);
        EXPECT_EQ(backlog.release(step.asked, start + step.asked_at), step.released);
        // Released once, never twice.
        EXPECT_TRUE(backlog.release(step.asked, start + step.asked_at).empty());
    }
}

TEST(EventBacklog, KeepsOnlyTheNewestWhenFull) {
    EventBacklog backlog;
    auto now = EventBacklog::Clock::time_point{};
    for (std::size_t i = 0; i < EventBacklog::kMost + 3; ++i)
        backlog.hold("show", std::to_string(i), now);
    auto released = backlog.release("show", now);
    ASSERT_EQ(released.size(), EventBacklog::kMost);
    EXPECT_EQ(released.front(), "3");
    EXPECT_EQ(released.back(), std::to_string(EventBacklog::kMost + 2));
}

TEST(EventBacklog, DropsWhatWaitedTooLong) {
    EventBacklog backlog;
    auto start = EventBacklog::Clock::time_point{};
    backlog.hold("show", "early", start);
    backlog.hold("show", "late", start + 3s);
    backlog.drop_stale(start + 5001ms);
    EXPECT_EQ(backlog.size(), 1u);
    backlog.drop_stale(start + 8001ms);
    EXPECT_EQ(backlog.size(), 0u);
}
