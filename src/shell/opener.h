#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace wordlark {

// The system opener: the user's default handler for an address or a file. Safe from any thread.
class Opener {
  public:
    virtual ~Opener() = default;
    virtual Result<void> open_url_external(const std::string& url) = 0;
    virtual Result<void> open_path_external(const std::string& path) = 0;
};

// Whether an address may go to the opener from the pages: web, mail and telephone addresses only. Anything
// else (file:, javascript:, a bare path, another scheme) could open local files or run a program.
bool is_external_link(std::string_view url);

// The scheme of an address for a log line ("file"), or "" when it has none that could be one.
std::string address_scheme(std::string_view url);

} // namespace wordlark
