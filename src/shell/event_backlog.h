#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace wordlark {

// Events sent to a page before it listened to their name: a page that is still loading, or one that
// subscribes a moment after it was created, gets them once it listens instead of losing them. What waits
// is kept for a few seconds and only so many at once, so a page that never listens costs nothing lasting.
// Not thread-safe: one owner, one thread.
class EventBacklog {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kKeep{5};
    static constexpr std::size_t kMost = 32;

    // Keeps one event (its dispatch, ready to run in the page) under its name.
    void hold(const std::string& name, std::string dispatch, Clock::time_point now);
    // The dispatches waiting under `name` that are still fresh, oldest first; they leave the backlog.
    std::vector<std::string> release(const std::string& name, Clock::time_point now);
    std::size_t size() const { return m_held.size(); }
    // Lets go of what has waited longer than kKeep.
    void drop_stale(Clock::time_point now);

  private:
    struct Held {
        std::string name;
        std::string dispatch;
        Clock::time_point sent;
    };
    std::deque<Held> m_held;
};

} // namespace wordlark
