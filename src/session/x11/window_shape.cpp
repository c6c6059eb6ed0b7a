#include "session/x11/window_shape.h"

#include <algorithm>
#include <cmath>

namespace wordlark::gtk {

namespace {

// One strip per row of each corner, as wide as the circle of that radius is at that row.
cairo_region_t* rounded_region(int width, int height, int radius) {
    radius = std::max(0, std::min({radius, width / 2, height / 2}));
    cairo_rectangle_int_t middle{0, radius, width, height - 2 * radius};
    cairo_region_t* region = cairo_region_create_rectangle(&middle);
    for (int row = 0; row < radius; ++row) {
        double dy = radius - row - 0.5;
        int inset = static_cast<int>(std::lround(radius - std::sqrt(radius * radius - dy * dy)));
        cairo_rectangle_int_t top{inset, row, width - 2 * inset, 1};
        cairo_rectangle_int_t bottom{inset, height - 1 - row, width - 2 * inset, 1};
        cairo_region_union_rectangle(region, &top);
        cairo_region_union_rectangle(region, &bottom);
    }
    return region;
}

void on_size_allocate(GtkWidget* widget, GdkRectangle* allocation, gpointer data) {
    int radius = GPOINTER_TO_INT(data);
    cairo_region_t* region = rounded_region(allocation->width, allocation->height, radius);
    gtk_widget_shape_combine_region(widget, region);
    cairo_region_destroy(region);
}

} // namespace

void keep_rounded_shape(GtkWindow* window, int radius) {
    g_signal_connect(window, "size-allocate", G_CALLBACK(on_size_allocate), GINT_TO_POINTER(radius));
}

} // namespace wordlark::gtk
