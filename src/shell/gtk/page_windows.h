#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "configuration/context.h"
#include "shell/event_backlog.h"
#include "shell/events.h"
#include "shell/gtk/gobject_holders.h"
#include "shell/gtk/script_interface.h"
#include "shell/main_thread.h"
#include "shell/page_messages.h"
#include "shell/runtime.h"
#include "shell/windows.h"

namespace wordlark {
class WindowRules;
}

namespace wordlark::gtk {

// The web-view windows and the events to their pages. The Windows and Events calls are safe from any
// thread: they run on the main thread and wait there. Window event handlers run on the main thread.
class PageWindows : public Windows, public Events {
  public:
    // automation: WebKit automation may control every web view (the --automation switch).
    // rules: how the desktop session treats the windows.
    PageWindows(std::shared_ptr<MainThread> main, std::shared_ptr<const AppContext> context,
                std::shared_ptr<WindowRules> rules, bool automation);
    ~PageWindows() override;

    // Where the pages' messages go, and the runtime that parses the long ones; set once, before the first
    // window.
    void set_router(std::shared_ptr<const PageMessages> router, std::shared_ptr<Runtime> runtime);

    bool find_window(const std::string& label) override;
    Result<void> create_window(const WindowOptions& options) override;
    Result<void> watch_window_events(const std::string& label,
                                     std::function<void(WindowEvent)> handler) override;
    Result<void> show_window(const std::string& label) override;
    Result<void> hide_window(const std::string& label) override;
    Result<void> focus_window(const std::string& label) override;
    Result<void> unminimize_window(const std::string& label) override;
    Result<void> close_window(const std::string& label) override;
    Result<bool> is_window_visible(const std::string& label) override;
    Result<PhysicalSize> get_window_size(const std::string& label) override;
    Result<void> set_window_position(const std::string& label, int x, int y) override;
    Result<CursorPosition> get_cursor_position() override;
    Result<std::optional<MonitorArea>> get_current_monitor(const std::string& label) override;
    Result<void> set_activation_policy(ActivationPolicy policy) override;

    Result<void> emit_event(const std::string& name, const nlohmann::json& payload) override;

    // What the shell operations of the pages do; main thread only.
    Result<void> add_listener(const std::string& label, const std::string& event, long long id);
    Result<void> remove_listener(const std::string& label, const std::string& event, long long id);
    Result<void> start_dragging(const std::string& label);
    Result<void> toggle_maximize(const std::string& label);
    std::string window_title(const std::string& label);

    struct PageWindow;

  private:
    PageWindow* find(const std::string& label);
    Result<PageWindow*> require(const std::string& label);
    // Runs step(window) on the main thread for the window labelled `label`, or fails without one.
    template <class F> auto on_window(const std::string& label, F step);
    Result<void> create_on_main(const WindowOptions& options);
    void on_page_message(WebKitUserContentManager* source, std::string text,
                         std::optional<PageMessagePart> part, PageReply reply);
    WebKitWebView* automation_web_view();
    bool skips_taskbar(const WindowOptions& options) const;
    static bool listens(const PageWindow& page, const std::string& name);
    // Sends one event to this page alone, if it listens.
    void dispatch_to(PageWindow& page, const std::string& name, const nlohmann::json& payload);

    void close_or_ask(PageWindow& page, bool unsaved);

    static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer data);
    static void on_destroy(GtkWidget* widget, gpointer data);

    std::shared_ptr<MainThread> m_main;
    std::shared_ptr<const AppContext> m_app_context;
    std::shared_ptr<WindowRules> m_rules;
    bool m_automation;
    std::shared_ptr<const PageMessages> m_router;
    std::shared_ptr<Runtime> m_runtime;
    GObjectRef<WebKitWebContext> m_web_context;
    GObjectRef<WebKitSettings> m_web_settings;
    GObjectRef<GdkPixbuf> m_icon;
    ActivationPolicy m_policy = ActivationPolicy::Regular;
    std::map<std::string, std::unique_ptr<PageWindow>> m_windows; // main thread only
};

} // namespace wordlark::gtk
