#include "session/wayland/wayland_window_rules.h"

#include <gtk-layer-shell/gtk-layer-shell.h>

namespace wordlark::wayland {

namespace {

// The hint alone: gtk_window_set_modal would also keep input from the program's other windows.
void mark_modal(GtkWidget* widget, gpointer) {
    gdk_window_set_modal_hint(gtk_widget_get_window(widget), TRUE);
}

} // namespace

void WaylandWindowRules::prepare(GtkWindow* window, const WindowOptions& options) {
    GtkWindowRules::prepare(window, options);
    if (options.decorations || !options.always_on_top)
        return;
    if (!gtk_layer_is_supported()) {
        // mutter (GNOME) has no layer-shell and lets no client place itself; it centres on the active
        // monitor what it takes for a modal window, which also opens floating and above the others.
        g_signal_connect(window, "realize", G_CALLBACK(mark_modal), nullptr);
        return;
    }
    gtk_layer_init_for_window(window);
    gtk_layer_set_namespace(window, "wordlark");
    gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_OVERLAY);
    // Anchored to no edge: centred. The popup takes the keys while shown (KWin 5.27 has no on-demand).
    gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
}

void WaylandWindowRules::place(GtkWindow* window, int x, int y) {
    if (!gtk_layer_is_layer_window(window))
        GtkWindowRules::place(window, x, y);
}

} // namespace wordlark::wayland
