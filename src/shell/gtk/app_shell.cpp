#include "shell/app_shell.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "session/session.h"
#include "shell/access_check.h"
#include "shell/gtk/facilities.h"
#include "shell/gtk/gtk_main_thread.h"
#include "shell/gtk/page_windows.h"
#include "shell/gtk/shell_operations.h"
#include "shell/page_messages.h"

namespace wordlark {

namespace {

enum class Facility { ProcessShell, Clipboard, Store, Dialogs, Opener, GlobalShortcut, SingleInstance };

class GtkAppShell : public AppShell {
  public:
    GtkAppShell(FacilitiesPtr facilities, SetupRoutine setup)
        : m_facilities(std::move(facilities)), m_setup(std::move(setup)) {}

    int run_event_loop() override {
        auto quit = +[](gpointer) -> gboolean {
            gtk_main_quit();
            return G_SOURCE_CONTINUE;
        };
        g_unix_signal_add(SIGTERM, quit, nullptr);
        g_unix_signal_add(SIGINT, quit, nullptr);
        // Ahead of everything else the loop would dispatch, so the windows exist before any peer
        // (an automation session, a second launch) asks for them.
        g_idle_add_full(
            G_PRIORITY_HIGH,
            [](gpointer data) -> gboolean {
                auto* self = static_cast<GtkAppShell*>(data);
                if (self->m_setup) {
                    if (auto done = self->m_setup(self->m_facilities); !done) {
                        std::fprintf(stderr, "Failed to setup app: %s\n", done.error().message.c_str());
                        std::abort();
                    }
                }
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        gtk_main();
        const bool finished = finish_tasks(kQuitGrace);
        const bool released = m_facilities->store->save_all();
        if (!finished || !released) {
            // Something still waits on a peer (a keyring prompt, a slow server) and uses what would end:
            // with the settings saved, the process ends here.
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return 0;
    }

    FacilitiesPtr facilities() override { return m_facilities; }

  private:
    static constexpr std::chrono::seconds kQuitGrace{2};

    // The tasks under way end before anything they use goes; until then the main thread still serves
    // the calls they make there. Waits at most `grace`; false when some still run.
    bool finish_tasks(std::chrono::milliseconds grace) {
        auto finished = std::make_shared<std::atomic<bool>>(false);
        std::thread waiter([runtime = m_facilities->runtime, finished] {
            runtime->wait_idle();
            *finished = true;
            g_main_context_wakeup(nullptr);
        });
        bool late = false;
        const guint timer = g_timeout_add(
            static_cast<guint>(grace.count()),
            [](gpointer late) -> gboolean {
                *static_cast<bool*>(late) = true;
                return G_SOURCE_REMOVE;
            },
            &late);
        while (!*finished && !late)
            g_main_context_iteration(nullptr, TRUE);
        if (!late)
            g_source_remove(timer);
        if (!*finished) {
            waiter.detach(); // it holds what it uses
            return false;
        }
        waiter.join();
        return true;
    }

    FacilitiesPtr m_facilities;
    SetupRoutine m_setup;
};

} // namespace

struct AppShellBuilder::Impl {
    ShellOptions options;
    std::vector<Facility> registered;
    SecondInstanceHandler on_second_instance;
    SetupRoutine setup;
    InvokeHandler invoke;
};

AppShellBuilder::AppShellBuilder(ShellOptions options) : m_impl(std::make_unique<Impl>(Impl{options})) {}
AppShellBuilder::~AppShellBuilder() = default;

AppShellBuilder& AppShellBuilder::register_process_shell() {
    m_impl->registered.push_back(Facility::ProcessShell);
    return *this;
}
AppShellBuilder& AppShellBuilder::register_clipboard() {
    m_impl->registered.push_back(Facility::Clipboard);
    return *this;
}
AppShellBuilder& AppShellBuilder::register_store() {
    m_impl->registered.push_back(Facility::Store);
    return *this;
}
AppShellBuilder& AppShellBuilder::register_dialogs() {
    m_impl->registered.push_back(Facility::Dialogs);
    return *this;
}
AppShellBuilder& AppShellBuilder::register_opener() {
    m_impl->registered.push_back(Facility::Opener);
    return *this;
}
AppShellBuilder& AppShellBuilder::register_global_shortcut() {
    m_impl->registered.push_back(Facility::GlobalShortcut);
    return *this;
}
AppShellBuilder& AppShellBuilder::register_single_instance(SecondInstanceHandler on_second_instance) {
    m_impl->registered.push_back(Facility::SingleInstance);
    m_impl->on_second_instance = std::move(on_second_instance);
    return *this;
}
AppShellBuilder& AppShellBuilder::setup(SetupRoutine routine) {
    m_impl->setup = std::move(routine);
    return *this;
}
AppShellBuilder& AppShellBuilder::invoke_handler(InvokeHandler handler) {
    m_impl->invoke = std::move(handler);
    return *this;
}

Result<std::unique_ptr<AppShell>> AppShellBuilder::build(AppContext context) {
    auto& impl = *m_impl;
    if (!gtk_init_check(nullptr, nullptr))
        return make_error("cannot open the display");

    auto main = gtk::make_gtk_main_thread();
    std::shared_ptr<DesktopSession> session = find_desktop_session(main);
    auto app_context = std::make_shared<const AppContext>(std::move(context));
    const std::string identifier = app_context->identifier;
    auto facilities = std::make_shared<Facilities>();
    facilities->main_thread = main;
    facilities->runtime = std::make_shared<Runtime>();
    facilities->context = app_context;
    facilities->deployment = impl.options.deployment;

    // Filled in once every facility exists; a second launch cannot be reported before the loop runs.
    auto ready = std::make_shared<std::weak_ptr<Facilities>>();
    for (Facility facility : impl.registered) {
        switch (facility) {
        case Facility::ProcessShell:
            facilities->processes = std::make_shared<Processes>(standin_dirs(), Processes::kDeadline,
                                                                session->in_process_programs());
            break;
        case Facility::Clipboard:
            facilities->clipboard = session->clipboard();
            facilities->primary_selection = session->primary_selection();
            if (!facilities->clipboard)
                facilities->clipboard = make_gtk_clipboard(main);
            if (!facilities->primary_selection)
                facilities->primary_selection = make_gtk_primary_selection(main);
            break;
        case Facility::Store:
            // The API keys of the settings store live in the credential store.
            facilities->credentials = make_secret_service_credentials(identifier);
            facilities->store = std::make_shared<StoreFacility>(facilities->credentials);
            break;
        case Facility::Dialogs:
            facilities->dialogs = make_gtk_dialogs(main);
            break;
        case Facility::Opener:
            facilities->opener = make_gio_opener();
            break;
        case Facility::GlobalShortcut:
            facilities->shortcuts = session->shortcuts();
            break;
        case Facility::SingleInstance: {
            auto handler = impl.on_second_instance;
            bool first = claim_single_instance(
                identifier, [ready, handler](const std::vector<std::string>& args, const std::string& cwd) {
                    if (auto facilities = ready->lock(); facilities && handler)
                        handler(facilities, args, cwd);
                });
            if (!first)
                std::exit(0); // the running instance has been told of this launch
            break;
        }
        }
    }
    const char* missing = !facilities->processes   ? "process shell"
                          : !facilities->clipboard ? "clipboard"
                          : !facilities->store     ? "key-value store"
                          : !facilities->dialogs   ? "dialog"
                          : !facilities->opener    ? "opener"
                          : !facilities->shortcuts ? "global shortcut"
                                                   : nullptr;
    if (missing)
        return make_error(std::string("the ") + missing + " facility was not registered");

    facilities->accessibility = session->accessibility();
    facilities->tray = make_status_notifier_tray(main, identifier);

    auto access = AccessCheck::from_capability(app_context->capability);
    if (!access)
        return make_error("the window permissions are unusable: " + access.error().message);
    auto windows = std::make_shared<gtk::PageWindows>(main, app_context, session->window_rules(),
                                                      impl.options.automation);
    facilities->windows = windows;
    facilities->events = windows;

    *ready = facilities;
    // The windows keep this; it must not keep the facilities, which keep the windows.
    auto invoke = [weak = std::weak_ptr<Facilities>(facilities), invoke = impl.invoke](IpcCall call) {
        auto facilities = weak.lock();
        return facilities && invoke && invoke(facilities, std::move(call));
    };
    windows->set_router(
        std::make_shared<const PageMessages>(
            std::move(*access),
            gtk::make_shell_operations(windows, facilities->dialogs, facilities->opener, facilities->runtime),
            std::move(invoke)),
        facilities->runtime);

    return std::unique_ptr<AppShell>(std::make_unique<GtkAppShell>(facilities, impl.setup));
}

} // namespace wordlark
