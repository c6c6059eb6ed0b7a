#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {
class PendingShortcuts : public Shortcuts {
  public:
    Result<void> unregister_all() override { return {}; }
    Result<void> register_global_shortcut(const std::string&, std::function<void(ShortcutState)>) override {
        return make_error("global shortcuts are not built yet");
    }
};
} // namespace

std::shared_ptr<Shortcuts> make_x11_shortcuts(std::shared_ptr<MainThread>) {
    return std::make_shared<PendingShortcuts>();
}

} // namespace wordlark
