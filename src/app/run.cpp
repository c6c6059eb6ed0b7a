#include "app/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/setup.h"
#include "app/tray.h"
#include "commands/dispatch/dispatch.h"
#include "shell/app_shell.h"

namespace wordlark {

namespace {

[[noreturn]] void fatal(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

// The context is built on a thread of its own with an 8 MiB stack while the main thread waits.
std::optional<Result<AppContext>> build_context_on_large_stack() {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 8 * 1024 * 1024);
    std::optional<Result<AppContext>> context;
    pthread_t thread;
    auto body = [](void* out) -> void* {
        static_cast<std::optional<Result<AppContext>>*>(out)->emplace(build_app_context());
        return nullptr;
    };
    int failed = pthread_create(&thread, &attr, body, &context);
    pthread_attr_destroy(&attr);
    if (failed)
        return std::nullopt;
    pthread_join(thread, nullptr);
    return context;
}

bool has_switch(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

} // namespace

int run(int argc, char** argv) {
    // First of all: no thread or child process may inherit the deployment's secrets.
    Deployment deployment = take_deployment_from_environment();
    auto state = std::make_shared<AppState>(build_shared_http_client());
    AppShellBuilder builder({.automation = has_switch(argc, argv, "--automation"), .deployment = deployment});
    builder.register_process_shell()
        .register_clipboard()
        .register_store()
        .register_dialogs()
        .register_opener()
        .register_global_shortcut()
        .register_single_instance(
            [state](const FacilitiesPtr& facilities, const std::vector<std::string>& args,
                    const std::string& cwd) { on_second_instance(AppHandle(facilities, state), args, cwd); });
    builder.setup(
        [state](const FacilitiesPtr& facilities) { return setup_app(AppHandle(facilities, state)); });
    builder.invoke_handler([state](const FacilitiesPtr& facilities, IpcCall call) {
        return invoke_handler(AppHandle(facilities, state), std::move(call));
    });

    auto context = build_context_on_large_stack();
    if (!context)
        fatal("unable to create thread with 8MiB stack");
    if (!*context) {
        std::fprintf(stderr, "failed to build the generated application context during its creation: %s\n",
                     context->error().message.c_str());
        std::exit(101);
    }

    auto shell = builder.build(std::move(context->value()));
    if (!shell)
        fatal("error while running the application: " + shell.error().message);
    int status = (*shell)->run_event_loop();
    shell->reset(); // the facilities end before the state they serve
    return status;
}

} // namespace wordlark
