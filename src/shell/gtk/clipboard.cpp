#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {
class PendingClipboard : public Clipboard {
  public:
    Result<std::string> clipboard_read_text() override {
        return make_error("the clipboard is not built yet");
    }
    Result<void> clipboard_write_text(const std::string&) override {
        return make_error("the clipboard is not built yet");
    }
    Result<void> clipboard_write_html(const std::string&, const std::string&) override {
        return make_error("the clipboard is not built yet");
    }
};
} // namespace

std::shared_ptr<Clipboard> make_gtk_clipboard(std::shared_ptr<MainThread>) {
    return std::make_shared<PendingClipboard>();
}

} // namespace wordlark
