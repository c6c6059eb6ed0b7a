#include "session/wayland/gnome_window_rules.h"

namespace wordlark::wayland {

namespace {

// The hint alone: gtk_window_set_modal would also keep input from the program's other windows.
void mark_modal(GtkWidget* widget, gpointer) {
    gdk_window_set_modal_hint(gtk_widget_get_window(widget), TRUE);
}

} // namespace

void GnomeWindowRules::prepare(GtkWindow* window, const WindowOptions& options) {
    GtkWindowRules::prepare(window, options);
    if (!options.decorations && options.always_on_top)
        g_signal_connect(window, "realize", G_CALLBACK(mark_modal), nullptr);
}

} // namespace wordlark::wayland
