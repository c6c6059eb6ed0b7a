#pragma once

#include <string>

#include "shell/result.h"

namespace wordlark {

// The system opener: the user's default handler for an address or a file. Safe from any thread.
class Opener {
  public:
    virtual ~Opener() = default;
    virtual Result<void> open_url_external(const std::string& url) = 0;
    virtual Result<void> open_path_external(const std::string& path) = 0;
};

} // namespace wordlark
