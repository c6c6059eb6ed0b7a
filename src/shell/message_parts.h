#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wordlark {

// The messages a page sends in parts, put together again: a long text is handed over a piece at a time
// so that the page is never held up by one large copy. Not thread-safe: one owner, one thread.
class MessageParts {
  public:
    // Appends a part of message `id`; gives the whole text with its last part, and forgets it.
    std::optional<std::string> add(long long id, std::string_view text, bool last);
    std::size_t open() const { return m_open.size(); }
    // The page that sent them is gone; what it did not finish is dropped.
    void clear() { m_open.clear(); }

  private:
    std::map<long long, std::string> m_open;
};

} // namespace wordlark
