#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace wordlark {

// The system's credential store: secret values kept under a name. Safe from any thread. A call may wait
// for the user to answer an unlock prompt, without end.
class Credentials {
  public:
    virtual ~Credentials() = default;
    virtual bool available() = 0;
    virtual Result<std::optional<std::string>> read_secret(const std::string& name) = 0;
    virtual Result<void> store_secret(const std::string& name, const std::string& value) = 0;
    // Makes every waiting and later call fail at once: the program is ending.
    virtual void give_up() {}
    // True once a call failed because the user declined to unlock the credential store, or after give_up:
    // it is not to be asked again in this run. Any other failure may pass (a service that stopped, went
    // or was replaced).
    virtual bool declined() const { return false; }
};

} // namespace wordlark
