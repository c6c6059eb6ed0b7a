#include "shell/gtk/compat.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace wordlark::gtk {

void evaluate_script(WebKitWebView* view, const std::string& script) {
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
}

guint32 fresh_user_time(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdk_window && GDK_IS_X11_WINDOW(gdk_window))
        return gdk_x11_get_server_time(gdk_window);
#else
    (void)window;
#endif
    return GDK_CURRENT_TIME;
}

void set_no_shadow_hint(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    if (!gdk_window || !GDK_IS_X11_WINDOW(gdk_window))
        return;
    gulong none = 0;
    gdk_property_change(gdk_window, gdk_atom_intern_static_string("_COMPTON_SHADOW"),
                        gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(&none), 1);
#else
    (void)window;
#endif
}

bool input_focus_within(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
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
#else
    (void)window;
    return false;
#endif
}

int monitor_scale(GdkMonitor* monitor) {
    int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    return scale > 0 ? scale : 1;
}

} // namespace wordlark::gtk
