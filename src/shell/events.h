#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "base/result.h"

namespace wordlark {

// Delivers a named event with a JSON payload to every page that listens to it. Safe from any thread.
class Events {
  public:
    virtual ~Events() = default;
    virtual Result<void> emit_event(const std::string& name, const nlohmann::json& payload) = 0;
};

} // namespace wordlark
