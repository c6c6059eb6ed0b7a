#include "shell/message_parts.h"

namespace wordlark {

std::optional<std::string> MessageParts::add(long long id, std::string_view text, bool last) {
    auto found = m_open.find(id);
    if (!last) {
        if (found == m_open.end())
            m_open.emplace(id, text);
        else
            found->second.append(text);
        return std::nullopt;
    }
    if (found == m_open.end())
        return std::string(text);
    std::string whole = std::move(found->second);
    m_open.erase(found);
    whole.append(text);
    return whole;
}

} // namespace wordlark
