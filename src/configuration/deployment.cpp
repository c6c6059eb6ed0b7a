#include "configuration/deployment.h"

#include <cstdlib>
#include <cstring>

#include "configuration/context.h"

namespace wordlark {

namespace {

// Every variable the program reads that carries a secret.
constexpr const char* kSecretVariables[] = {"WORDLARK_DEFAULT_OPENAI_KEY"};

std::string setting(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    return value ? std::string(value) : std::string(fallback);
}

} // namespace

Deployment deployment_from_environment() {
    const auto& defaults = embedded_config();
    return {
        .openai_api_base = setting("WORDLARK_OPENAI_API_BASE", defaults.openai_api_base),
        .anthropic_api_base = setting("WORDLARK_ANTHROPIC_API_BASE", defaults.anthropic_api_base),
        .search_base = setting("WORDLARK_SEARCH_BASE", defaults.search_base),
        .update_api_base = setting("WORDLARK_UPDATE_API_BASE", defaults.update_api_base),
        .support_url = setting("WORDLARK_SUPPORT_URL", defaults.support_url),
        .default_openai_key = setting("WORDLARK_DEFAULT_OPENAI_KEY", defaults.default_openai_key),
    };
}

Deployment take_deployment_from_environment() {
    Deployment deployment = deployment_from_environment();
    for (const char* variable : kSecretVariables) {
        // unsetenv only drops the pointer: the text stays in the block that /proc/<pid>/environ shows,
        // and that every forked copy of the process inherits, so it is wiped where it lies.
        char* value = std::getenv(variable);
        ::unsetenv(variable);
        if (value)
            std::memset(value, 0, std::strlen(value));
    }
    return deployment;
}

} // namespace wordlark
