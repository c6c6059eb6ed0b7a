#include "shell/gtk/shell_operations.h"

namespace wordlark::gtk {

namespace {

// Operations without a result answer null, or their error.
Result<IpcReply> null_or_error(const Result<void>& done) {
    return done ? Result<IpcReply>(nullptr) : Result<IpcReply>(done.error());
}

} // namespace

std::map<std::string, ShellOperation> make_shell_operations(std::weak_ptr<PageWindows> windows,
                                                            std::shared_ptr<Dialogs> dialogs,
                                                            std::shared_ptr<Opener> opener,
                                                            std::shared_ptr<Runtime> runtime) {
    std::map<std::string, ShellOperation> operations;

    // Runs step(window system) and answers null, or the step's error.
    auto on_windows = [windows](auto step) {
        return [windows, step](const PageCaller& caller, const nlohmann::json&, PageReply reply) {
            auto shell = windows.lock();
            if (!shell) {
                reply(make_error("the windows are gone"));
                return;
            }
            reply(null_or_error(step(*shell, caller)));
        };
    };

    // Listeners are kept per window, so that an event reaches exactly the pages that asked for it.
    auto listener_step = [windows](const char* name, auto step) -> ShellOperation {
        return [windows, name, step](const PageCaller& caller, const nlohmann::json& args, PageReply reply) {
            auto event = shell_string_arg(name, args, "event");
            auto id = shell_integer_arg(name, args, "id");
            auto shell = windows.lock();
            if (!event || !id || !shell) {
                reply(!event ? event.error() : !id ? id.error() : make_error("the windows are gone"));
                return;
            }
            reply(null_or_error(step(*shell, caller.window_label, *event, *id)));
        };
    };
    operations["event.listen"] = listener_step(
        "event.listen", [](PageWindows& shell, const std::string& label, const std::string& event,
                           long long id) { return shell.add_listener(label, event, id); });
    operations["event.unlisten"] = listener_step(
        "event.unlisten", [](PageWindows& shell, const std::string& label, const std::string& event,
                             long long id) { return shell.remove_listener(label, event, id); });

    operations["dialog.message"] = [windows, dialogs, runtime](const PageCaller& caller,
                                                               const nlohmann::json& args, PageReply reply) {
        auto message = shell_string_arg("dialog.message", args, "message");
        if (!message) {
            reply(message.error());
            return;
        }
        auto shell = windows.lock();
        std::string title = shell ? shell->window_title(caller.window_label) : "";
        runtime->spawn_task([dialogs, title, text = *message, reply] {
            dialogs->show_message_dialog(title, text, MessageKind::Info);
            reply(IpcReply());
        });
    };
    operations["dialog.confirm"] = [windows, dialogs, runtime](const PageCaller& caller,
                                                               const nlohmann::json& args, PageReply reply) {
        auto message = shell_string_arg("dialog.confirm", args, "message");
        if (!message) {
            reply(message.error());
            return;
        }
        auto shell = windows.lock();
        std::string title = shell ? shell->window_title(caller.window_label) : "";
        runtime->spawn_task([dialogs, title, text = *message, reply] {
            reply(IpcReply(dialogs->show_confirm_dialog(title, text, "_OK")));
        });
    };

    operations["window.start_dragging"] = on_windows([](PageWindows& shell, const PageCaller& caller) {
        return shell.start_dragging(caller.window_label);
    });
    operations["window.internal_toggle_maximize"] =
        on_windows([](PageWindows& shell, const PageCaller& caller) {
            return shell.toggle_maximize(caller.window_label);
        });

    operations["opener.open_url"] = [opener, runtime](const PageCaller&, const nlohmann::json& args,
                                                      PageReply reply) {
        auto url = shell_string_arg("opener.open_url", args, "url");
        if (!url) {
            reply(url.error());
            return;
        }
        // A page only ever hands over the links it shows; anything else could open local files.
        if (!is_external_link(*url)) {
            reply(make_error(
                "Refused opener.open_url: only web, mail and telephone addresses open from a page"));
            return;
        }
        runtime->spawn_task([opener, url = *url, reply] {
            auto opened = opener->open_url_external(url);
            reply(null_or_error(opened));
        });
    };
    return operations;
}

} // namespace wordlark::gtk
