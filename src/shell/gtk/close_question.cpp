#include "shell/gtk/close_question.h"

#include <memory>
#include <utility>

namespace wordlark::gtk {

namespace {

struct Question {
    std::function<void(CloseAnswer)> answer;

    void give(CloseAnswer value) {
        if (auto once = std::exchange(answer, nullptr))
            once(value);
    }
};

CloseAnswer answer_of(int response) {
    switch (response) {
    case GTK_RESPONSE_ACCEPT:
        return CloseAnswer::Save;
    case GTK_RESPONSE_REJECT:
        return CloseAnswer::Discard;
    default:
        return CloseAnswer::KeepOpen; // Cancel, Escape, the dialog's own close button
    }
}

} // namespace

void ask_before_close(GtkWindow* parent, std::function<void(CloseAnswer)> answer) {
    GtkWidget* dialog =
        gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                               GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "Save changes before closing?");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog),
                                             "If you don't save, the changes you made will be lost.");
    gtk_window_set_title(GTK_WINDOW(dialog), "Unsaved Changes");
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "Close _without Saving", GTK_RESPONSE_REJECT, "_Cancel",
                           GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);

    auto* question = new Question{std::move(answer)};
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* self, int response, gpointer data) {
                         static_cast<Question*>(data)->give(answer_of(response));
                         gtk_widget_destroy(GTK_WIDGET(self));
                     }),
                     question);
    g_signal_connect_data(
        dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
            static_cast<Question*>(data)->give(CloseAnswer::KeepOpen);
        }),
        question, [](gpointer data, GClosure*) { delete static_cast<Question*>(data); }, GConnectFlags(0));
    gtk_widget_show(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
}

} // namespace wordlark::gtk
