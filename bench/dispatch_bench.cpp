// The cost of one command call through the dispatcher and back, without WebKit: the page's message text
// is parsed, routed, run as a task and answered. The command answers at once, so what is measured is the
// dispatch itself (parse, name match, task start, reply hand-over).
#include <benchmark/benchmark.h>

#include <future>

#include "commands/dispatch/dispatch.h"
#include "shell/page_messages.h"

using namespace wordlark;

namespace {

// A command that answers without touching any facility: one whose body is still missing.
constexpr const char* kMessage = R"({"cmd":"check_pasteable","args":{}})";

AppHandle bare_app() {
    auto facilities = std::make_shared<Facilities>();
    facilities->runtime = std::make_shared<Runtime>();
    return AppHandle(facilities, std::make_shared<AppState>(nullptr));
}

void BM_InvokeHandlerRoundTrip(benchmark::State& state) {
    auto app = bare_app();
    for (auto _ : state) {
        auto call = parse_ipc_message(kMessage);
        std::promise<Result<IpcReply>> answer;
        auto done = answer.get_future();
        call->resolve = [&answer](Result<IpcReply> reply) { answer.set_value(std::move(reply)); };
        if (!invoke_handler(app, std::move(*call)))
            state.SkipWithError("the command is not in the table");
        benchmark::DoNotOptimize(done.get());
    }
}
BENCHMARK(BM_InvokeHandlerRoundTrip)->Repetitions(15)->ReportAggregatesOnly(true)->UseRealTime();

// The same call as the shell's message router sees it: caller check, access rules, then the dispatcher.
void BM_PageMessageRoundTrip(benchmark::State& state) {
    auto app = bare_app();
    auto grant = AccessCheck::from_capability(nlohmann::json::parse(
        R"({"windows": ["floating", "settings"], "local": true, "permissions": ["event.listen"]})"));
    PageMessages router(std::move(*grant), {},
                        [app](IpcCall call) { return invoke_handler(app, std::move(call)); });
    const PageCaller caller{"floating", true};
    for (auto _ : state) {
        std::promise<Result<IpcReply>> answer;
        auto done = answer.get_future();
        router.handle_message(kMessage, caller,
                              [&answer](Result<IpcReply> reply) { answer.set_value(std::move(reply)); });
        benchmark::DoNotOptimize(done.get());
    }
}
BENCHMARK(BM_PageMessageRoundTrip)->Repetitions(15)->ReportAggregatesOnly(true)->UseRealTime();

// Reading a hostile message costs time in proportion to its length, however it nests: refused deep
// messages (N levels), and accepted wide ones (N empty objects in one list).
void BM_ReadDeepMessage(benchmark::State& state) {
    auto depth = static_cast<std::size_t>(state.range(0));
    std::string text = R"({"cmd":"save_settings","args":{"settings":)" + std::string(depth, '[') +
                       std::string(depth, ']') + "}}";
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_ipc_message(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDeepMessage)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Complexity(benchmark::oN);

void BM_ReadWideMessage(benchmark::State& state) {
    std::string text = R"({"cmd":"save_settings","args":{"settings":[{})";
    for (std::int64_t i = 1; i < state.range(0); ++i)
        text += ",{}";
    text += "]}}";
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_ipc_message(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadWideMessage)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
