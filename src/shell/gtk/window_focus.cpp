#include "shell/gtk/page_window.h"

#include "session/window_rules.h"

namespace wordlark::gtk {

namespace {

using PageWindow = PageWindows::PageWindow;

void notify(PageWindow& page, WindowEvent event) {
    if (page.watcher)
        page.watcher(event);
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
    notify(*static_cast<PageWindow*>(data), WindowEvent::FocusGained);
    return FALSE;
}

gboolean on_focus_out(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto* page = static_cast<PageWindow*>(data);
    if (page->rules->focus_within(GTK_WINDOW(widget)))
        return FALSE;
    notify(*page, WindowEvent::FocusLost);
    return FALSE;
}

} // namespace

void connect_focus_rules(PageWindow& page) {
    g_signal_connect(page.window, "focus-in-event", G_CALLBACK(on_focus_in), &page);
    g_signal_connect(page.window, "focus-out-event", G_CALLBACK(on_focus_out), &page);
}

Result<void> PageWindows::watch_window_events(const std::string& label,
                                              std::function<void(WindowEvent)> handler) {
    return on_window(label, [&](PageWindow& page) -> Result<void> {
        page.watcher = std::move(handler);
        return {};
    });
}

Result<void> PageWindows::focus_window(const std::string& label) {
    return on_window(label, [&](PageWindow& page) -> Result<void> {
        page.rules->present(page.window);
        return {};
    });
}

} // namespace wordlark::gtk
