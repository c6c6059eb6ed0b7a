#include "shell/gtk/web_context.h"

#include "shell/gtk/page_scheme.h"

namespace wordlark::gtk {

namespace {

struct Automation {
    std::function<WebKitWebView*()> view;
    std::string name;
    SemanticVersion version;
};

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<Automation*>(data)->view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* automation = static_cast<Automation*>(data);
    auto* info = webkit_application_info_new();
    webkit_application_info_set_name(info, automation->name.c_str());
    webkit_application_info_set_version(info, automation->version.major, automation->version.minor,
                                        automation->version.patch);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), automation);
}

} // namespace

GObjectRef<WebKitWebContext> make_web_context(const AppContext& app, bool automation,
                                              std::function<WebKitWebView*()> automation_view) {
    auto context = GObjectRef<WebKitWebContext>::adopt(webkit_web_context_new_ephemeral());
    register_page_scheme(context.get(), app.assets);
    webkit_web_context_set_automation_allowed(context.get(), automation ? TRUE : FALSE);
    if (automation) {
        auto* state = new Automation{std::move(automation_view), app.product_name, app.package.version};
        g_object_set_data_full(G_OBJECT(context.get()), "wordlark-automation", state,
                               [](gpointer data) { delete static_cast<Automation*>(data); });
        g_signal_connect(context.get(), "automation-started", G_CALLBACK(on_automation_started), state);
    }
    return context;
}

GObjectRef<WebKitSettings> make_web_settings() {
    return GObjectRef<WebKitSettings>::adopt(webkit_settings_new_with_settings(
        "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr));
}

WebKitWebView* new_web_view(WebKitWebContext* context, WebKitWebView* related, WebKitSettings* settings,
                            WebKitUserContentManager* content, bool automation) {
    gboolean controlled = automation ? TRUE : FALSE;
    if (related)
        return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings",
                                            settings, "user-content-manager", content,
                                            "is-controlled-by-automation", controlled, nullptr));
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                        "user-content-manager", content, "is-controlled-by-automation",
                                        controlled, nullptr));
}

} // namespace wordlark::gtk
