#pragma once

#include <gtk/gtk.h>

namespace wordlark::gtk {

// Gives the window the outline of a rectangle with corners rounded by `radius` pixels, kept through every
// resize. Where no compositor blends a transparent window with what lies below, this is what leaves its
// corners clear.
void keep_rounded_shape(GtkWindow* window, int radius);

} // namespace wordlark::gtk
