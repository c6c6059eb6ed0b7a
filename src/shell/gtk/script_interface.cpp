#include "shell/gtk/script_interface.h"

#include <atomic>

#include "shell/gtk/injected_script.h"

namespace wordlark::gtk {

namespace {

struct ScriptInterface {
    std::shared_ptr<MainThread> main;
    PageMessageSink sink;
};

// One page promise waiting for its answer. The reply object keeps the page's promise alive; when it is
// dropped without an answer WebKit settles the promise with undefined.
struct PendingReply {
    PendingReply(WebKitScriptMessageReply* reply, GObjectRef<JSCContext> js)
        : reply(reply), js(std::move(js)) {}
    WebKitScriptMessageReply* reply;
    GObjectRef<JSCContext> js;
    std::atomic<bool> answered{false};
    ~PendingReply() { webkit_script_message_reply_unref(reply); }
};

// The answer as the page receives it: JSON text, parsed by the injected script, so that null and nested
// values reach the page unchanged; or the rejection text.
Result<std::string> reply_text(const Result<IpcReply>& outcome) {
    if (!outcome)
        return outcome.error();
    return outcome->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void send_reply(PendingReply& pending, const Result<std::string>& text) {
    if (!text) {
        webkit_script_message_reply_return_error_message(pending.reply, text.error().message.c_str());
        return;
    }
    auto value = GObjectRef<JSCValue>::adopt(jsc_value_new_string(pending.js.get(), text->c_str()));
    webkit_script_message_reply_return_value(pending.reply, value.get());
}

PageReply make_reply(std::shared_ptr<MainThread> main, WebKitScriptMessageReply* reply, JSCValue* value) {
    auto pending = std::make_shared<PendingReply>(
        webkit_script_message_reply_ref(reply), GObjectRef<JSCContext>::share(jsc_value_get_context(value)));
    return [main = std::move(main), pending](Result<IpcReply> outcome) {
        if (pending->answered.exchange(true))
            return;
        // A long reply is written out where it was answered, not on the main thread.
        main->post([pending, text = reply_text(outcome)] { send_reply(*pending, text); });
    };
}

GObjectRef<JSCValue> property(JSCValue* object, const char* name) {
    return GObjectRef<JSCValue>::adopt(jsc_value_object_get_property(object, name));
}

std::string text_of(JSCValue* value) {
    GCharPtr text(jsc_value_to_string(value));
    return text ? text.get() : "";
}

// A part of a long message comes as {part: number, text: "...", last: boolean}.
std::optional<std::pair<PageMessagePart, std::string>> read_part(JSCValue* value) {
    if (!jsc_value_is_object(value))
        return std::nullopt;
    auto id = property(value, "part");
    auto text = property(value, "text");
    auto last = property(value, "last");
    if (!jsc_value_is_number(id.get()) || !jsc_value_is_string(text.get()) ||
        !jsc_value_is_boolean(last.get()))
        return std::nullopt;
    double number = jsc_value_to_double(id.get());
    if (number != static_cast<double>(static_cast<long long>(number)))
        return std::nullopt;
    return std::pair{PageMessagePart{static_cast<long long>(number), jsc_value_to_boolean(last.get()) != 0},
                     text_of(text.get())};
}

gboolean on_message(WebKitUserContentManager* manager, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
    auto* script = static_cast<ScriptInterface*>(data);
    auto page_reply = make_reply(script->main, reply, value);
    if (jsc_value_is_string(value)) {
        script->sink(manager, text_of(value), std::nullopt, std::move(page_reply));
        return TRUE;
    }
    auto part = read_part(value);
    if (!part) {
        page_reply(make_error("invalid IPC message: not JSON text"));
        return TRUE;
    }
    script->sink(manager, std::move(part->second), part->first, std::move(page_reply));
    return TRUE;
}

} // namespace

GObjectRef<WebKitUserContentManager> make_script_interface(std::shared_ptr<MainThread> main,
                                                           PageMessageSink sink) {
    auto manager = GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    auto* script = webkit_user_script_new(injected_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager.get(), script);
    webkit_user_script_unref(script);

    auto* state = new ScriptInterface{std::move(main), std::move(sink)};
    g_object_set_data_full(G_OBJECT(manager.get()), "wordlark-script-interface", state,
                           [](gpointer data) { delete static_cast<ScriptInterface*>(data); });
    g_signal_connect(manager.get(), "script-message-with-reply-received::wordlark", G_CALLBACK(on_message),
                     state);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager.get(), kMessageHandlerName,
                                                                           nullptr);
    return manager;
}

} // namespace wordlark::gtk
