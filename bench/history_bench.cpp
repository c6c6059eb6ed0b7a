// add_history_item on a full history of long items: the time of one call, its save included, and the
// bytes each save writes (the whole file).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "commands/history/history_commands.h"
#include "commands/stores/store_access.h"
#include "core/app_handle.h"

using namespace wordlark;

namespace {

AddHistoryItemInput long_item(int n) {
    return {std::string(5 * 1024, 'a' + n % 26), std::string(5 * 1024, 'z' - n % 26), "Rewrite", false};
}

void add_history_item_on_a_full_history(benchmark::State& state) {
    auto folder =
        std::filesystem::temp_directory_path() / ("wordlark-bench-" + std::to_string(std::random_device{}()));
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    auto context = build_app_context();
    if (!context) {
        state.SkipWithError(context.error().message.c_str());
        return;
    }
    auto facilities = std::make_shared<Facilities>();
    facilities->store = std::make_shared<StoreFacility>();
    facilities->context = std::make_shared<AppContext>(std::move(*context));
    AppHandle app(facilities, nullptr);

    for (int i = 0; i < static_cast<int>(kHistoryLimit); ++i)
        add_history_item(app, long_item(i));
    auto file = (*store_load(app, open_settings_store(app)))->file();

    int n = 0;
    for (auto _ : state)
        add_history_item(app, long_item(n++));

    state.counters["bytes_per_save"] = static_cast<double>(std::filesystem::file_size(file));
    state.counters["items"] = static_cast<double>(get_history(app).size());
    facilities.reset();
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(add_history_item_on_a_full_history)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
