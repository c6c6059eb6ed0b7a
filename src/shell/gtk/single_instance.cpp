#include "shell/gtk/facilities.h"

namespace wordlark {

bool claim_single_instance(const std::string&,
                           std::function<void(const std::vector<std::string>&, const std::string&)>) {
    return true;
}

} // namespace wordlark
