#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wordlark {

struct Facilities;

// Called in the running instance when the program is started again.
using SecondInstanceHandler =
    std::function<void(const std::shared_ptr<Facilities>& facilities, const std::vector<std::string>& args,
                       const std::string& cwd)>;

} // namespace wordlark
