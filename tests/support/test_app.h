#pragma once

#include <filesystem>
#include <future>
#include <memory>

#include "core/app_handle.h"
#include "shell/ipc.h"
#include "support/fakes.h"

namespace wordlark::testing {

// A temporary folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// An application for tests: fakes for the display-bound facilities; the real runtime, store, processes
// and HTTP client; the real embedded context. The data and log folders live in a temporary folder
// (XDG_CONFIG_HOME and XDG_STATE_HOME point into it).
class TestApp {
  public:
    TestApp();
    ~TestApp();

    AppHandle handle() const { return *m_handle; }
    const std::filesystem::path& home() const { return m_home.path(); }
    std::filesystem::path settings_file() const;

    std::shared_ptr<FakeMainThread> main_thread;
    std::shared_ptr<FakeEvents> events;
    std::shared_ptr<FakeWindows> windows;
    std::shared_ptr<FakeClipboard> clipboard;
    std::shared_ptr<FakeClipboard> primary_selection;
    std::shared_ptr<FakeDialogs> dialogs;
    std::shared_ptr<FakeOpener> opener;
    std::shared_ptr<FakeShortcuts> shortcuts;
    std::shared_ptr<FakeTray> tray;
    std::shared_ptr<FakeAccessibility> accessibility;
    std::shared_ptr<FakeCredentials> credentials;
    std::shared_ptr<Facilities> facilities;

  private:
    TempDir m_home;
    std::optional<AppHandle> m_handle;
};

// Calls a command through invoke_handler as the page would and waits for its one answer.
// The message is the page's text {"cmd": ..., "args": ...}.
// The reply as the page receives it, objects in the order the command built them.
Result<IpcReply> invoke_ordered(const AppHandle& app, const std::string& message_text,
                                const std::string& window = "floating");
Result<nlohmann::json> invoke(const AppHandle& app, const std::string& message_text,
                              const std::string& window = "floating");
Result<nlohmann::json> invoke(const AppHandle& app, const std::string& command, const nlohmann::json& args,
                              const std::string& window = "floating");

} // namespace wordlark::testing
