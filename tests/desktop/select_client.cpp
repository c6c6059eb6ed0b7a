// A small GTK client for the desktop tests (X11 or native Wayland): one window with a text field, playing
// the application the user selects text in and pastes back into. It reports on standard output, one JSON
// object a line:
//   {"ready": XID}            once the window is mapped and focused (0 on Wayland)
//   {"key": NAME, "ctrl": B, "shift": B}   every key press
//   {"text": TEXT}            the field's contents after every change
//   {"copied": true}          after it answered a copy key
//   {"focus": B}              the window got or lost the keyboard focus
//
// usage: select_client --class NAME [--primary TEXT] [--primary-file PATH] [--copy TEXT] [--copy-image]
//                      [--hang-clipboard]
//   --primary TEXT   the field holds TEXT, selected, so the application owns PRIMARY
//   --primary-file PATH  the application owns PRIMARY with the file's text (longer than a field can hold)
//   --copy TEXT      keeps its selection to itself (no PRIMARY) and puts TEXT on CLIPBOARD on the copy key
//   --copy-image     the copy key puts a picture on CLIPBOARD instead of text
//   --hang-clipboard takes CLIPBOARD and never answers a request for it
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

struct Options {
    std::string wm_class = "SelectClient";
    std::optional<std::string> primary;
    std::optional<std::string> primary_file;
    std::optional<std::string> copy;
    bool copy_image = false;
    bool hang_clipboard = false;
};

Options options;
GtkWidget* entry = nullptr;

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void report(const std::string& line) { std::cout << line << std::endl; }

// A 1x1 PNG, enough for a clipboard owner that offers a picture.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                              0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                              0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
                              0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
                              0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00,
                              0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

void serve_image(GtkClipboard*, GtkSelectionData* data, guint, gpointer) {
    gtk_selection_data_set(data, gdk_atom_intern_static_string("image/png"), 8, kPng, sizeof kPng);
}

void never_answer(GtkClipboard*, GtkSelectionData*, guint, gpointer) {
    report("{\"hanging\": true}");
    g_usleep(G_USEC_PER_SEC * 120);
}

void copy_selection() {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (options.copy_image) {
        static const GtkTargetEntry targets[] = {{const_cast<gchar*>("image/png"), 0, 0}};
        gtk_clipboard_set_with_data(clipboard, targets, 1, serve_image, nullptr, nullptr);
    } else {
        gtk_clipboard_set_text(clipboard, options.copy->c_str(), -1);
    }
    report("{\"copied\": true}");
}

gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer) {
    bool ctrl = event->state & GDK_CONTROL_MASK;
    bool shift = event->state & GDK_SHIFT_MASK;
    const char* name = gdk_keyval_name(gdk_keyval_to_lower(event->keyval));
    report(std::string("{\"key\": ") + json_string(name ? name : "") +
           ", \"ctrl\": " + (ctrl ? "true" : "false") + ", \"shift\": " + (shift ? "true" : "false") + "}");
    guint key = gdk_keyval_to_lower(event->keyval);
    if (!ctrl || (key != GDK_KEY_c && key != GDK_KEY_v))
        return FALSE;
    if (shift)
        return FALSE;
    if (key == GDK_KEY_c && (options.copy || options.copy_image)) {
        copy_selection();
        return TRUE;
    }
    return FALSE; // the field pastes by itself
}

void on_changed(GtkEditable* editable, gpointer) {
    report("{\"text\": " + json_string(gtk_entry_get_text(GTK_ENTRY(editable))) + "}");
}

gboolean on_mapped(GtkWidget* window, GdkEvent*, gpointer) {
    gtk_widget_grab_focus(entry);
    if (options.primary)
        gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
    if (options.primary_file) {
        gchar* contents = nullptr;
        gsize length = 0;
        if (g_file_get_contents(options.primary_file->c_str(), &contents, &length, nullptr))
            gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), contents, gssize(length));
        g_free(contents);
    }
    if (options.hang_clipboard) {
        static const GtkTargetEntry targets[] = {{const_cast<gchar*>("UTF8_STRING"), 0, 0}};
        gtk_clipboard_set_with_data(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), targets, 1, never_answer,
                                    nullptr, nullptr);
    }
    GdkWindow* shown = gtk_widget_get_window(window);
    report("{\"ready\": " + std::to_string(GDK_IS_X11_WINDOW(shown) ? GDK_WINDOW_XID(shown) : 0) + "}");
    return FALSE;
}

// On Wayland a window may take PRIMARY only once it has the keyboard focus, which comes after the map.
gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer) {
    report("{\"focus\": true}");
    static bool selected = false;
    if (options.primary && !selected) {
        selected = true;
        gtk_editable_select_region(GTK_EDITABLE(entry), 0, 0);
        gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
    }
    return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer) {
    report("{\"focus\": false}");
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--class")
            options.wm_class = value();
        else if (arg == "--primary")
            options.primary = value();
        else if (arg == "--primary-file")
            options.primary_file = value();
        else if (arg == "--copy")
            options.copy = value();
        else if (arg == "--copy-image")
            options.copy_image = true;
        else if (arg == "--hang-clipboard")
            options.hang_clipboard = true;
    }
    std::string instance = options.wm_class;
    for (auto& c : instance)
        c = static_cast<char>(g_ascii_tolower(c));
    g_set_prgname(instance.c_str());
    gdk_set_program_class(options.wm_class.c_str());
    gtk_init(&argc, &argv);
    g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), options.wm_class.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 80);
    entry = gtk_entry_new();
    if (options.primary)
        gtk_entry_set_text(GTK_ENTRY(entry), options.primary->c_str());
    gtk_container_add(GTK_CONTAINER(window), entry);
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), nullptr);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), nullptr);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), nullptr);
    g_signal_connect(entry, "changed", G_CALLBACK(on_changed), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
