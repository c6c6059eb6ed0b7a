#include "shell/paths.h"

#include <cstdlib>

namespace wordlark {

namespace {

Result<std::filesystem::path> xdg_dir(const char* variable, const char* fallback_below_home,
                                      const std::string& identifier) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return std::filesystem::path(value) / identifier;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return make_error("the home folder is unknown (HOME is not set)");
    return std::filesystem::path(home) / fallback_below_home / identifier;
}

} // namespace

Result<std::filesystem::path> app_data_dir(const std::string& identifier) {
    return xdg_dir("XDG_CONFIG_HOME", ".config", identifier);
}

Result<std::filesystem::path> app_log_dir(const std::string& identifier) {
    return xdg_dir("XDG_STATE_HOME", ".local/state", identifier);
}

} // namespace wordlark
