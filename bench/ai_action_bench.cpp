// run_ai_action against a provider on loopback that answers at once: the median time per call beyond
// the server's own handling time (store reads, request building, the shared client, parsing the reply).
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "commands/ai/ai_action.h"
#include "commands/stores/store_access.h"

using namespace wordlark;
using clock_type = std::chrono::steady_clock;

namespace {

struct Provider {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<std::int64_t> handler_ns{0};

    Provider() {
        server.Post(".*", [this](const httplib::Request&, httplib::Response& response) {
            auto start = clock_type::now();
            response.set_content(R"({"choices":[{"message":{"content":"  The improved text.  "}}]})",
                                 "application/json");
            handler_ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(clock_type::now() - start).count();
        });
        server.set_tcp_nodelay(true); // else Nagle holds the body back for the client's delayed ACK
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Provider() {
        server.stop();
        thread.join();
    }
};

// Runs `call` once per iteration and reports the median and 90th percentile of its time beyond the
// provider's own handling time.
template <class Call>
void measure_beyond_server(benchmark::State& state, const Provider& provider, Call call) {
    for (int i = 0; i < 50; ++i) // warm: connection made, store loaded
        benchmark::DoNotOptimize(call());
    std::vector<double> beyond_server_us;
    for (auto _ : state) {
        auto start = clock_type::now();
        auto reply = call();
        auto elapsed = std::chrono::duration<double, std::micro>(clock_type::now() - start).count();
        benchmark::DoNotOptimize(reply);
        beyond_server_us.push_back(elapsed - double(provider.handler_ns) / 1000.0);
    }
    std::sort(beyond_server_us.begin(), beyond_server_us.end());
    state.counters["median_us"] = beyond_server_us[beyond_server_us.size() / 2];
    state.counters["p90_us"] = beyond_server_us[beyond_server_us.size() * 9 / 10];
}

AppHandle bench_app(const std::string& base, const std::filesystem::path& home) {
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    auto facilities = std::make_shared<Facilities>();
    facilities->store = std::make_shared<StoreFacility>();
    facilities->context = std::make_shared<AppContext>(build_app_context().value());
    facilities->deployment.openai_api_base = base;
    AppHandle app(facilities, std::make_shared<AppState>(build_shared_http_client()));
    auto store = store_load(app, open_settings_store(app));
    (*store)->store_set("openaiKey", "sk-bench");
    return app;
}

void BM_RunAiAction_Overhead(benchmark::State& state) {
    Provider provider;
    auto home = std::filesystem::temp_directory_path() / ("wordlark-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    AppHandle app = bench_app("http://127.0.0.1:" + std::to_string(provider.port), home);
    AIRequest request{"Fix the grammar: {{text}}", "Their going too the store tomorow.", "openai",
                      std::nullopt};

    measure_beyond_server(state, provider, [&] { return run_ai_action(app, request); });
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_RunAiAction_Overhead)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same exchange through the shared client alone: what of the time above is the loopback round trip.
void BM_BareRequest_Overhead(benchmark::State& state) {
    Provider provider;
    auto client = build_shared_http_client();
    HttpRequest request{.method = "POST",
                        .url = "http://127.0.0.1:" + std::to_string(provider.port) + "/v1/chat/completions",
                        .headers = {{"Content-Type", "application/json"}},
                        .body = std::string(400, 'x')};
    measure_beyond_server(state, provider, [&] { return client->http_request(request); });
}
BENCHMARK(BM_BareRequest_Overhead)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
