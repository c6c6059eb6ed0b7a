#include "session/wayland/focus_return.h"

namespace wordlark::wayland {

namespace {

class FocusReturn : public Toplevels {
  public:
    std::vector<Toplevel> toplevels() const override { return {window()}; }
    Result<std::optional<Toplevel>> front_most() override { return std::optional<Toplevel>(window()); }
    Result<void> activate(const std::string& app_id) override {
        if (app_id != kFocusedBefore)
            return make_error("the desktop lists no windows: only \"" + std::string(kFocusedBefore) +
                              "\" can be found again");
        return {}; // the focus goes back to it when the popup hides
    }

  private:
    static Toplevel window() { return {kFocusedBefore, {}, true}; }
};

} // namespace

std::unique_ptr<Toplevels> make_focus_return() { return std::make_unique<FocusReturn>(); }

} // namespace wordlark::wayland
