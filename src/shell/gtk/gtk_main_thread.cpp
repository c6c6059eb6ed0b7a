#include "shell/gtk/gtk_main_thread.h"

namespace wordlark::gtk {

GtkMainThread::GtkMainThread() : m_main_id(std::this_thread::get_id()) {}

void GtkMainThread::post(std::function<void()> fn) {
    // The destroy notify frees the work also when the source is removed without running (at exit).
    auto* work = new std::function<void()>(std::move(fn));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        work, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool GtkMainThread::is_main_thread() const { return std::this_thread::get_id() == m_main_id; }

std::shared_ptr<GtkMainThread> make_gtk_main_thread() { return std::make_shared<GtkMainThread>(); }

} // namespace wordlark::gtk
