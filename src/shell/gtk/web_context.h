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
// animation: drawing them without accelerated compositing is as quick and keeps the web process free of
// a GPU context and its buffers.
GObjectRef<WebKitSettings> make_web_settings();

// A web view of `context`. With `related`, it shares that view's web process, and so its context: WebKit
// takes the context from the related view and refuses to be given both.
WebKitWebView* new_web_view(WebKitWebContext* context, WebKitWebView* related, WebKitSettings* settings,
                            WebKitUserContentManager* content, bool automation);

} // namespace wordlark::gtk
