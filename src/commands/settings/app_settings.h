#pragma once

#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace wordlark {

// What a stored value must be for get_settings to give it rather than the key's default.
enum class SettingKind { Text, List, Flag, Count };

struct SettingKey {
    std::string key;
    SettingKind kind;
    nlohmann::json fallback;
};

// The keys of AppSettings in the order they are read, with their kinds and defaults.
std::span<const SettingKey> app_settings_keys();

// The default of a key of AppSettings (null for a key that is not one).
nlohmann::json setting_default(const std::string& key);

// The stored value when it has the kind, else the default.
nlohmann::json apply_setting_kind(const SettingKey& setting, const std::optional<nlohmann::json>& stored);

} // namespace wordlark
