// Debug messages of the shell show with G_MESSAGES_DEBUG=wordlark (the reveal benchmark reads this one).
#define G_LOG_DOMAIN "wordlark"

#include "shell/gtk/fresh_frames.h"

#include "shell/gtk/compat.h"
#include "shell/gtk/gobject_holders.h"

namespace wordlark::gtk {

namespace {

constexpr guint kBoundMs = 1000;
// The page answers in the callback of its second frame since the map. The update of its first frame, drawn
// after the map and so from its current state, went out to us before that answer; one frame sooner the
// answer would overtake that update.
constexpr int kFramesToFresh = 2;

struct Cover {
    WebKitWebView* view = nullptr;
    bool stale = true; // no frame rendered since the window was last mapped
    GObjectRef<GCancellable> wait;
    guint bound = 0;

    void stop_waiting() {
        if (wait)
            g_cancellable_cancel(wait.get());
        if (bound)
            g_source_remove(bound);
        bound = 0;
    }
    void lift() {
        stop_waiting();
        stale = false;
        gtk_widget_queue_draw(GTK_WIDGET(view));
        g_debug("fresh frame: %s",
                gtk_window_get_title(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view)))));
    }
};

// The view draws first, so that the web process sees its frame taken and renders the next; while the
// frame is stale, the window's background covers it.
gboolean on_view_drawn(GtkWidget* view, cairo_t* cr, gpointer data) {
    if (!static_cast<Cover*>(data)->stale)
        return FALSE;
    GtkWidget* window = gtk_widget_get_toplevel(view);
    if (gtk_widget_get_app_paintable(window)) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        gtk_render_background(gtk_widget_get_style_context(window), cr, 0, 0,
                              gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view));
    }
    return FALSE;
}

void on_unmap(GtkWidget*, gpointer data) {
    auto* cover = static_cast<Cover*>(data);
    cover->stop_waiting();
    cover->stale = true;
}

void on_map(GtkWidget*, gpointer data) {
    auto* cover = static_cast<Cover*>(data);
    if (!cover->stale)
        return;
    cover->stop_waiting();
    cover->wait = GObjectRef<GCancellable>::adopt(g_cancellable_new());
    after_frames(cover->view, kFramesToFresh, cover->wait.get(), [cover] { cover->lift(); });
    cover->bound = g_timeout_add(
        kBoundMs,
        [](gpointer data) -> gboolean {
            auto* cover = static_cast<Cover*>(data);
            cover->bound = 0;
            cover->lift();
            return G_SOURCE_REMOVE;
        },
        cover);
}

} // namespace

void cover_stale_frames(GtkWindow* window, WebKitWebView* view) {
    auto* cover = new Cover{.view = view};
    g_signal_connect_after(view, "draw", G_CALLBACK(on_view_drawn), cover);
    g_signal_connect(window, "map", G_CALLBACK(on_map), cover);
    g_signal_connect(window, "unmap", G_CALLBACK(on_unmap), cover);
    // Nothing may wake up for a view that is gone; the cover itself goes with the window's data.
    g_signal_connect(
        window, "destroy",
        G_CALLBACK(+[](GtkWidget*, gpointer data) { static_cast<Cover*>(data)->stop_waiting(); }), cover);
    g_object_set_data_full(G_OBJECT(window), "wordlark-fresh-frames", cover, [](gpointer data) {
        auto* cover = static_cast<Cover*>(data);
        cover->stop_waiting();
        delete cover;
    });
}

} // namespace wordlark::gtk
