#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace wordlark {

// Names of the shell's own operations carry a facility prefix ("event.listen"); application commands
// never contain a dot, so the two cannot be confused.
bool is_shell_operation(const std::string& name);

// The grant of config/capabilities/default.json: which windows may call which shell operations, and
// whether only our own pages may. Immutable once built; safe from any thread.
class AccessCheck {
  public:
    static Result<AccessCheck> from_capability(const nlohmann::json& capability);

    // Fine, or the refusal text the page's promise is rejected with.
    Result<void> check(const std::string& operation, const std::string& window_label, bool local_page) const;

    const std::set<std::string>& windows() const { return m_windows; }
    const std::set<std::string>& operations() const { return m_operations; }

  private:
    std::set<std::string> m_windows;
    std::set<std::string> m_operations;
    bool m_local_only = true;
};

} // namespace wordlark
