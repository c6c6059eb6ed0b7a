#pragma once

#include <string>

namespace wordlark {

// Where this deployment talks to. Defaults come from config/app.json; WORDLARK_* variables override them.
struct Deployment {
    std::string openai_api_base;
    std::string anthropic_api_base;
    std::string search_base;
    std::string update_api_base;
    std::string support_url;
    std::string default_openai_key;
};

// The built-in defaults with the environment's overrides applied.
Deployment deployment_from_environment();

} // namespace wordlark
