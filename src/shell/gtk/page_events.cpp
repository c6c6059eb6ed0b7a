// Debug messages of the shell show with G_MESSAGES_DEBUG=wordlark (the start-up benchmark waits for them).
#define G_LOG_DOMAIN "wordlark"

#include "shell/gtk/page_window.h"

#include <algorithm>

#include "shell/gtk/compat.h"
#include "shell/gtk/injected_script.h"
#include "shell/gtk/page_scheme.h"

namespace wordlark::gtk {

namespace {

using PageWindow = PageWindows::PageWindow;

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    // A new document starts without listeners or messages under way; the old one's are gone with it.
    // Events still waiting for a listener stay: they were meant for the page that is loading.
    if (event == WEBKIT_LOAD_COMMITTED) {
        static_cast<PageWindow*>(data)->listeners.clear();
        static_cast<PageWindow*>(data)->subscribed.clear();
        static_cast<PageWindow*>(data)->parts.clear();
        if (auto& messages = static_cast<PageWindow*>(data)->messages)
            messages->clear();
    }
    if (event == WEBKIT_LOAD_FINISHED)
        g_debug("page loaded: %s", webkit_web_view_get_uri(view));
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

} // namespace

void connect_page_listeners(PageWindow& page) {
    g_signal_connect(page.view, "load-changed", G_CALLBACK(on_load_changed), &page);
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

void PageWindows::on_page_message(WebKitUserContentManager* source, std::string text,
                                  std::optional<PageMessagePart> part, PageReply reply) {
    // The content manager belongs to exactly one web view, which tells the calling window.
    auto match = std::find_if(m_windows.begin(), m_windows.end(),
                              [source](const auto& entry) { return entry.second->content.get() == source; });
    if (match == m_windows.end() || !match->second->messages) {
        reply(make_error("Refused: the message comes from no window of the application"));
        return;
    }
    const char* uri = webkit_web_view_get_uri(match->second->view);
    PageCaller caller{.window_label = match->first, .local_page = uri && is_own_page_address(uri)};
    // Only our own pages' parts are kept; any other's are refused one by one, as whole messages are.
    if (part && caller.local_page) {
        auto whole = match->second->parts.add(part->id, text, part->last);
        if (!whole) {
            reply(IpcReply(nullptr));
            return;
        }
        match->second->messages->add(std::move(*whole), caller, std::move(reply));
        return;
    }
    match->second->messages->add(std::move(text), caller, std::move(reply));
}

} // namespace wordlark::gtk
