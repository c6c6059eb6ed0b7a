#pragma once

#include <string>

#include "core/app_handle.h"

namespace wordlark {

// Presses Cmd+key in the named process (the front-most one when the name is empty) through osascript and
// waits for it. The error is osascript's trimmed standard error, or "osascript spawn: ..." when it could
// not be run.
Result<void> osascript_cmd_key(const AppHandle& app, const std::string& process_name, const std::string& key);

// How a keystroke's outcome reads in the log: Ok(()) or Err("the error, escaped").
std::string keystroke_outcome(const Result<void>& outcome);

} // namespace wordlark
