#include <gdk/gdkx.h>

#include "session/x11/window_shape.h"
#include "session/x11/x11_session.h"

namespace wordlark {

namespace {

// Asks compositors that honour the hint to draw no shadow around the window.
void set_no_shadow_hint(GtkWidget* widget, gpointer) {
    GdkWindow* gdk_window = gtk_widget_get_window(widget);
    if (!gdk_window || !GDK_IS_X11_WINDOW(gdk_window))
        return;
    gulong none = 0;
    gdk_property_change(gdk_window, gdk_atom_intern_static_string("_COMPTON_SHADOW"),
                        gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(&none), 1);
}

} // namespace

void X11WindowRules::prepare(GtkWindow* window, const WindowOptions& options) {
    GtkWindowRules::prepare(window, options);
    // A window that stays opaque for want of a compositing manager gets its corners cut out instead.
    if (options.transparent && !gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(window))) &&
        options.corner_radius > 0)
        gtk::keep_rounded_shape(window, options.corner_radius);
    if (!options.shadow)
        g_signal_connect(window, "realize", G_CALLBACK(set_no_shadow_hint), nullptr);
}

// Window managers refuse to raise a window for a request without a user time, or with one older than
// the user's last input; the server's time now is one they accept.
void X11WindowRules::present(GtkWindow* window) {
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    guint32 time =
        gdk_window && GDK_IS_X11_WINDOW(gdk_window) ? gdk_x11_get_server_time(gdk_window) : GDK_CURRENT_TIME;
    gtk_window_present_with_time(window, time);
}

// A window manager's move or resize grab takes the keyboard and so sends the window a focus-out, yet the
// focus stays where it was.
bool X11WindowRules::focus_within(GtkWindow* window) {
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    if (!gdk_window || !GDK_IS_X11_WINDOW(gdk_window))
        return false;
    GdkDisplay* display = gdk_window_get_display(gdk_window);
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    const Window ours = GDK_WINDOW_XID(gdk_window);
    gdk_x11_display_error_trap_push(display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(xdisplay, &focus, &revert);
    // GDK gives the focus to a child of the toplevel; walk up towards the root to see whose it is.
    bool within = false;
    for (int depth = 0; focus != None && focus != PointerRoot && depth < 16; ++depth) {
        if (focus == ours) {
            within = true;
            break;
        }
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(xdisplay, focus, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        if (parent == root)
            break;
        focus = parent;
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    return within;
}

} // namespace wordlark
