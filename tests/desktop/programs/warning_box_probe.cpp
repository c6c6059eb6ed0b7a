// Runs the show_warning command against the real GTK dialogs, as the program does: the command on a
// worker thread, the box on the GTK main loop. Prints the command's reply once the box has been closed.
#include <gtk/gtk.h>

#include <iostream>
#include <thread>

#include "commands/windows/show_warning.h"
#include "shell/gtk/facilities.h"
#include "shell/gtk/gtk_main_thread.h"

using namespace wordlark;

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    std::string message = argc > 1 ? argv[1] : "";
    auto main_thread = gtk::make_gtk_main_thread();
    auto facilities = std::make_shared<Facilities>();
    facilities->main_thread = main_thread;
    facilities->dialogs = make_gtk_dialogs(main_thread);
    AppHandle app(facilities, std::make_shared<AppState>(nullptr));

    std::thread task([&] {
        nlohmann::json reply = show_warning(app, message);
        std::cout << reply.dump() << std::endl;
        main_thread->post([] { gtk_main_quit(); });
    });
    gtk_main();
    task.join();
    return 0;
}
