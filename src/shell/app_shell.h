#pragma once

#include <functional>
#include <memory>

#include "configuration/deployment.h"
#include "shell/facilities.h"
#include "shell/ipc.h"
#include "shell/single_instance.h"

namespace wordlark {

using FacilitiesPtr = std::shared_ptr<Facilities>;
using SetupRoutine = std::function<Result<void>(const FacilitiesPtr&)>;
using InvokeHandler = std::function<bool(const FacilitiesPtr&, IpcCall)>;

struct ShellOptions {
    // Lets WebKit automation (WebDriver) control the web views; only with the --automation switch.
    bool automation = false;
    // Where this deployment talks to, taken from the environment at start.
    Deployment deployment;
};

class AppShell;

// Assembles the application shell: facilities are registered one by one, then the shell is built with
// the application context. Call on the main thread.
class AppShellBuilder {
  public:
    explicit AppShellBuilder(ShellOptions options = {});
    ~AppShellBuilder();

    AppShellBuilder& register_process_shell();
    AppShellBuilder& register_clipboard();
    AppShellBuilder& register_store();
    AppShellBuilder& register_dialogs();
    AppShellBuilder& register_opener();
    AppShellBuilder& register_global_shortcut();
    AppShellBuilder& register_single_instance(SecondInstanceHandler on_second_instance);
    AppShellBuilder& setup(SetupRoutine routine);
    AppShellBuilder& invoke_handler(InvokeHandler handler);

    Result<std::unique_ptr<AppShell>> build(AppContext context);

    struct Impl;

  private:
    std::unique_ptr<Impl> m_impl;
};

class AppShell {
  public:
    virtual ~AppShell() = default;
    // Runs the event loop until the application quits; then writes the stores once more.
    virtual int run_event_loop() = 0;
    virtual FacilitiesPtr facilities() = 0;
};

} // namespace wordlark
