// Debug messages of the shell show with G_MESSAGES_DEBUG=wordlark (the start-up benchmark waits for them).
#define G_LOG_DOMAIN "wordlark"

#include "shell/gtk/page_windows.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "shell/gtk/close_question.h"
#include "shell/gtk/compat.h"
#include "shell/gtk/fresh_frames.h"
#include "shell/gtk/injected_script.h"
#include "shell/gtk/page_scheme.h"
#include "shell/gtk/primary_guard.h"
#include "shell/gtk/resize_edges.h"
#include "shell/gtk/script_interface.h"
#include "shell/gtk/web_context.h"
#include "shell/gtk/window_shape.h"

namespace wordlark::gtk {

struct PageWindows::PageWindow {
    PageWindows* owner = nullptr;
    std::string label;
    WindowOptions options;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    GObjectRef<WebKitUserContentManager> content;
    std::map<long long, std::string> listeners; // listener id → event name, of the page now loaded
    std::set<std::string> subscribed;           // every event name the page now loaded has listened to
    EventBacklog backlog;                       // events sent before the page listened to their name
    guint backlog_expiry = 0;                   // lets go of the backlog's stale events, while it holds any
    int press_x = 0, press_y = 0;               // where the last primary press on the page was, on screen
    std::function<void(WindowEvent)> watcher;
    bool asking_to_close = false; // a close asked the page, or the user, and awaits the answer
};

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

// A page that never listens would otherwise keep its last events, whatever their size, until the next one.
void hold_back(PageWindow& page, const std::string& name, const std::string& script,
               EventBacklog::Clock::time_point now) {
    page.backlog.hold(name, script, now);
    if (page.backlog_expiry)
        return;
    page.backlog_expiry = g_timeout_add_seconds(
        guint(EventBacklog::kKeep.count()) + 1,
        [](gpointer data) -> gboolean {
            auto* page = static_cast<PageWindow*>(data);
            page->backlog.drop_stale(EventBacklog::Clock::now());
            if (page->backlog.size() > 0)
                return G_SOURCE_CONTINUE;
            page->backlog_expiry = 0;
            return G_SOURCE_REMOVE;
        },
        &page);
}

void notify(PageWindow& page, WindowEvent event) {
    if (page.watcher)
        page.watcher(event);
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
    notify(*static_cast<PageWindow*>(data), WindowEvent::FocusGained);
    return FALSE;
}

gboolean on_focus_out(GtkWidget* widget, GdkEvent*, gpointer data) {
    // The window manager's own move or resize of this window is no loss of focus.
    if (input_focus_within(GTK_WINDOW(widget)))
        return FALSE;
    notify(*static_cast<PageWindow*>(data), WindowEvent::FocusLost);
    return FALSE;
}

// A move started from the page begins where the button went down, so the window follows the pointer
// from the spot that was pressed, however far it has moved since.
gboolean on_view_press(GtkWidget*, GdkEventButton* event, gpointer data) {
    if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
        auto* page = static_cast<PageWindow*>(data);
        page->press_x = static_cast<int>(event->x_root);
        page->press_y = static_cast<int>(event->y_root);
    }
    return FALSE;
}

// Only our own pages load in a window, in any frame; everything else is refused. External links reach
// the opener through the injected script instead.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri && is_own_page_address(uri))
        webkit_policy_decision_use(decision);
    else
        webkit_policy_decision_ignore(decision);
    return TRUE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    // A new document starts without listeners; the old one's are gone with it.
    // Events still waiting for a listener stay: they were meant for the page that is loading.
    if (event == WEBKIT_LOAD_COMMITTED) {
        static_cast<PageWindow*>(data)->listeners.clear();
        static_cast<PageWindow*>(data)->subscribed.clear();
    }
    if (event == WEBKIT_LOAD_FINISHED)
        g_debug("page loaded: %s", webkit_web_view_get_uri(view));
}

void on_realize_without_shadow(GtkWidget* widget, gpointer) { set_no_shadow_hint(GTK_WINDOW(widget)); }

void on_realize(GtkWidget* widget, gpointer) { set_server_background(GTK_WINDOW(widget)); }

GObjectRef<GdkPixbuf> icon_pixbuf(const std::optional<RgbaImage>& image) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4)
        return {};
    GBytes* bytes = g_bytes_new(image->pixels.data(), image->pixels.size());
    auto pixbuf = GObjectRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, image->width, image->height, image->width * 4));
    g_bytes_unref(bytes);
    return pixbuf;
}

} // namespace

PageWindows::PageWindows(std::shared_ptr<MainThread> main, std::shared_ptr<const AppContext> context,
                         bool automation)
    : m_main(std::move(main)), m_app_context(std::move(context)), m_automation(automation) {
    m_web_context = make_web_context(*m_app_context, automation, [this] { return automation_web_view(); });
    m_web_settings = make_web_settings();
    m_icon = icon_pixbuf(m_app_context->default_window_icon);
}

