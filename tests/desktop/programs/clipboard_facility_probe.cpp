// The data-control clipboard facility as the program uses it: created and served on a GLib main thread,
// called from a worker. Reads one command a line on standard input and answers with one JSON line:
//   write TEXT      {"ok": true}
//   read            {"text": TEXT} or {"error": TEXT}
//   snapshot        {"plain_text_only": B, "types": [TYPE...]}, kept for a later restore
//   restore         {"ok": true}
//   reads           {"reads": N}
//   wait-read N     {"read": B}: whether another program asked for our contents more than N times
// usage: clipboard_facility_probe primary|clipboard
#include <glib.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "session/wayland/data_control_clipboard.h"
#include "shell/gtk/gtk_main_thread.h"

using namespace wordlark;
using nlohmann::json;

namespace {

json answer(const Result<void>& done) {
    return done ? json{{"ok", true}} : json{{"error", done.error().message}};
}

void serve_commands(Clipboard& clipboard, GMainLoop* loop) {
    std::optional<ClipboardSnapshot> kept;
    for (std::string line; std::getline(std::cin, line);) {
        std::string command = line.substr(0, line.find(' '));
        std::string rest = line.size() > command.size() ? line.substr(command.size() + 1) : "";
        json reply;
        if (command == "write") {
            reply = answer(clipboard.clipboard_write_text(rest));
        } else if (command == "read") {
            auto text = clipboard.clipboard_read_text();
            reply = text ? json{{"text", *text}} : json{{"error", text.error().message}};
        } else if (command == "snapshot") {
            auto snapshot = clipboard.clipboard_snapshot();
            if (snapshot) {
                json types = json::array();
                for (const auto& format : snapshot->formats)
                    types.push_back(format.target);
                reply = {{"plain_text_only", snapshot->plain_text_only}, {"types", types}};
                kept = std::move(*snapshot);
            } else {
                reply = {{"error", snapshot.error().message}};
            }
        } else if (command == "restore" && kept) {
            reply = answer(clipboard.clipboard_restore(*kept));
        } else if (command == "reads") {
            reply = {{"reads", clipboard.clipboard_reads()}};
        } else if (command == "wait-read") {
            reply = {
                {"read", clipboard.clipboard_wait_for_read(std::stoull(rest), std::chrono::seconds(10))}};
        } else {
            reply = {{"error", "no command \"" + command + "\""}};
        }
        std::cout << reply.dump() << std::endl;
    }
    g_main_loop_quit(loop);
}

} // namespace

int main(int argc, char** argv) {
    auto which = argc > 1 && std::string(argv[1]) == "primary" ? wayland::Selection::Primary
                                                               : wayland::Selection::Clipboard;
    auto main_thread = gtk::make_gtk_main_thread();
    auto clipboard = wayland::make_data_control_clipboard(main_thread, which);
    if (!clipboard) {
        std::cout << json{{"error", clipboard.error().message}}.dump() << std::endl;
        return 1;
    }
    std::cout << json{{"ready", true}}.dump() << std::endl;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    std::thread worker(serve_commands, std::ref(**clipboard), loop);
    g_main_loop_run(loop);
    worker.join();
    g_main_loop_unref(loop);
    return 0;
}
