// Throughput of extract_links on prose with labelled links, and its time on texts that make backtracking
// engines slow. `extract_links_bench --write-text FILE` writes the prose text that
// extract_links_bench.sh also gives to Node's RegExp; `--count FILE` prints how many entries it holds.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "commands/utils/extract_links.h"

using namespace wordlark;

namespace {

// About 1 MB of sentences with 1,000 labelled links, half "Label: URL", half "Label (URL)".
std::string prose_with_links() {
    static const char* words[] = {"the",       "quick", "report", "shows",  "that", "our",   "team",
                                  "delivered", "every", "change", "on",     "time", "and",   "with",
                                  "care",      "über",  "naïve",  "Straße", "data", "review"};
    std::mt19937 random(7);
    std::string text;
    const std::size_t target = 1'000'000, links = 1000;
    const std::size_t gap = target / links;
    for (std::size_t link = 0; link < links; ++link) {
        std::size_t until = text.size() + gap - 40;
        while (text.size() < until) {
            text += words[random() % std::size(words)];
            text += random() % 9 == 0 ? ". " : " ";
        }
        std::string host = "site" + std::to_string(link) + ".example.com/page/" + std::to_string(link);
        text += link % 2 ? "\nDocs " + std::to_string(link) + ": " + host + ". " : "\nSee (" + host + ") ";
        text[text.size() - 1] = '\n';
    }
    return text;
}

std::string read_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string& bench_text() {
    static const std::string text = [] {
        const char* path = std::getenv("WORDLARK_BENCH_TEXT");
        return path ? read_text(path) : prose_with_links();
    }();
    return text;
}

void BM_ExtractLinks_Prose(benchmark::State& state) {
    const std::string& text = bench_text();
    for (auto _ : state)
        benchmark::DoNotOptimize(extract_links_result(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ExtractLinks_Prose)->Unit(benchmark::kMillisecond);

// Only the two patterns, without replacing and writing the HTML: the part Node's RegExp is measured on.
void BM_LinkPatterns_Prose(benchmark::State& state) {
    const std::string& text = bench_text();
    for (auto _ : state)
        benchmark::DoNotOptimize(find_link_entries(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_LinkPatterns_Prose)->Unit(benchmark::kMillisecond);

std::string repeat_to(std::string_view unit, std::size_t size) {
    std::string text;
    while (text.size() < size)
        text += unit;
    return text;
}

// Each hostile text at four lengths: the time per byte stays flat when the time is linear.
void BM_Hostile(benchmark::State& state, std::string (*make)(std::size_t)) {
    std::string text = make(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(extract_links_result(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.SetComplexityN(state.range(0));
}

std::string no_pair(std::size_t size) { return repeat_to("Label without any address here, ", size); }
std::string words_then_paren(std::size_t size) {
    return repeat_to("lorem ipsum dolor sit amet ", size) + "(";
}
std::string dots_and_letters(std::size_t size) {
    return repeat_to("ab.cd.ef.", size) + ": " + repeat_to("a.", size);
}
std::string colons_everywhere(std::size_t size) { return repeat_to("word word: ", size); }
std::string repeated_pair(std::size_t size) { return repeat_to("ab: cd.ef ", size); }

BENCHMARK_CAPTURE(BM_Hostile, no_pair, no_pair)
    ->RangeMultiplier(2)
    ->Range(1 << 17, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hostile, words_then_paren, words_then_paren)
    ->RangeMultiplier(2)
    ->Range(1 << 17, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hostile, dots_and_letters, dots_and_letters)
    ->RangeMultiplier(2)
    ->Range(1 << 17, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hostile, repeated_pair, repeated_pair)
    ->RangeMultiplier(2)
    ->Range(1 << 17, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hostile, colons_everywhere, colons_everywhere)
    ->RangeMultiplier(2)
    ->Range(1 << 17, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-text") == 0) {
        std::ofstream(argv[2], std::ios::binary) << prose_with_links();
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
        std::cout << find_link_entries(read_text(argv[2])).size() << "\n";
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
