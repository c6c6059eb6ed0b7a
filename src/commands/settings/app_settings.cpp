#include "commands/settings/app_settings.h"

namespace wordlark {

namespace {

// A count is a whole number from 0 to 2^64-1 written without fraction or exponent. The reader keeps
// 400.0 and 4e2 as floating point, so the parsed type tells how the number was written.
bool is_count(const nlohmann::json& value) {
    if (value.is_number_unsigned())
        return true;
    return value.is_number_integer() && value.get<std::int64_t>() >= 0;
}

bool has_kind(SettingKind kind, const nlohmann::json& value) {
    switch (kind) {
    case SettingKind::Text:
        return value.is_string();
    case SettingKind::List:
        return value.is_array();
    case SettingKind::Flag:
        return value.is_boolean();
    case SettingKind::Count:
        return is_count(value);
    }
    return false;
}

} // namespace

std::span<const SettingKey> app_settings_keys() {
    using K = SettingKind;
    static const SettingKey keys[] = {
        {"openaiKey", K::Text, ""},
        {"anthropicKey", K::Text, ""},
        {"defaultProvider", K::Text, "openai"},
        {"openaiModel", K::Text, "gpt-4-turbo"},
        {"anthropicModel", K::Text, "claude-3-5-sonnet-20241022"},
        {"hotkey", K::Text, "CmdOrCtrl+Shift+Space"},
        {"customPrompts", K::List, nlohmann::json::array()},
        {"outputMode", K::Text, "clipboard"},
        {"formattingMode", K::Text, "auto"},
        {"disabledBuiltIns", K::List, nlohmann::json::array()},
        {"customSearchEngines", K::List, nlohmann::json::array()},
        {"theme", K::Text, "light"},
        {"history", K::List, nlohmann::json::array()},
        {"favoriteActions", K::List, nlohmann::json::array()},
        {"autoEmbedLinks", K::Flag, true},
        {"customThemeColor", K::Text, ""},
        {"customHeaderColor", K::Text, ""},
        {"stickyTooltip", K::Flag, false},
        {"tooltipWidth", K::Count, 400u},
        {"tooltipHeight", K::Count, 600u},
    };
    return keys;
}

nlohmann::json setting_default(const std::string& key) {
    for (const auto& setting : app_settings_keys())
        if (setting.key == key)
            return setting.fallback;
    return nullptr;
}

nlohmann::json apply_setting_kind(const SettingKey& setting, const std::optional<nlohmann::json>& stored) {
    if (stored && has_kind(setting.kind, *stored))
        return *stored;
    return setting.fallback;
}

} // namespace wordlark
