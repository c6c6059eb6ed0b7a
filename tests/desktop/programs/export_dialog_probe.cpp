// Runs export_settings with the real GTK file dialogs on a GTK main loop, the rest of the application as in
// the unit tests. The store holds "theme": "dark" first; the reply is printed as JSON when the dialog closes.
#include <gtk/gtk.h>

#include <cstdio>
#include <thread>

#include "shell/gtk/facilities.h"
#include "shell/gtk/gtk_main_thread.h"
#include "support/test_app.h"

using namespace wordlark;

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    auto main_thread = gtk::make_gtk_main_thread();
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
