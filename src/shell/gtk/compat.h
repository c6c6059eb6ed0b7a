#pragma once

// The differences between GTK/WebKitGTK versions, in one place.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#if !WEBKIT_CHECK_VERSION(2, 40, 0)
#error "WebKitGTK 2.40 or later is needed: pages call the shell through message handlers with replies"
#endif

namespace wordlark::gtk {

// Runs a script in the page's main world; its result and errors are not wanted.
void evaluate_script(WebKitWebView* view, const std::string& script);

// Runs a script in the page's main world and hands `done` its value as a boolean on the main thread, or
// none when the script failed.
void evaluate_boolean(WebKitWebView* view, const std::string& script,
                      std::function<void(std::optional<bool>)> done);

// Calls `done` on the main thread once the page has rendered `frames` frames from now (or could not),
// unless `cancel` is cancelled first.
void after_frames(WebKitWebView* view, int frames, GCancellable* cancel, std::function<void()> done);

// The background colour the widget's style gives it.
GdkRGBA style_background(GtkWidget* widget);

// Has the display server fill the window with its style's background colour (fully transparent on an
// RGBA visual) the moment it is mapped, before the toolkit draws the first frame.
void set_server_background(GtkWindow* window);

// The scale factor between GDK's logical pixels and the display's physical pixels for a monitor.
int monitor_scale(GdkMonitor* monitor);

} // namespace wordlark::gtk
