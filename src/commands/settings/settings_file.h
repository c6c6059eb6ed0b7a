#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "shell/dialogs.h"

namespace wordlark {

// The file dialogs' one filter: "JSON Files", *.json.
FileFilter json_file_filter();

// The forms of SettingsFileReply.
nlohmann::json settings_file_done(const std::string& path);
nlohmann::json settings_file_canceled();
nlohmann::json settings_file_failed(const std::string& error);

// Writes an export file at the chosen path, whole or not at all. A symbolic link is written through to
// its target, and a file that exists keeps its permissions.
Result<void> write_settings_file(const std::string& path, const std::string& text);

} // namespace wordlark
