// Drives the selection commands on a real desktop: the real GTK clipboard, the real child-process layer
// with the real stand-ins, XTest as the Accessibility check; fakes only for the windows and events, which
// the program's own shell provides. Reads one JSON request a line on standard input and answers each
// with one JSON line; keeps serving the clipboard until standard input ends.
//
//   {"cmd": NAME, "args": {...}}        an application command        -> {"reply": ...} | {"error": ...}
//   {"set_frontmost": NAME}             what the last hotkey flow found -> {"reply": null}
//   {"keystroke": NAME, "key": K}       osascript_cmd_key             -> {"reply": null} | {"error": ...}
//   {"ax_query": NAME}                  the selected-text script      -> {"status", "stdout", "stderr"}
//   {"frontmost_query": true}           the front-most script         -> {"status", "stdout", "stderr"}
//
// usage: select_driver LIBEXEC_DIR
#include <iostream>
#include <thread>

#include <gtk/gtk.h>

#include "commands/text/applescript.h"
#include "commands/text/keystrokes.h"
#include "commands/text/utf8_text.h"
#include "session/x11/x11_session.h"
#include "shell/gtk/facilities.h"
#include "shell/gtk/gtk_main_thread.h"
#include "support/fakes.h"
#include "support/test_app.h"

using namespace wordlark;
using namespace wordlark::testing;

namespace {

nlohmann::json output_of(Result<ProcessOutput> output) {
    if (!output)
        return {{"error", output.error().message}};
    return {{"status", output->status},
            {"stdout", decode_utf8_lossy(output->stdout_text)},
            {"stderr", decode_utf8_lossy(output->stderr_text)}};
}

nlohmann::json handle(const AppHandle& app, const nlohmann::json& request) {
    if (request.contains("cmd")) {
        auto reply = invoke(app, request.value("cmd", ""), request.value("args", nlohmann::json::object()));
        if (!reply)
            return {{"error", reply.error().message}};
        return {{"reply", *reply}};
    }
    if (request.contains("set_frontmost")) {
        app.state().frontmost_app.set(request["set_frontmost"].get<std::string>());
        return {{"reply", nullptr}};
    }
    if (request.contains("keystroke")) {
        auto outcome =
            osascript_cmd_key(app, request["keystroke"].get<std::string>(), request.value("key", "v"));
        if (!outcome)
            return {{"error", outcome.error().message}};
        return {{"reply", nullptr}};
    }
    if (request.contains("ax_query"))
        return output_of(app.processes().run_process_output(
            "osascript", {"-e", selected_text_query(request["ax_query"].get<std::string>())}));
    if (request.contains("frontmost_query"))
        return output_of(
            app.processes().run_process_output("osascript", {"-e", std::string(kFrontmostQuery)}));
    return {{"error", "unknown request"}};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: select_driver LIBEXEC_DIR\n";
        return 2;
    }
    gtk_init(&argc, &argv);
    auto main_thread = gtk::make_gtk_main_thread();
    auto context = build_app_context();
    if (!context) {
        std::cerr << "no application context: " << context.error().message << "\n";
        return 1;
    }
    auto facilities = std::make_shared<Facilities>(Facilities{
        .main_thread = main_thread,
        .runtime = std::make_shared<Runtime>(),
        .processes = std::make_shared<Processes>(std::vector<std::filesystem::path>{argv[1]}),
        .clipboard = make_gtk_clipboard(main_thread),
        .primary_selection = make_gtk_primary_selection(main_thread),
        .store = std::make_shared<StoreFacility>(),
        .credentials = std::make_shared<FakeCredentials>(),
        .dialogs = std::make_shared<FakeDialogs>(),
        .opener = std::make_shared<FakeOpener>(),
        .shortcuts = std::make_shared<FakeShortcuts>(),
        .windows = std::make_shared<FakeWindows>(),
        .events = std::make_shared<FakeEvents>(),
        .tray = std::make_shared<FakeTray>(),
        .accessibility = make_xtest_accessibility(),
        .context = std::make_shared<AppContext>(std::move(context.value())),
        .deployment = deployment_from_environment(),
    });
    AppHandle app(facilities, std::make_shared<AppState>(HttpClient::build_default()));

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    std::thread reader([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
            nlohmann::json answer;
            try {
                answer = handle(app, nlohmann::json::parse(line));
            } catch (const std::exception& e) {
                answer = {{"error", std::string("bad request: ") + e.what()}};
            }
            std::cout << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
        }
        main_thread->post([loop] { g_main_loop_quit(loop); });
    });
    g_main_loop_run(loop);
    reader.join();
    facilities->runtime->wait_idle();
    g_main_loop_unref(loop);
    return 0;
}
