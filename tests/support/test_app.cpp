#include "support/test_app.h"

#include <cstdlib>
#include <random>

#include "commands/dispatch/dispatch.h"

namespace wordlark::testing {

TempDir::TempDir() {
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() / ("wordlark-test-" + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_path, ec);
}

TestApp::TestApp()
    : main_thread(std::make_shared<FakeMainThread>()), events(std::make_shared<FakeEvents>()),
      windows(std::make_shared<FakeWindows>()), clipboard(std::make_shared<FakeClipboard>()),
      primary_selection(std::make_shared<FakeClipboard>()), dialogs(std::make_shared<FakeDialogs>()),
      opener(std::make_shared<FakeOpener>()), shortcuts(std::make_shared<FakeShortcuts>()),
      tray(std::make_shared<FakeTray>()), accessibility(std::make_shared<FakeAccessibility>()),
      credentials(std::make_shared<FakeCredentials>()) {
    setenv("XDG_CONFIG_HOME", (m_home.path() / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (m_home.path() / "state").c_str(), 1);
    auto context = build_app_context();
    facilities = std::make_shared<Facilities>(Facilities{
        .main_thread = main_thread,
        .runtime = std::make_shared<Runtime>(std::chrono::milliseconds(200)),
        .processes = std::make_shared<Processes>(standin_dirs()),
        .clipboard = clipboard,
        .primary_selection = primary_selection,
        .store = std::make_shared<StoreFacility>(credentials),
        .credentials = credentials,
        .dialogs = dialogs,
        .opener = opener,
        .shortcuts = shortcuts,
        .windows = windows,
        .events = events,
        .tray = tray,
        .accessibility = accessibility,
        .context = std::make_shared<AppContext>(std::move(context.value())),
        .deployment = deployment_from_environment(),
    });
    m_handle.emplace(facilities, std::make_shared<AppState>(HttpClient::build_default()));
}

// Every task ends before the facilities go, and the facilities before the folder they keep their files in.
TestApp::~TestApp() {
    facilities->runtime->wait_idle();
    m_handle.reset();
    facilities.reset();
}

std::filesystem::path TestApp::settings_file() const {
    return m_home.path() / "config" / std::string(handle().context().identifier) / "wordlark-settings.json";
}

Result<IpcReply> invoke_ordered(const AppHandle& app, const std::string& message_text,
                                const std::string& window) {
    auto call = parse_ipc_message(message_text);
    if (!call)
        return call.error();
    auto promise = std::make_shared<std::promise<Result<IpcReply>>>();
    auto future = promise->get_future();
    call->window_label = window;
    call->resolve = [promise](Result<IpcReply> reply) { promise->set_value(std::move(reply)); };
    std::string name = call->command;
    if (!invoke_handler(app, std::move(*call)))
        return command_not_found(name);
    return future.get();
}

Result<nlohmann::json> invoke(const AppHandle& app, const std::string& message_text,
                              const std::string& window) {
    auto reply = invoke_ordered(app, message_text, window);
    if (!reply)
        return reply.error();
    return nlohmann::json(*reply);
}

Result<nlohmann::json> invoke(const AppHandle& app, const std::string& command, const nlohmann::json& args,
                              const std::string& window) {
    return invoke(app, nlohmann::json{{"cmd", command}, {"args", args}}.dump(), window);
}

} // namespace wordlark::testing
