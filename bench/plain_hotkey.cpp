// The yardstick of the hotkey benchmark: a plain GTK program that grabs Control+Shift+space on the root
// window and, on its press, shows a window it built and realized at start. The window hides when it loses
// the focus, as the floating window does. It prints one line once the key is grabbed.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>

namespace {

KeyCode grabbed_key = 0;
constexpr unsigned kModifiers = ControlMask | ShiftMask;
constexpr unsigned kLocks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

GdkFilterReturn on_root_event(GdkXEvent* native, GdkEvent*, gpointer data) {
    auto* event = static_cast<XEvent*>(native);
    if (event->type != KeyPress || event->xkey.keycode != grabbed_key)
        return GDK_FILTER_CONTINUE;
    auto* window = static_cast<GtkWindow*>(data);
    gtk_widget_show(GTK_WIDGET(window));
    gtk_window_present_with_time(window, event->xkey.time);
    return GDK_FILTER_REMOVE;
}

gboolean on_focus_out(GtkWidget* window, GdkEvent*, gpointer) {
    gtk_widget_hide(window);
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Plain hotkey");
    gtk_window_set_default_size(GTK_WINDOW(window), 360, 420);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
    gtk_container_add(GTK_CONTAINER(window), gtk_label_new("plain"));
    g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_realize(window);

    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    Window root = gdk_x11_get_default_root_xwindow();
    grabbed_key = XKeysymToKeycode(display, XK_space);
    for (unsigned lock : kLocks)
        XGrabKey(display, grabbed_key, kModifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    gdk_window_add_filter(gdk_get_default_root_window(), on_root_event, window);
    std::printf("ready\n");
    std::fflush(stdout);
    gtk_main();
    return 0;
}
