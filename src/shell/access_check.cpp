#include "shell/access_check.h"

namespace wordlark {

bool is_shell_operation(const std::string& name) { return name.find('.') != std::string::npos; }

namespace {

Result<std::set<std::string>> string_set(const nlohmann::json& capability, const char* key) {
    auto found = capability.find(key);
    if (found == capability.end() || !found->is_array())
        return make_error(std::string("the capability has no list \"") + key + "\"");
    std::set<std::string> names;
    for (const auto& name : *found) {
        if (!name.is_string() || name.get<std::string>().empty())
            return make_error(std::string("the capability's \"") + key + "\" holds a non-name");
        if (!names.insert(name.get<std::string>()).second)
            return make_error(std::string("the capability's \"") + key + "\" repeats " +
                              name.get<std::string>());
    }
    return names;
}

} // namespace

Result<AccessCheck> AccessCheck::from_capability(const nlohmann::json& capability) {
    if (!capability.is_object())
        return make_error("the capability is not a JSON object");
    auto windows = TRY(string_set(capability, "windows"));
    auto operations = TRY(string_set(capability, "permissions"));
    auto local = capability.find("local");
    if (local == capability.end() || !local->is_boolean())
        return make_error("the capability does not say whether it is for local pages only");
    AccessCheck check;
    check.m_windows = std::move(windows);
    check.m_operations = std::move(operations);
    check.m_local_only = local->get<bool>();
    return check;
}

Result<void> AccessCheck::check(const std::string& operation, const std::string& window_label,
                                bool local_page) const {
    if (m_local_only && !local_page)
        return make_error("Refused " + operation + ": the page is not one of the application's own");
    if (!m_windows.contains(window_label))
        return make_error("Refused " + operation + ": window \"" + window_label + "\" has no grant");
    if (!m_operations.contains(operation))
        return make_error("Refused " + operation + ": not granted to window \"" + window_label + "\"");
    return {};
}

} // namespace wordlark
