#include "session/gtk/gtk_window_rules.h"

#include "session/gtk/primary_guard.h"
#include "session/gtk/resize_edges.h"

namespace wordlark::gtk {

void GtkWindowRules::prepare(GtkWindow* window, const WindowOptions& options) {
    GtkWidget* widget = GTK_WIDGET(window);
    if (options.keep_others_selection)
        keep_primary_with_others_while_shown(widget);
    // Without a compositing manager nothing blends a window with what lies below: the transparent parts
    // of an RGBA window would show black. Such a window keeps the ordinary visual and its background.
    GdkScreen* screen = gtk_widget_get_screen(widget);
    if (options.transparent && gdk_screen_is_composited(screen)) {
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen))
            gtk_widget_set_visual(widget, visual);
        gtk_widget_set_app_paintable(widget, TRUE);
    }
    gtk_window_set_keep_above(window, options.always_on_top);
    // A borderless window kept above the others is a utility panel; tiling window managers float such a
    // window at its own size instead of giving it a tile.
    if (!options.decorations && options.always_on_top)
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
}

GtkWidget* GtkWindowRules::frame(GtkWidget* content, const WindowOptions& options) {
    if (options.resizable && !options.decorations)
        return with_resize_edges(content);
    return content;
}

void GtkWindowRules::present(GtkWindow* window) { gtk_window_present_with_time(window, GDK_CURRENT_TIME); }

void GtkWindowRules::place(GtkWindow* window, int x, int y) { gtk_window_move(window, x, y); }

bool GtkWindowRules::focus_within(GtkWindow*) { return false; }

} // namespace wordlark::gtk