PageWindows::~PageWindows() {
    while (!m_windows.empty()) {
        auto& page = *m_windows.begin()->second;
        page.watcher = nullptr;
        gtk_widget_destroy(GTK_WIDGET(page.window)); // its destroy handler removes it from the map
    }
}

void PageWindows::set_router(std::shared_ptr<const PageMessages> router) { m_router = std::move(router); }

PageWindow* PageWindows::find(const std::string& label) {
    auto found = m_windows.find(label);
    return found == m_windows.end() ? nullptr : found->second.get();
}

Result<PageWindow*> PageWindows::require(const std::string& label) {
    if (auto* page = find(label))
        return page;
    return make_error("no window labelled \"" + label + "\"");
}

bool PageWindows::skips_taskbar(const WindowOptions& options) const {
    return options.skip_taskbar || m_policy == ActivationPolicy::Accessory;
}

template <class F> auto PageWindows::on_window(const std::string& label, F step) {
    using R = std::invoke_result_t<F, PageWindow&>;
    return run_on_main(*m_main, [&]() -> R {
        auto page = require(label);
        if (!page)
            return page.error();
        return step(**page);
    });
}

bool PageWindows::find_window(const std::string& label) {
    return run_on_main(*m_main, [&] { return find(label) != nullptr; });
}

Result<void> PageWindows::create_window(const WindowOptions& options) {
    return run_on_main(*m_main, [&] { return create_on_main(options); });
}

Result<void> PageWindows::create_on_main(const WindowOptions& o) {
    if (o.label.empty())
        return make_error("a window needs a label");
    if (find(o.label))
        return make_error("a window labelled \"" + o.label + "\" already exists");
    auto address = page_address(o.page);
    if (!address)
        return address.error();

    auto page = std::make_unique<PageWindow>();
    page->owner = this;
    page->label = o.label;
    page->options = o;

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    auto* window = GTK_WINDOW(widget);
    page->window = window;
    if (o.keep_others_selection)
        keep_primary_with_others_while_shown(widget);
    gtk_window_set_title(window, o.title.c_str());
    if (m_icon)
        gtk_window_set_icon(window, m_icon.get());
    gtk_window_set_decorated(window, o.decorations);
    // Without a compositing manager nothing blends a window with what lies below: the transparent parts
    // of an RGBA window would show black. Such a window keeps the ordinary visual and its background.
    // Its corners are cut out of the window instead.
    GdkScreen* screen = gtk_widget_get_screen(widget);
    if (o.transparent && gdk_screen_is_composited(screen)) {
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen))
            gtk_widget_set_visual(widget, visual);
        gtk_widget_set_app_paintable(widget, TRUE);
    } else if (o.transparent && o.corner_radius > 0) {
        keep_rounded_shape(window, o.corner_radius);
    }
    gtk_window_set_keep_above(window, o.always_on_top);
    // A borderless window kept above the others is a utility panel; tiling window managers float such a
    // window at its own size instead of giving it a tile.
    if (!o.decorations && o.always_on_top)
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
    gtk_window_set_resizable(window, o.resizable);
    // GTK sizes a fixed-size window from its request, a resizable one from its default size.
    if (o.resizable)
        gtk_window_set_default_size(window, o.width, o.height);
    else
        gtk_widget_set_size_request(widget, o.width, o.height);
    GdkGeometry hints{};
    int mask = 0;
    if (o.min_width > 0 || o.min_height > 0) {
        hints.min_width = o.min_width;
        hints.min_height = o.min_height;
        mask |= GDK_HINT_MIN_SIZE;
    }
    if (o.max_width || o.max_height) {
        hints.max_width = o.max_width.value_or(G_MAXSHORT);
        hints.max_height = o.max_height.value_or(G_MAXSHORT);
        mask |= GDK_HINT_MAX_SIZE;
    }
    if (mask)
        gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));
    if (o.centered)
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_skip_taskbar_hint(window, skips_taskbar(o));
    gtk_window_set_skip_pager_hint(window, o.skip_taskbar);
    if (!o.shadow)
        g_signal_connect(widget, "realize", G_CALLBACK(on_realize_without_shadow), nullptr);

    page->content = make_script_interface(
        m_main, [this](WebKitUserContentManager* source, const std::string& text, PageReply reply) {
            on_page_message(source, text, std::move(reply));
        });
    // A view related to one that exists shares its web process: a second window costs a page, not a
    // process. Each keeps its own content manager, so its own bridge and the check of who calls.
    WebKitWebView* related = m_windows.empty() ? nullptr : m_windows.begin()->second->view;
    page->view =
        new_web_view(m_web_context.get(), related, m_web_settings.get(), page->content.get(), m_automation);
    if (o.transparent) {
        // What the page leaves transparent shows the window's background where no compositor blends.
        GdkRGBA clear{0, 0, 0, 0};
        GdkRGBA background = gtk_widget_get_app_paintable(widget) ? clear : style_background(widget);
        webkit_web_view_set_background_color(page->view, &background);
    }
    gtk_widget_show(GTK_WIDGET(page->view));
    if (o.resizable && !o.decorations)
        gtk_container_add(GTK_CONTAINER(window), with_resize_edges(GTK_WIDGET(page->view)));
    else
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(page->view));

    auto* raw = page.get();
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(on_focus_in), raw);
    g_signal_connect(widget, "focus-out-event", G_CALLBACK(on_focus_out), raw);
    g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete), raw);
    g_signal_connect(widget, "destroy", G_CALLBACK(on_destroy), raw);
    g_signal_connect(page->view, "button-press-event", G_CALLBACK(on_view_press), raw);
    g_signal_connect(widget, "realize", G_CALLBACK(on_realize), nullptr);
    cover_stale_frames(window, page->view);
    g_signal_connect(page->view, "decide-policy", G_CALLBACK(on_decide_policy), raw);
    g_signal_connect(page->view, "load-changed", G_CALLBACK(on_load_changed), raw);
    m_windows.emplace(o.label, std::move(page));

    webkit_web_view_load_uri(raw->view, address->c_str());
    if (o.visible)
        gtk_widget_show(widget);
    else
        gtk_widget_realize(widget);
    return {};
}

