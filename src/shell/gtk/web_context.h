#pragma once

#include <functional>

#include <webkit2/webkit2.h>

#include "configuration/context.h"
#include "shell/gtk/gobject_holders.h"

namespace wordlark::gtk {

// The one web context of both windows: our page scheme, nothing kept on disk. With `automation`, WebKit
// automation (WebDriver) may start a session; its first browsing context is the web view that
// `automation_view` gives. Without it, automation stays off. Call on the main thread.
GObjectRef<WebKitWebContext> make_web_context(const AppContext& app, bool automation,
                                              std::function<WebKitWebView*()> automation_view);

// The settings both web views share. Our pages are small documents without video, WebGL or heavy
// animation: drawing them without accelerated compositing is as quick and keeps the web processes free of
// a GPU context and its buffers.
GObjectRef<WebKitSettings> make_web_settings();

// A web view of `context` with a web process of its own, which ends when the view goes. A page closed in a
// process that other pages keep alive would leave its documents to the collector, which waits until those
// pages allocate enough: a window opened and closed now and then held tens of megabytes that way. Its
// content manager carries the page's own bridge and the check of who calls.
WebKitWebView* new_web_view(WebKitWebContext* context, WebKitSettings* settings,
                            WebKitUserContentManager* content, bool automation);

} // namespace wordlark::gtk
