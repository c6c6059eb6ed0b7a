#include <gtk/gtk.h>

#include <future>

#include "shell/dialog_text.h"
#include "shell/gtk/facilities.h"

namespace wordlark {

namespace {

// Every dialog opens on the main thread and answers a promise when the user closes it; the calling
// task waits on the promise, so no main loop is ever nested.
class GtkDialogs : public Dialogs {
  public:
    explicit GtkDialogs(std::shared_ptr<MainThread> main) : m_main(std::move(main)) {}

    void show_message_dialog(const std::string& title, const std::string& text, MessageKind kind) override {
        GtkMessageType type = kind == MessageKind::Error     ? GTK_MESSAGE_ERROR
                              : kind == MessageKind::Warning ? GTK_MESSAGE_WARNING
                                                             : GTK_MESSAGE_INFO;
        (void)ask<bool>(
            [=](std::function<void(bool)> done) {
                show_message(title, text, type, "", [done](int) { done(true); });
            },
            true);
    }

    bool show_confirm_dialog(const std::string& title, const std::string& text,
                             const std::string& accept) override {
        return ask<bool>(
            [=](std::function<void(bool)> done) {
                show_message(title, text, GTK_MESSAGE_QUESTION, accept,
                             [done](int response) { done(response == GTK_RESPONSE_ACCEPT); });
            },
            false);
    }

    std::optional<std::string> pick_open_file(const std::string& title, const FileFilter& filter) override {
        return ask<std::optional<std::string>>(
            [=](auto done) { pick_file(title, filter, GTK_FILE_CHOOSER_ACTION_OPEN, "", std::move(done)); },
            std::nullopt);
    }

    std::optional<std::string> pick_save_file(const std::string& title, const FileFilter& filter,
                                              const std::string& default_name) override {
        return ask<std::optional<std::string>>(
            [=](auto done) {
                pick_file(title, filter, GTK_FILE_CHOOSER_ACTION_SAVE, default_name, std::move(done));
            },
            std::nullopt);
    }

  private:
    // Opens a dialog on the main thread with `open(done)` and waits for `done(answer)`. Called on the main
    // thread itself (a fault of the caller), it cannot wait: the dialog still opens and `unanswered` is
    // returned at once.
    template <class T, class Open> T ask(Open open, T unanswered) {
        auto promise = std::make_shared<std::promise<T>>();
        auto answer = promise->get_future();
        auto done = [promise](T value) {
            try {
                promise->set_value(std::move(value));
            } catch (const std::future_error&) {
                // answered already
            }
        };
        if (m_main->is_main_thread()) {
            open(std::function<void(T)>(done));
            return unanswered;
        }
        m_main->post([open, done] { open(std::function<void(T)>(done)); });
        return answer.get();
    }

    // A box with OK alone, or with Cancel and `accept`, which is the default.
    static void show_message(const std::string& title, const std::string& text, GtkMessageType type,
                             const std::string& accept, std::function<void(int)> on_response) {
        GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type,
                                                   accept.empty() ? GTK_BUTTONS_OK : GTK_BUTTONS_NONE, "%s",
                                                   dialog_text(text).c_str());
        if (!accept.empty()) {
            gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, accept.c_str(),
                                   GTK_RESPONSE_ACCEPT, nullptr);
            gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        }
        gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
        // The floating window stays above everything; its dialogs must not hide behind it.
        gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
        auto* handler = new std::function<void(int)>(std::move(on_response));
        g_signal_connect_data(
            dialog, "response", G_CALLBACK(+[](GtkDialog* self, int response, gpointer data) {
                auto& respond = *static_cast<std::function<void(int)>*>(data);
                respond(response);
                gtk_widget_destroy(GTK_WIDGET(self));
            }),
            handler, [](gpointer data, GClosure*) { delete static_cast<std::function<void(int)>*>(data); },
            GConnectFlags(0));
        gtk_widget_show(dialog);
        gtk_window_present(GTK_WINDOW(dialog));
    }

    static void pick_file(const std::string& title, const FileFilter& filter, GtkFileChooserAction action,
                          const std::string& default_name,
                          std::function<void(std::optional<std::string>)> on_choice) {
        bool save = action == GTK_FILE_CHOOSER_ACTION_SAVE;
        GtkFileChooserNative* chooser =
            gtk_file_chooser_native_new(title.c_str(), nullptr, action, save ? "_Save" : "_Open", "_Cancel");
        auto* files = GTK_FILE_CHOOSER(chooser);
        if (!filter.patterns.empty()) {
            GtkFileFilter* file_filter = gtk_file_filter_new();
            gtk_file_filter_set_name(file_filter, filter.name.c_str());
            for (const auto& pattern : filter.patterns)
                gtk_file_filter_add_pattern(file_filter, glob_for(pattern).c_str());
            gtk_file_chooser_add_filter(files, file_filter); // takes the floating reference
        }
        if (save) {
            gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
            if (!default_name.empty())
                gtk_file_chooser_set_current_name(files, default_name.c_str());
        }
        auto* handler = new std::function<void(std::optional<std::string>)>(std::move(on_choice));
        g_signal_connect_data(
            chooser, "response", G_CALLBACK(+[](GtkNativeDialog* self, int response, gpointer data) {
                std::optional<std::string> path;
                if (response == GTK_RESPONSE_ACCEPT) {
                    if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(self))) {
                        path = name;
                        g_free(name);
                    }
                }
                (*static_cast<std::function<void(std::optional<std::string>)>*>(data))(std::move(path));
                g_object_unref(self); // the reference taken at creation
            }),
            handler,
            [](gpointer data, GClosure*) {
                delete static_cast<std::function<void(std::optional<std::string>)>*>(data);
            },
            GConnectFlags(0));
        gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
    }

    // "json" and ".json" both mean the extension; anything with a wildcard is a glob already.
    static std::string glob_for(const std::string& pattern) {
        if (pattern.find_first_of("*?[") != std::string::npos)
            return pattern;
        return "*." + (pattern.starts_with(".") ? pattern.substr(1) : pattern);
    }

    std::shared_ptr<MainThread> m_main;
};

} // namespace

std::shared_ptr<Dialogs> make_gtk_dialogs(std::shared_ptr<MainThread> main) {
    return std::make_shared<GtkDialogs>(std::move(main));
}

} // namespace wordlark
