#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {
class PendingAccessibility : public Accessibility {
  public:
    bool AXIsProcessTrusted() override { return false; }
};
} // namespace

std::shared_ptr<Accessibility> make_xtest_accessibility() { return std::make_shared<PendingAccessibility>(); }

} // namespace wordlark
