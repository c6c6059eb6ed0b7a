#include "shell/gtk/page_window.h"

#include <cmath>

#include "session/window_rules.h"
#include "shell/gtk/compat.h"

namespace wordlark::gtk {

namespace {

using PageWindow = PageWindows::PageWindow;

GdkMonitor* monitor_of(PageWindow& page) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(page.window));
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(page.window));
    if (gdk_window)
        return gdk_display_get_monitor_at_window(display, gdk_window);
    int x = 0, y = 0;
    gtk_window_get_position(page.window, &x, &y);
    return gdk_display_get_monitor_at_point(display, x, y);
}

GdkDevice* pointer_device() {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

} // namespace

Result<PhysicalSize> PageWindows::get_window_size(const std::string& label) {
    return on_window(label, [&](PageWindow& page) -> Result<PhysicalSize> {
        int width = 0, height = 0;
        gtk_window_get_size(page.window, &width, &height);
        int scale = monitor_scale(monitor_of(page));
        return PhysicalSize{width * scale, height * scale};
    });
}

Result<void> PageWindows::set_window_position(const std::string& label, int x, int y) {
    return on_window(label, [&](PageWindow& page) -> Result<void> {
        GdkMonitor* monitor = gdk_display_get_monitor_at_point(gdk_display_get_default(), x, y);
        int scale = monitor_scale(monitor ? monitor : monitor_of(page));
        page.rules->place(page.window, x / scale, y / scale);
        return {};
    });
}

Result<CursorPosition> PageWindows::get_cursor_position() {
    return run_on_main(*m_main, [&]() -> Result<CursorPosition> {
        GdkDevice* pointer = pointer_device();
        if (!pointer)
            return make_error("the display has no pointer");
        double x = 0, y = 0;
        gdk_device_get_position_double(pointer, nullptr, &x, &y);
        GdkMonitor* monitor = gdk_display_get_monitor_at_point(
            gdk_display_get_default(), static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        int scale = monitor_scale(monitor);
        return CursorPosition{x * scale, y * scale};
    });
}

Result<std::optional<MonitorArea>> PageWindows::get_current_monitor(const std::string& label) {
    return on_window(label, [&](PageWindow& page) -> Result<std::optional<MonitorArea>> {
        GdkMonitor* monitor = monitor_of(page);
        if (!monitor)
            return std::optional<MonitorArea>();
        GdkRectangle area{};
        gdk_monitor_get_workarea(monitor, &area);
        int scale = monitor_scale(monitor);
        return std::optional<MonitorArea>(
            MonitorArea{area.x * scale, area.y * scale, area.width * scale, area.height * scale});
    });
}

} // namespace wordlark::gtk
