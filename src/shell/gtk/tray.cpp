#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {
class PendingTray : public Tray {
  public:
    Result<void> create_tray(TrayOptions) override { return {}; }
};
} // namespace

std::shared_ptr<Tray> make_status_notifier_tray(std::shared_ptr<MainThread>, const std::string&) {
    return std::make_shared<PendingTray>();
}

} // namespace wordlark
