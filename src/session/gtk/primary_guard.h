#pragma once

#include <gtk/gtk.h>

namespace wordlark::gtk {

// A web view claims the X PRIMARY selection whenever the user selects text in it, and WebKitGTK has no
// setting against that. Taking PRIMARY makes the application that held it drop its selection (a GTK
// entry does), so a paste back into it would land beside the text instead of replacing it. While
// `window` is shown, every claim of PRIMARY this process makes through GTK is refused; the paste road
// writes PRIMARY itself only after that window has been hidden. A later call replaces the window, and a
// destroyed window guards nothing. Main thread only.
void keep_primary_with_others_while_shown(GtkWidget* window);

} // namespace wordlark::gtk
