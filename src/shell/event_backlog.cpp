#include "shell/event_backlog.h"

#include <algorithm>

namespace wordlark {

void EventBacklog::drop_stale(Clock::time_point now) {
    while (!m_held.empty() && now - m_held.front().sent > kKeep)
        m_held.pop_front();
}

void EventBacklog::hold(const std::string& name, std::string dispatch, Clock::time_point now) {
    drop_stale(now);
    if (m_held.size() == kMost)
        m_held.pop_front();
    m_held.push_back({name, std::move(dispatch), now});
}

std::vector<std::string> EventBacklog::release(const std::string& name, Clock::time_point now) {
    drop_stale(now);
    std::vector<std::string> due;
    for (auto& held : m_held)
        if (held.name == name)
            due.push_back(std::move(held.dispatch));
    std::erase_if(m_held, [&](const Held& held) { return held.name == name; });
    return due;
}

} // namespace wordlark
