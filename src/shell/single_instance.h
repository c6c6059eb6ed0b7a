#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wordlark {

class AppHandle;

// Called in the running instance when the program is started again.
using SecondInstanceHandler =
    std::function<void(const AppHandle& app, const std::vector<std::string>& args, const std::string& cwd)>;

} // namespace wordlark
