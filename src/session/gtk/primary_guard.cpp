#include "session/gtk/primary_guard.h"

#include <dlfcn.h>

namespace wordlark::gtk {

namespace {

GtkWidget* guarded_window = nullptr;

bool refuses_claim(GtkClipboard* clipboard) {
    return guarded_window && gtk_widget_get_visible(guarded_window) &&
           gtk_clipboard_get_selection(clipboard) == GDK_SELECTION_PRIMARY;
}

} // namespace

void keep_primary_with_others_while_shown(GtkWidget* window) {
    if (guarded_window)
        g_object_remove_weak_pointer(G_OBJECT(guarded_window), reinterpret_cast<gpointer*>(&guarded_window));
    guarded_window = window;
    if (guarded_window)
        g_object_add_weak_pointer(G_OBJECT(guarded_window), reinterpret_cast<gpointer*>(&guarded_window));
}

} // namespace wordlark::gtk

// WebKit's UI process claims PRIMARY with this call, from the library, so the refusal stands in front
// of GTK's own function: the program defines the symbol, the dynamic linker binds WebKit's call to it,
// and everything that is not a refused claim goes on to GTK.
extern "C" gboolean gtk_clipboard_set_with_data(GtkClipboard* clipboard, const GtkTargetEntry* targets,
                                                guint n_targets, GtkClipboardGetFunc get_func,
                                                GtkClipboardClearFunc clear_func, gpointer user_data) {
    using SetWithData = gboolean (*)(GtkClipboard*, const GtkTargetEntry*, guint, GtkClipboardGetFunc,
                                     GtkClipboardClearFunc, gpointer);
    static const auto gtk_set_with_data =
        reinterpret_cast<SetWithData>(dlsym(RTLD_NEXT, "gtk_clipboard_set_with_data"));
    if (wordlark::gtk::refuses_claim(clipboard) || !gtk_set_with_data)
        return FALSE;
    return gtk_set_with_data(clipboard, targets, n_targets, get_func, clear_func, user_data);
}
