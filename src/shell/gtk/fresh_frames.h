#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace wordlark::gtk {

// A web view renders nothing while its window is unmapped, so on the next map it would first draw the
// frame it held when it was hidden (or nothing at all, before its first showing). This covers the view
// with the window's background from each map until the page has rendered a few frames since, or a
// second has passed should it never render. Lives as long as the window.
void cover_stale_frames(GtkWindow* window, WebKitWebView* view);

} // namespace wordlark::gtk