// A page with edits it has not saved says so as the web does, in a "beforeunload" handler that cancels the
// event. The shell asks it with an event of its own rather than through WebKit's confirmation before
// unloading, which WebKit skips while automation drives the view.
constexpr const char* kHasUnsavedEdits =
    "!window.dispatchEvent(new Event('beforeunload', { cancelable: true }))";

gboolean PageWindows::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* page = static_cast<PageWindow*>(data);
    if (page->options.hide_on_close) {
        gtk_widget_hide(GTK_WIDGET(page->window));
        return TRUE;
    }
    if (page->asking_to_close)
        return TRUE;
    page->asking_to_close = true;
    evaluate_boolean(page->view, kHasUnsavedEdits,
                     [owner = page->owner, label = page->label](std::optional<bool> unsaved) {
                         if (auto* asked = owner->find(label))
                             owner->close_or_ask(*asked, unsaved.value_or(false));
                     });
    return TRUE;
}

// Edits not yet saved: the platform's question, save, discard or keep the window. Saving is the page's own
// work: it hears "save-before-close", saves and closes its window, or keeps it open when the save fails.
void PageWindows::close_or_ask(PageWindow& page, bool unsaved) {
    if (!unsaved) {
        gtk_widget_destroy(GTK_WIDGET(page.window));
        return;
    }
    ask_before_close(page.window, [this, label = page.label](CloseAnswer answer) {
        auto* asked = find(label);
        if (!asked)
            return;
        asked->asking_to_close = false;
        if (answer == CloseAnswer::Discard)
            gtk_widget_destroy(GTK_WIDGET(asked->window));
        else if (answer == CloseAnswer::Save)
            dispatch_to(*asked, "save-before-close", nullptr);
    });
}

void PageWindows::on_destroy(GtkWidget*, gpointer data) {
    auto* page = static_cast<PageWindow*>(data);
    auto* self = page->owner;
    if (page->backlog_expiry)
        g_source_remove(page->backlog_expiry);
    g_signal_handlers_disconnect_by_data(page->window, page);
    g_signal_handlers_disconnect_by_data(page->view, page);
    auto watcher = std::move(page->watcher);
    self->m_windows.erase(page->label); // page is gone from here on
    if (watcher)
        watcher(WindowEvent::Destroyed);
}

void PageWindows::on_page_message(WebKitUserContentManager* source, const std::string& text,
                                  PageReply reply) {
    // The content manager belongs to exactly one web view, which tells the calling window.
    auto match = std::find_if(m_windows.begin(), m_windows.end(),
                              [source](const auto& entry) { return entry.second->content.get() == source; });
    if (match == m_windows.end() || !m_router) {
        reply(make_error("Refused: the message comes from no window of the application"));
        return;
    }
    const char* uri = webkit_web_view_get_uri(match->second->view);
    PageCaller caller{.window_label = match->first, .local_page = uri && is_own_page_address(uri)};
    m_router->handle_message(text, caller, std::move(reply));
}

WebKitWebView* PageWindows::automation_web_view() {
    for (const auto& [label, page] : m_windows)
        if (page->options.automation_first)
            return page->view;
    return m_windows.empty() ? nullptr : m_windows.begin()->second->view;
}

