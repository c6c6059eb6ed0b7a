// Runs export_settings with the real GTK file dialogs on a GTK main loop, the rest of the application as in
// the unit tests. The store holds "theme": "dark" first; the reply is printed as JSON when the dialog closes.
#include <gtk/gtk.h>

#include <cstdio>
#include <thread>

#include "shell/gtk/facilities.h"
#include "support/test_app.h"

using namespace wordlark;

namespace {

class GtkMainThread : public MainThread {
  public:
    void post(std::function<void()> fn) override {
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(fn)),
            [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }
    bool is_main_thread() const override { return std::this_thread::get_id() == m_thread; }

  private:
    std::thread::id m_thread = std::this_thread::get_id();
};

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    auto main_thread = std::make_shared<GtkMainThread>();
    testing::TestApp app;
    app.facilities->main_thread = main_thread;
    app.facilities->dialogs = make_gtk_dialogs(main_thread);

    std::string reply;
    std::thread task([&] {
        auto saved = testing::invoke(app.handle(), "save_settings", {{"settings", {{"theme", "dark"}}}});
        auto exported = testing::invoke(app.handle(), "export_settings", nlohmann::json::object());
        reply = exported ? exported->dump() : "rejected: " + exported.error().message;
        if (!saved)
            reply = "rejected: " + saved.error().message;
        main_thread->post([] { gtk_main_quit(); });
    });
    gtk_main();
    task.join();
    std::printf("%s\n", reply.c_str());
    return 0;
}
