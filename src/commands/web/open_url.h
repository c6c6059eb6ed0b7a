#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// IPC command open_url: hands a web, mail or telephone address to the system opener and drops any
// other, with a line in the debug log. Replies a SuccessReply: a dropped address or an opener that failed
// is a failure with its reason.
nlohmann::json open_url(const AppHandle& app, std::string url);

} // namespace wordlark
