#include "shell/gtk/compat.h"

#include <memory>

namespace wordlark::gtk {

void evaluate_script(WebKitWebView* view, const std::string& script) {
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
}

void evaluate_boolean(WebKitWebView* view, const std::string& script,
                      std::function<void(std::optional<bool>)> done) {
    auto* callback = new std::function<void(std::optional<bool>)>(std::move(done));
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::function<void(std::optional<bool>)>> done(
                static_cast<std::function<void(std::optional<bool>)>*>(data));
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            std::optional<bool> answer;
            if (value) {
                answer = jsc_value_to_boolean(value) != FALSE;
                g_object_unref(value);
            }
            if (error)
                g_error_free(error); // the caller hears of it as no answer
            (*done)(answer);
        },
        callback);
}

void after_frames(WebKitWebView* view, int frames, GCancellable* cancel, std::function<void()> done) {
    static constexpr const char* kFrames = "return new Promise((r) => { const next = (n) => n > 0 ? "
                                           "requestAnimationFrame(() => next(n - 1)) : r(true);"
                                           " next(frames); });";
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "frames", "i", frames);
    auto* callback = new std::function<void()>(std::move(done));
    webkit_web_view_call_async_javascript_function(
        view, kFrames, -1, g_variant_dict_end(&arguments), nullptr, nullptr, cancel,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                                    result, &error);
            if (value)
                g_object_unref(value);
            bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            if (error)
                g_error_free(error); // dropped: a page that cannot answer is drawn as it is
            if (!cancelled)
                (*done)();
        },
        callback);
}

GdkRGBA style_background(GtkWidget* widget) {
    GdkRGBA* colour = nullptr;
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    gtk_style_context_get(style, gtk_style_context_get_state(style), GTK_STYLE_PROPERTY_BACKGROUND_COLOR,
                          &colour, nullptr);
    GdkRGBA result{1, 1, 1, 1};
    if (colour) {
        result = *colour;
        gdk_rgba_free(colour);
    }
    return result;
}

void set_server_background(GtkWindow* window) {
    GtkWidget* widget = GTK_WIDGET(window);
    GdkWindow* gdk_window = gtk_widget_get_window(widget);
    if (!gdk_window)
        return;
    GdkRGBA colour{0, 0, 0, 0}; // on an RGBA visual: transparent
    if (!gtk_widget_get_app_paintable(widget))
        colour = style_background(widget);
    // GDK itself puts this colour back after the moments it clears the server's background (moves,
    // resizes, maps); a background set on the X window alone would not survive them.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_rgba(gdk_window, &colour);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

int monitor_scale(GdkMonitor* monitor) {
    int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    return scale > 0 ? scale : 1;
}

} // namespace wordlark::gtk
