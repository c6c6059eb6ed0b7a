// The yardstick of the start-up and memory benchmarks: one WebKitGTK window of the floating window's size
// and nothing else. By default it loads an empty page and is realized but not shown, as the program's
// floating window is at start; with --show it is shown, and with --page-bytes N its page holds N bytes
// of text. It prints one line when the page has loaded.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string page_of(std::size_t bytes) {
    std::string page = "<!doctype html><html><body>";
    const std::string words = "<p>Some words of a page of the same size as the program's own.</p>";
    while (page.size() + words.size() < bytes)
        page += words;
    return page + "</body></html>";
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    bool show = false;
    std::size_t bytes = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show") == 0)
            show = true;
        else if (std::strcmp(argv[i], "--page-bytes") == 0 && i + 1 < argc)
            bytes = std::strtoul(argv[++i], nullptr, 10);
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 360, 420);
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show(view);
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                         if (event == WEBKIT_LOAD_FINISHED) {
                             std::printf("page loaded\n");
                             std::fflush(stdout);
                         }
                     }),
                     nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page_of(bytes).c_str(), "about:blank");
    if (show)
        gtk_widget_show(window);
    else
        gtk_widget_realize(window);
    gtk_main();
    return 0;
}
