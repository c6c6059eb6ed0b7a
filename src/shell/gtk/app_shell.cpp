#include "shell/app_shell.h"

namespace wordlark {

struct AppShellBuilder::Impl {
    ShellOptions options;
};

AppShellBuilder::AppShellBuilder(ShellOptions options) : m_impl(std::make_unique<Impl>(Impl{options})) {}
AppShellBuilder::~AppShellBuilder() = default;
AppShellBuilder& AppShellBuilder::register_process_shell() { return *this; }
AppShellBuilder& AppShellBuilder::register_clipboard() { return *this; }
AppShellBuilder& AppShellBuilder::register_store() { return *this; }
AppShellBuilder& AppShellBuilder::register_dialogs() { return *this; }
AppShellBuilder& AppShellBuilder::register_opener() { return *this; }
AppShellBuilder& AppShellBuilder::register_global_shortcut() { return *this; }
AppShellBuilder& AppShellBuilder::register_single_instance(SecondInstanceHandler) { return *this; }
AppShellBuilder& AppShellBuilder::manage(std::shared_ptr<AppState>) { return *this; }
AppShellBuilder& AppShellBuilder::setup(SetupRoutine) { return *this; }
AppShellBuilder& AppShellBuilder::invoke_handler(InvokeHandler) { return *this; }

Result<std::unique_ptr<AppShell>> AppShellBuilder::build(AppContext) {
    return make_error("the GTK shell is not built yet");
}

} // namespace wordlark
