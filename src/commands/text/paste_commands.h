#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// The floating window's ways of putting a result back into the application the text came from.
nlohmann::json paste_text(const AppHandle& app, std::string text);
nlohmann::json paste_html(const AppHandle& app, std::string html, std::string text);
nlohmann::json paste_formatted_text(const AppHandle& app, std::string text, std::string formatting_mode);
nlohmann::json check_pasteable(const AppHandle& app);

} // namespace wordlark
