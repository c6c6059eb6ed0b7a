#include "session/gtk/resize_edges.h"

namespace wordlark::gtk {

namespace {

constexpr int kEdge = 5;    // px: the width of a side's strip
constexpr int kCorner = 14; // px: the square of a corner, wider to be easy to hit

struct Edge {
    GdkWindowEdge edge;
    GtkAlign halign;
    GtkAlign valign;
    int width;  // -1: as wide as the content
    int height; // -1: as high as the content
    const char* cursor;
};

// The sides first, so that the corners lie above them where they overlap.
constexpr Edge kEdges[] = {
    {GDK_WINDOW_EDGE_NORTH, GTK_ALIGN_FILL, GTK_ALIGN_START, -1, kEdge, "n-resize"},
    {GDK_WINDOW_EDGE_SOUTH, GTK_ALIGN_FILL, GTK_ALIGN_END, -1, kEdge, "s-resize"},
    {GDK_WINDOW_EDGE_WEST, GTK_ALIGN_START, GTK_ALIGN_FILL, kEdge, -1, "w-resize"},
    {GDK_WINDOW_EDGE_EAST, GTK_ALIGN_END, GTK_ALIGN_FILL, kEdge, -1, "e-resize"},
    {GDK_WINDOW_EDGE_NORTH_WEST, GTK_ALIGN_START, GTK_ALIGN_START, kCorner, kCorner, "nw-resize"},
    {GDK_WINDOW_EDGE_NORTH_EAST, GTK_ALIGN_END, GTK_ALIGN_START, kCorner, kCorner, "ne-resize"},
    {GDK_WINDOW_EDGE_SOUTH_WEST, GTK_ALIGN_START, GTK_ALIGN_END, kCorner, kCorner, "sw-resize"},
    {GDK_WINDOW_EDGE_SOUTH_EAST, GTK_ALIGN_END, GTK_ALIGN_END, kCorner, kCorner, "se-resize"},
};

gboolean on_press(GtkWidget* strip, GdkEventButton* event, gpointer data) {
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY)
        return FALSE;
    const auto* edge = static_cast<const Edge*>(data);
    gtk_window_begin_resize_drag(GTK_WINDOW(gtk_widget_get_toplevel(strip)), edge->edge,
                                 static_cast<gint>(event->button), static_cast<gint>(event->x_root),
                                 static_cast<gint>(event->y_root), event->time);
    return TRUE;
}

void on_realize(GtkWidget* strip, gpointer data) {
    const auto* edge = static_cast<const Edge*>(data);
    GdkCursor* cursor = gdk_cursor_new_from_name(gtk_widget_get_display(strip), edge->cursor);
    gdk_window_set_cursor(gtk_widget_get_window(strip), cursor);
    if (cursor)
        g_object_unref(cursor);
}

} // namespace

GtkWidget* with_resize_edges(GtkWidget* content) {
    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), content);
    for (const Edge& edge : kEdges) {
        // An event box with a window of its own, which it does not paint: the page shows through it.
        GtkWidget* strip = gtk_event_box_new();
        gtk_widget_set_app_paintable(strip, TRUE);
        gtk_widget_set_halign(strip, edge.halign);
        gtk_widget_set_valign(strip, edge.valign);
        gtk_widget_set_size_request(strip, edge.width, edge.height);
        gtk_widget_add_events(strip, GDK_BUTTON_PRESS_MASK);
        auto* data = const_cast<Edge*>(&edge);
        g_signal_connect(strip, "button-press-event", G_CALLBACK(on_press), data);
        g_signal_connect(strip, "realize", G_CALLBACK(on_realize), data);
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay), strip);
    }
    gtk_widget_show_all(overlay);
    return overlay;
}

} // namespace wordlark::gtk
