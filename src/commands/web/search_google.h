#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app_handle.h"

namespace wordlark {

// Every UTF-8 byte but ASCII letters, digits and - . _ ~ as "%XX" (upper-case hexadecimal).
std::string percent_encode(std::string_view text);

// The SearchResult of the default web search at `search_base`.
nlohmann::json default_search_result(const std::string& search_base, const std::string& query);

// A copy of the next element of `engines` from `pos` on whose `enabled` is true; `pos` moves past it.
std::optional<nlohmann::json> next_enabled_search_engine(const nlohmann::json& engines, std::size_t& pos);

// IPC command search_google: one SearchResult per enabled search engine, or the default one.
nlohmann::json search_google(const AppHandle& app, std::string query);

} // namespace wordlark
