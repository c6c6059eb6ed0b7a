#pragma once

#include <string>
#include <vector>

namespace wordlark {

// Whether this process may read other applications' selections and send them keys.
class Accessibility {
  public:
    virtual ~Accessibility() = default;
    virtual bool AXIsProcessTrusted() = 0;
    // What the desktop lacks for that, one sentence each; empty where it is granted or nothing more is
    // known than the answer above.
    virtual std::vector<std::string> missing() { return {}; }
};

} // namespace wordlark
