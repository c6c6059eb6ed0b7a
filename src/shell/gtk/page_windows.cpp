#include "shell/gtk/page_windows.h"

#include "session/window_rules.h"
#include "shell/gtk/close_question.h"
#include "shell/gtk/compat.h"
#include "shell/gtk/fresh_frames.h"
#include "shell/gtk/page_scheme.h"
#include "shell/gtk/page_window.h"
#include "shell/gtk/script_interface.h"
#include "shell/gtk/web_context.h"

namespace wordlark::gtk {

namespace {

using PageWindow = PageWindows::PageWindow;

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
                         std::shared_ptr<WindowRules> rules, bool automation)
    : m_main(std::move(main)), m_app_context(std::move(context)), m_rules(std::move(rules)),
      m_automation(automation) {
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

void PageWindows::set_router(std::shared_ptr<const PageMessages> router, std::shared_ptr<Runtime> runtime) {
    m_router = std::move(router);
    m_runtime = std::move(runtime);
}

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
    page->rules = m_rules.get();

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    auto* window = GTK_WINDOW(widget);
    page->window = window;
    gtk_window_set_title(window, o.title.c_str());
    if (m_icon)
        gtk_window_set_icon(window, m_icon.get());
    gtk_window_set_decorated(window, o.decorations);
    m_rules->prepare(window, o);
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

    page->content =
        make_script_interface(m_main, [this](WebKitUserContentManager* source, std::string text,
                                             std::optional<PageMessagePart> part, PageReply reply) {
            on_page_message(source, std::move(text), part, std::move(reply));
        });
    if (m_router)
        page->messages.emplace(m_router, m_runtime, m_main);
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
    gtk_container_add(GTK_CONTAINER(window), m_rules->frame(GTK_WIDGET(page->view), o));

    auto* raw = page.get();
    connect_focus_rules(*raw);
    g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete), raw);
    g_signal_connect(widget, "destroy", G_CALLBACK(on_destroy), raw);
    connect_drag_start(*raw);
    g_signal_connect(widget, "realize", G_CALLBACK(on_realize), nullptr);
    cover_stale_frames(window, page->view);
    g_signal_connect(page->view, "decide-policy", G_CALLBACK(on_decide_policy), raw);
    connect_page_listeners(*raw);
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

WebKitWebView* PageWindows::automation_web_view() {
    for (const auto& [label, page] : m_windows)
        if (page->options.automation_first)
            return page->view;
    return m_windows.empty() ? nullptr : m_windows.begin()->second->view;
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

Result<void> PageWindows::set_activation_policy(ActivationPolicy policy) {
    return run_on_main(*m_main, [&]() -> Result<void> {
        m_policy = policy;
        for (auto& [label, page] : m_windows)
            gtk_window_set_skip_taskbar_hint(page->window, skips_taskbar(page->options));
        return {};
    });
}

std::string PageWindows::window_title(const std::string& label) {
    auto* page = find(label);
    const char* title = page ? gtk_window_get_title(page->window) : nullptr;
    return title ? title : "";
}

} // namespace wordlark::gtk
