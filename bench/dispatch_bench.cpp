// The cost of one command call through the dispatcher and back, without WebKit: the page's message text
// is parsed, routed, run as a task and answered. The command answers at once, so what is measured is the
// dispatch itself (parse, name match, task start, reply hand-over).
#include <benchmark/benchmark.h>

#include <chrono>
#include <future>

#include "commands/dispatch/dispatch.h"
#include "shell/page_message_queue.h"
#include "shell/page_messages.h"
#include "support/fakes.h"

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

std::shared_ptr<const PageMessages> page_router(const AppHandle& app) {
    auto grant = AccessCheck::from_capability(nlohmann::json::parse(
        R"({"windows": ["floating", "settings"], "local": true, "permissions": ["event.listen"]})"));
    return std::make_shared<const PageMessages>(
        std::move(*grant), std::map<std::string, ShellOperation>{},
        [app](IpcCall call) { return invoke_handler(app, std::move(call)); });
}

const PageCaller kCaller{"floating", true};

// The same call as the shell's message router sees it: caller check, access rules, then the dispatcher.
void BM_PageMessageRoundTrip(benchmark::State& state) {
    auto app = bare_app();
    auto router = page_router(app);
    for (auto _ : state) {
        std::promise<Result<IpcReply>> answer;
        auto done = answer.get_future();
        router->handle_message(kMessage, kCaller,
                               [&answer](Result<IpcReply> reply) { answer.set_value(std::move(reply)); });
        benchmark::DoNotOptimize(done.get());
    }
}
BENCHMARK(BM_PageMessageRoundTrip)->Repetitions(15)->ReportAggregatesOnly(true)->UseRealTime();

// The same through a window's message queue, as the pages' messages go: beside the one above.
void BM_QueuedPageMessageRoundTrip(benchmark::State& state) {
    auto app = bare_app();
    PageMessageQueue queue(page_router(app), app.facilities().runtime,
                           std::make_shared<testing::FakeMainThread>());
    for (auto _ : state) {
        std::promise<Result<IpcReply>> answer;
        auto done = answer.get_future();
        queue.add(kMessage, kCaller,
                  [&answer](Result<IpcReply> reply) { answer.set_value(std::move(reply)); });
        benchmark::DoNotOptimize(done.get());
    }
}
BENCHMARK(BM_QueuedPageMessageRoundTrip)->Repetitions(15)->ReportAggregatesOnly(true)->UseRealTime();

// How long a message the size of a history entry of two 10 MB texts holds the main thread from its arrival
// until the main thread is free again: routed where it arrives (0), or through the window's queue (1),
// whose worker parses it. The command answers at once.
void BM_LongMessageOnTheMainThread(benchmark::State& state) {
    auto app = bare_app();
    auto main = std::make_shared<testing::FakeMainThread>();
    auto router = page_router(app);
    std::optional<PageMessageQueue> queue;
    if (state.range(0))
        run_on_main(*main, [&] { queue.emplace(router, app.facilities().runtime, main); });
    std::string line = "the quick report shows that our team delivered every change on time and with care\n";
    std::string text;
    while (text.size() < 10'000'000)
        text += line;
    const auto entry = nlohmann::json({{"cmd", "check_pasteable"},
                                       {"args",
                                        {{"item",
                                          {{"inputText", text},
                                           {"outputText", text},
                                           {"actionLabel", "Rewrite"},
                                           {"isFavorite", false}}}}}})
                           .dump();
    for (auto _ : state) {
        std::string message = entry;
        std::promise<Result<IpcReply>> answer;
        auto done = answer.get_future();
        auto reply = [&answer](Result<IpcReply> outcome) { answer.set_value(std::move(outcome)); };
        auto held = run_on_main(*main, [&] {
            auto start = std::chrono::steady_clock::now();
            if (queue)
                queue->add(std::move(message), kCaller, reply);
            else
                router->handle_message(message, kCaller, reply);
            return std::chrono::steady_clock::now() - start;
        });
        state.SetIterationTime(std::chrono::duration<double>(held).count());
        benchmark::DoNotOptimize(done.get());
    }
    run_on_main(*main, [&] { queue.reset(); });
}
BENCHMARK(BM_LongMessageOnTheMainThread)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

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
