#pragma once

#include <gtk/gtk.h>

namespace wordlark::gtk {

// A window without decorations has no frame for the window manager to resize it by. This puts thin,
// invisible strips along the content's edges and corners, with the matching cursors, that start the
// window manager's resize from that edge; the window's size hints bound it as usual. Gives the widget to
// put into the window in place of `content`.
GtkWidget* with_resize_edges(GtkWidget* content);

} // namespace wordlark::gtk
