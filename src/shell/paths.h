#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace wordlark {

// ${XDG_CONFIG_HOME:-~/.config}/<identifier>
Result<std::filesystem::path> app_data_dir(const std::string& identifier);
// ${XDG_STATE_HOME:-~/.local/state}/<identifier>
Result<std::filesystem::path> app_log_dir(const std::string& identifier);

} // namespace wordlark
