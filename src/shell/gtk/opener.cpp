#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {
class PendingOpener : public Opener {
  public:
    Result<void> open_url_external(const std::string&) override {
        return make_error("the opener is not built yet");
    }
    Result<void> open_path_external(const std::string&) override {
        return make_error("the opener is not built yet");
    }
};
} // namespace

std::shared_ptr<Opener> make_gio_opener() { return std::make_shared<PendingOpener>(); }

} // namespace wordlark