Result<void> PageWindows::watch_window_events(const std::string& label,
                                              std::function<void(WindowEvent)> handler) {
    return on_window(label, [&](PageWindow& page) -> Result<void> {
        page.watcher = std::move(handler);
        return {};
    });
}

Result<void> PageWindows::show_window(const std::string& label) {
    return on_window(label, [&](PageWindow& page) -> Result<void> {
        gtk_widget_show(GTK_WIDGET(page.window));
        return {};
    });
}

Result<void> PageWindows::hide_window(const std::string& label) {
    return on_window(label, [&](PageWindow& page) -> Result<void> {
        gtk_widget_hide(GTK_WIDGET(page.window));
        return {};
    });
}

Result<void> PageWindows::focus_window(const std::string& label) {
    return on_window(label, [&](PageWindow& page) -> Result<void> {
        auto* window = page.window;
        gtk_window_present_with_time(window, fresh_user_time(window));
        return {};
    });
}

Result<void> PageWindows::unminimize_window(const std::string& label) {
    return on_window(label, [&](PageWindow& page) -> Result<void> {
        gtk_window_deiconify(page.window);
        return {};
    });
}

Result<void> PageWindows::close_window(const std::string& label) {
    return on_window(label, [&](PageWindow& page) -> Result<void> {
        gtk_widget_destroy(GTK_WIDGET(page.window));
        return {};
    });
}

Result<bool> PageWindows::is_window_visible(const std::string& label) {
    return on_window(label, [&](PageWindow& page) -> Result<bool> {
        return gtk_widget_get_visible(GTK_WIDGET(page.window)) != FALSE;
    });
}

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
        gtk_window_move(page.window, x / scale, y / scale);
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

Result<void> PageWindows::set_activation_policy(ActivationPolicy policy) {
    return run_on_main(*m_main, [&]() -> Result<void> {
        m_policy = policy;
        for (auto& [label, page] : m_windows)
            gtk_window_set_skip_taskbar_hint(page->window, skips_taskbar(page->options));
        return {};
    });
}

Result<void> PageWindows::emit_event(const std::string& name, const nlohmann::json& payload) {
    auto script = event_dispatch_script(
        nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
        payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return run_on_main(*m_main, [&]() -> Result<void> {
        auto now = EventBacklog::Clock::now();
        for (auto& [label, page] : m_windows) {
            if (listens(*page, name))
                evaluate_script(page->view, script);
            else if (!page->subscribed.contains(name))
                hold_back(*page, name, script, now); // a page that unsubscribed wants no more
        }
        return {};
    });
}

bool PageWindows::listens(const PageWindow& page, const std::string& name) {
    return std::any_of(page.listeners.begin(), page.listeners.end(),
                       [&](const auto& listener) { return listener.second == name; });
}

void PageWindows::dispatch_to(PageWindow& page, const std::string& name, const nlohmann::json& payload) {
    if (listens(page, name))
        evaluate_script(page.view, event_dispatch_script(nlohmann::json(name).dump(), payload.dump()));
}

Result<void> PageWindows::add_listener(const std::string& label, const std::string& event, long long id) {
    auto page = require(label);
    if (!page)
        return page.error();
    (*page)->listeners[id] = event;
    // What came before the page listened runs now, ahead of the reply that tells the page it listens.
    if ((*page)->subscribed.insert(event).second)
        for (const auto& dispatch : (*page)->backlog.release(event, EventBacklog::Clock::now()))
            evaluate_script((*page)->view, dispatch);
    return {};
}

Result<void> PageWindows::remove_listener(const std::string& label, const std::string& event, long long id) {
    auto page = require(label);
    if (!page)
        return page.error();
    auto found = (*page)->listeners.find(id);
    if (found != (*page)->listeners.end() && found->second == event)
        (*page)->listeners.erase(found);
    return {};
}

Result<void> PageWindows::start_dragging(const std::string& label) {
    auto page = require(label);
    if (!page)
        return page.error();
    gtk_window_begin_move_drag((*page)->window, GDK_BUTTON_PRIMARY, (*page)->press_x, (*page)->press_y,
                               GDK_CURRENT_TIME);
    return {};
}

Result<void> PageWindows::toggle_maximize(const std::string& label) {
    auto page = require(label);
    if (!page)
        return page.error();
    auto* window = (*page)->window;
    if (gtk_window_is_maximized(window))
        gtk_window_unmaximize(window);
    else
        gtk_window_maximize(window);
    return {};
}

std::string PageWindows::window_title(const std::string& label) {
    auto* page = find(label);
    const char* title = page ? gtk_window_get_title(page->window) : nullptr;
    return title ? title : "";
}

} // namespace wordlark::gtk
