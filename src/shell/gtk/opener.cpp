#include <gio/gio.h>

#include "shell/gtk/facilities.h"
#include "shell/gtk/gobject_holders.h"

namespace wordlark {

namespace {

// The user's default application for an address or a file, through GIO. Safe from any thread.
class GioOpener : public Opener {
  public:
    Result<void> open_url_external(const std::string& url) override { return launch(url); }

    Result<void> open_path_external(const std::string& path) override {
        auto file = gtk::GObjectRef<GFile>::adopt(g_file_new_for_path(path.c_str()));
        gtk::GCharPtr uri(g_file_get_uri(file.get()));
        if (!uri)
            return make_error("cannot open " + path);
        return launch(uri.get());
    }

  private:
    static Result<void> launch(const std::string& uri) {
        GError* raw = nullptr;
        if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw))
            return {};
        gtk::GErrorPtr error(raw);
        return make_error(gtk::error_text(error.get(), "cannot open " + uri));
    }
};

} // namespace

std::shared_ptr<Opener> make_gio_opener() { return std::make_shared<GioOpener>(); }

} // namespace wordlark
