#pragma once

namespace wordlark {

// Whether this process may read other applications' selections and send them keys.
class Accessibility {
  public:
    virtual ~Accessibility() = default;
    virtual bool AXIsProcessTrusted() = 0;
};

} // namespace wordlark
