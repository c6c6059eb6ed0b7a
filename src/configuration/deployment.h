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

// The same, taken once at start: the variables that carry a secret are read, then removed from the
// environment and wiped from the memory that held them, so that neither /proc/<pid>/environ nor any WebKit
// process, stand-in or program opened for a link shows them. Call
// before any thread or child process exists (setenv and unsetenv are not safe beside other threads).
Deployment take_deployment_from_environment();

} // namespace wordlark
