#include "shell/opener.h"

#include <algorithm>

namespace wordlark {

std::string address_scheme(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 32)
        return "";
    std::string scheme(url.substr(0, colon));
    auto is_scheme_char = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '-' || c == '.';
    };
    if (!std::all_of(scheme.begin(), scheme.end(), is_scheme_char))
        return "";
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return scheme;
}

bool is_external_link(std::string_view url) {
    std::string scheme = address_scheme(url);
    auto rest = url.substr(scheme.size());
    if (scheme == "http" || scheme == "https")
        return rest.starts_with("://") && rest.size() > 3;
    return (scheme == "mailto" || scheme == "tel") && rest.size() > 1;
}

} // namespace wordlark
