#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {
class PendingDialogs : public Dialogs {
  public:
    void show_message_dialog(const std::string&, const std::string&, MessageKind) override {}
    bool show_confirm_dialog(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> pick_open_file(const std::string&, const FileFilter&) override { return {}; }
    std::optional<std::string> pick_save_file(const std::string&, const FileFilter&,
                                              const std::string&) override {
        return {};
    }
};
} // namespace

std::shared_ptr<Dialogs> make_gtk_dialogs(std::shared_ptr<MainThread>) {
    return std::make_shared<PendingDialogs>();
}

} // namespace wordlark
