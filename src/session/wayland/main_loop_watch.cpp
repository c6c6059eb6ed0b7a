#include "session/wayland/main_loop_watch.h"

#include <glib.h>

#include <wayland-client.h>

namespace wordlark::wayland {

struct MainLoopWatch::Source {
    GSource base;
    wl_display* display;
    gpointer fd_tag;
    bool reading;
};

namespace {

using Source = MainLoopWatch::Source;

// libwayland's reading protocol, spread over GLib's phases: prepare before the poll, read or cancel after.
gboolean prepare(GSource* base, gint* timeout) {
    auto* source = reinterpret_cast<Source*>(base);
    *timeout = -1;
    if (source->reading)
        return FALSE;
    if (wl_display_prepare_read(source->display) != 0)
        return TRUE; // events are queued already
    source->reading = true;
    wl_display_flush(source->display);
    return FALSE;
}

gboolean check(GSource* base) {
    auto* source = reinterpret_cast<Source*>(base);
    if (!source->reading)
        return TRUE;
    source->reading = false;
    if (g_source_query_unix_fd(base, source->fd_tag) & G_IO_IN)
        return wl_display_read_events(source->display) == 0;
    wl_display_cancel_read(source->display);
    return FALSE;
}

gboolean dispatch(GSource* base, GSourceFunc, gpointer) {
    auto* source = reinterpret_cast<Source*>(base);
    if (wl_display_dispatch_pending(source->display) < 0)
        return G_SOURCE_REMOVE; // the compositor went away: nothing more to serve
    wl_display_flush(source->display);
    return G_SOURCE_CONTINUE;
}

void finalize(GSource* base) {
    auto* source = reinterpret_cast<Source*>(base);
    if (source->reading)
        wl_display_cancel_read(source->display);
}

GSourceFuncs kFuncs = {&prepare, &check, &dispatch, &finalize, nullptr, nullptr};

} // namespace

MainLoopWatch::MainLoopWatch(Connection& connection) {
    m_source = reinterpret_cast<Source*>(g_source_new(&kFuncs, sizeof(Source)));
    m_source->display = connection.display();
    m_source->reading = false;
    m_source->fd_tag = g_source_add_unix_fd(&m_source->base, wl_display_get_fd(connection.display()),
                                            static_cast<GIOCondition>(G_IO_IN | G_IO_ERR | G_IO_HUP));
    g_source_attach(&m_source->base, g_main_context_get_thread_default());
}

MainLoopWatch::~MainLoopWatch() {
    g_source_destroy(&m_source->base);
    g_source_unref(&m_source->base);
}

} // namespace wordlark::wayland
