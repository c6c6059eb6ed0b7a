#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <chrono>
#include <thread>

#include <sys/wait.h>

#include "shell/gtk/facilities.h"
#include "shell/gtk/gobject_holders.h"

namespace wordlark {

namespace {

// A handler that cannot open the address (a browser that fails to start) ends within this time; so does
// one that hands the address to a window already open. One still running by then has opened it.
constexpr auto handler_start_time = std::chrono::seconds(2);

// How the handler started as `pid` fared: success unless it ended with a failure within its start time.
// A handler still running is reaped by the main loop when it ends.
Result<void> await_handler_start(GPid pid, const std::string& name) {
    auto deadline = std::chrono::steady_clock::now() + handler_start_time;
    int status = 0;
    while (true) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0)
            return {}; // no longer ours to wait for
        if (std::chrono::steady_clock::now() >= deadline) {
            g_child_watch_add(
                pid, [](GPid ended, gint, gpointer) { g_spawn_close_pid(ended); }, nullptr);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    std::string how = WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                        : "signal " + std::to_string(WTERMSIG(status));
    return make_error(name + " could not open the address (it ended with " + how + ")");
}

// The user's default application for an address or a file, through GIO. Safe from any thread.
class GioOpener : public Opener {
  public:
    // The address goes to the scheme's handler, which is watched while it starts, so that a browser
    // that cannot open it is a failure and not a success.
    Result<void> open_url_external(const std::string& url) override {
        const char* scheme = g_uri_peek_scheme(url.c_str());
        auto handler = gtk::GObjectRef<GAppInfo>::adopt(scheme ? g_app_info_get_default_for_uri_scheme(scheme)
                                                               : nullptr);
        if (!handler || !G_IS_DESKTOP_APP_INFO(handler.get()))
            return launch(url);
        GList uris{const_cast<char*>(url.c_str()), nullptr, nullptr};
        GPid pid = 0;
        GError* raw = nullptr;
        bool launched = g_desktop_app_info_launch_uris_as_manager(
            G_DESKTOP_APP_INFO(handler.get()), &uris, nullptr,
            GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr,
            [](GDesktopAppInfo*, GPid started, gpointer data) { *static_cast<GPid*>(data) = started; }, &pid,
            &raw);
        gtk::GErrorPtr error(raw);
        if (!launched)
            return make_error(gtk::error_text(error.get(), "cannot open " + url));
        // A handler started over D-Bus has no process of ours to watch.
        if (pid <= 0)
            return {};
        return await_handler_start(pid, g_app_info_get_display_name(handler.get()));
    }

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
