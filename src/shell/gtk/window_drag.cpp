#include "shell/gtk/page_window.h"

namespace wordlark::gtk {

namespace {

using PageWindow = PageWindows::PageWindow;

// A move started from the page begins where the button went down, so the window follows the pointer
// from the spot that was pressed, however far it has moved since.
gboolean on_view_press(GtkWidget*, GdkEventButton* event, gpointer data) {
    if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
        auto* page = static_cast<PageWindow*>(data);
        page->press_x = static_cast<int>(event->x_root);
        page->press_y = static_cast<int>(event->y_root);
    }
    return FALSE;
}

} // namespace

void connect_drag_start(PageWindow& page) {
    g_signal_connect(page.view, "button-press-event", G_CALLBACK(on_view_press), &page);
}

Result<void> PageWindows::start_dragging(const std::string& label) {
    auto page = require(label);
    if (!page)
        return page.error();
    gtk_window_begin_move_drag((*page)->window, GDK_BUTTON_PRIMARY, (*page)->press_x, (*page)->press_y,
                               GDK_CURRENT_TIME);
    return {};
}

Result<void> PageWindows::toggle_maximize(const std::string& label) {
    auto page = require(label);
    if (!page)
        return page.error();
    auto* window = (*page)->window;
    if (gtk_window_is_maximized(window))
        gtk_window_unmaximize(window);
    else
        gtk_window_maximize(window);
    return {};
}

} // namespace wordlark::gtk
