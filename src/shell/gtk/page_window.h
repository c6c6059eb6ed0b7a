#pragma once

// One web-view window of PageWindows and the signal handlers of its concerns, each in a file of its own:
// page_windows.cpp (creation and lifetime), window_focus.cpp, window_drag.cpp, window_geometry.cpp and
// page_events.cpp. Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "shell/event_backlog.h"
#include "shell/gtk/page_windows.h"
#include "shell/message_parts.h"
#include "shell/page_message_queue.h"

namespace wordlark::gtk {

struct PageWindows::PageWindow {
    PageWindows* owner = nullptr;
    std::string label;
    WindowOptions options;
    WindowRules* rules = nullptr; // the owner's, which outlives every window
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    GObjectRef<WebKitUserContentManager> content;
    std::map<long long, std::string> listeners; // listener id → event name, of the page now loaded
    std::set<std::string> subscribed;           // every event name the page now loaded has listened to
    EventBacklog backlog;                       // events sent before the page listened to their name
    guint backlog_expiry = 0;                   // lets go of the backlog's stale events, while it holds any
    MessageParts parts;                         // messages of the page now loaded that come in parts
    std::optional<PageMessageQueue> messages;   // the page's messages on their way to the router
    int press_x = 0, press_y = 0;               // where the last primary press on the page was, on screen
    std::function<void(WindowEvent)> watcher;
    bool asking_to_close = false; // a close asked the page, or the user, and awaits the answer
};

// Reports focus changes of the window to its watcher.
void connect_focus_rules(PageWindows::PageWindow& page);
// Keeps where the page was last pressed, where a move started from the page begins.
void connect_drag_start(PageWindows::PageWindow& page);
// Keeps the page's listeners those of the document now loaded.
void connect_page_listeners(PageWindows::PageWindow& page);

template <class F> auto PageWindows::on_window(const std::string& label, F step) {
    using R = std::invoke_result_t<F, PageWindow&>;
    return run_on_main(*m_main, [&]() -> R {
        auto page = require(label);
        if (!page)
            return page.error();
        return step(**page);
    });
}

} // namespace wordlark::gtk
