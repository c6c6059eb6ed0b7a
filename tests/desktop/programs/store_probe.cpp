// Drives the settings store with the real Secret Service, as the program does, one step per argument:
//   store_probe FILE [set KEY JSON | get KEY | settle | save]...
// Each get prints the value as JSON (or "absent"), waiting for the credential store's first answer; once the
// credential store has every key, the store's log lines follow, each after "note: ".
#include <cstdio>
#include <string>

#include "configuration/context.h"
#include "shell/gtk/facilities.h"
#include "shell/store_facility.h"

using namespace wordlark;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_probe FILE [set KEY JSON | get KEY | settle | save]...\n");
        return 2;
    }
    auto context = build_app_context();
    if (!context) {
        std::fprintf(stderr, "%s\n", context.error().message.c_str());
        return 1;
    }
    StoreFacility facility(make_secret_service_credentials(context->identifier));
    auto store = facility.store_load(
        {std::filesystem::path(argv[1]), std::chrono::milliseconds(100), {"openaiKey", "anthropicKey"}});
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().message.c_str());
        return 1;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        std::string step = argv[i];
        if (step == "set" && i + 2 < argc) {
            (*store)->store_set(argv[i + 1], nlohmann::json::parse(argv[i + 2]));
            i += 2;
        } else if (step == "get" && i + 1 < argc) {
            auto value = (*store)->store_get_waiting(argv[++i], std::chrono::seconds(30));
            std::printf("%s\n", value ? value->dump().c_str() : "absent");
        } else if (step == "settle") {
            (void)(*store)->wait_for_credentials(std::chrono::steady_clock::now() + std::chrono::seconds(30));
        } else if (step == "save") {
            if (auto saved = (*store)->store_save(); !saved) {
                std::fprintf(stderr, "save: %s\n", saved.error().message.c_str());
                status = 1;
            }
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
    }
    // The keys reach the credential store in the background.
    if (!(*store)->wait_for_credentials(std::chrono::steady_clock::now() + std::chrono::seconds(30))) {
        std::fprintf(stderr, "the credential store did not settle\n");
        status = 1;
    }
    for (const auto& note : (*store)->take_notes())
        std::printf("note: %s\n", note.c_str());
    return status;
}
