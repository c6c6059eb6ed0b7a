// extract_links on prose of 1 KB to 10 MB (about one labelled link per KB) and on 1 MB of "a: ", beside two
// anchors on the same inputs in the same run: the literal reading of the command (the entries found as the
// command finds them, then one replace-all pass per entry over the whole of each copy) and Node's RegExp,
// a backtracking engine, finding the entries with the two patterns. The three take turns on each input;
// printed are the medians and, pair by pair, the medians of the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "links/extract_links.h"
#include "support/literal_links.h"

using namespace wordlark;

namespace {

// Sentences with a labelled link about every 1,000 bytes, half "Label: URL", half "Label (URL)".
std::string prose_with_links(std::size_t size) {
    static const char* words[] = {"the",       "quick", "report", "shows",  "that", "our",   "team",
                                  "delivered", "every", "change", "on",     "time", "and",   "with",
                                  "care",      "über",  "naïve",  "Straße", "data", "review"};
    std::mt19937 random(7);
    std::string text;
    for (std::size_t link = 0; text.size() < size; ++link) {
        std::size_t until = std::min(size, text.size() + 960);
        while (text.size() < until) {
            text += words[random() % std::size(words)];
            text += random() % 9 == 0 ? ". " : " ";
        }
        std::string host = "site" + std::to_string(link) + ".example.com/page/" + std::to_string(link);
        text += link % 2 ? "\nDocs " + std::to_string(link) + ": " + host + ".\n" : "\nSee (" + host + ")\n";
    }
    return text;
}

// One labelled link on every line, half "Label: URL", half "Label (URL)".
std::string dense_links(std::size_t size) {
    std::string text;
    for (std::size_t link = 0; text.size() < size; ++link) {
        std::string host = "site" + std::to_string(link) + ".example.com/page/" + std::to_string(link);
        text += link % 2 ? "Docs " + std::to_string(link) + ": " + host + "\n" : "See (" + host + ")\n";
    }
    return text;
}

std::string repeated(std::string_view unit, std::size_t size) {
    std::string text;
    while (text.size() < size)
        text += unit;
    return text;
}

double milliseconds(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Node running extract_links_node.mjs, asked one input at a time over a pipe.
class NodePatterns {
  public:
    NodePatterns() {
        int to_child[2], from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0)
            throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) {
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            close(to_child[1]);
            close(from_child[0]);
            const char* script = WORDLARK_SOURCE_DIR "/bench/extract_links_node.mjs";
            execlp("node", "node", script, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(to_child[0]);
        close(from_child[1]);
        m_to = fdopen(to_child[1], "w");
        m_from = fdopen(from_child[0], "r");
    }
    ~NodePatterns() {
        std::fclose(m_to);
        std::fclose(m_from);
    }

    // {entries, ms} for the text in `path`.
    nlohmann::json run(const std::string& path) {
        std::fprintf(m_to, "%s\n", path.c_str());
        std::fflush(m_to);
        char line[256];
        if (!std::fgets(line, sizeof line, m_from))
            throw std::runtime_error("node did not answer");
        return nlohmann::json::parse(line);
    }

  private:
    pid_t m_pid;
    std::FILE* m_to;
    std::FILE* m_from;
};

struct Input {
    std::string name, text;
    int rounds;
    bool dense = false;
    // One pass per pair is quadratic in the number of pairs: run on the dense input it would not end,
    // and on 10 MB of prose it takes minutes a round. (The prose of 1 MB ends a little past 1 MB.)
    bool literal() const { return !dense && text.size() < 2'000'000; }
};

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<Input> inputs;
    for (auto [name, size, rounds] : {std::tuple{"prose 1 KB", 1'000, 31},
                                      {"prose 10 KB", 10'000, 31},
                                      {"prose 100 KB", 100'000, 15},
                                      {"prose 1 MB", 1'000'000, 7},
                                      {"prose 10 MB", 10'000'000, 3}})
        inputs.push_back({name, prose_with_links(std::size_t(size)), rounds});
    inputs.push_back({"dense 10 MB", dense_links(10'000'000), 3, true});
    inputs.push_back({"\"a: \" 1 MB", repeated("a: ", 1'000'000), 15});

    const testing::LiteralLinks literal;
    NodePatterns node;
    auto folder =
        std::filesystem::temp_directory_path() / ("extract_links_bench." + std::to_string(getpid()));
    std::filesystem::create_directory(folder);

    std::printf("extract_links beside the literal passes and Node's RegExp (the patterns only); medians\n");
    std::printf("%-13s %8s %11s %10s %12s %10s %14s %12s\n", "input", "entries", "ms", "ms/MB", "literal ms",
                "node ms", "ms / literal", "ms / node");
    double first_per_mb = 0, last_per_mb = 0, dense_per_mb = 0, dense_ms = 0;
    for (const auto& input : inputs) {
        std::string path = folder / std::to_string(&input - inputs.data());
        std::ofstream(path, std::ios::binary) << input.text;
        std::size_t entries = find_link_entries(input.text).size();
        int node_entries = node.run(path)["entries"];               // also warms Node up on this text
        benchmark::DoNotOptimize(extract_links_result(input.text)); // untimed, as Node's first run
        std::vector<double> ours, theirs, nodes, to_literal, to_node;
        for (int round = 0; round < input.rounds; ++round) {
            // Each call starts as in the program, whose tasks give their freed heap back when they end:
            // otherwise glibc's moving thresholds decide which rounds pay for mapping their megabytes.
            malloc_trim(0);
            double a = milliseconds([&] { benchmark::DoNotOptimize(extract_links_result(input.text)); });
            double b = input.literal() ? milliseconds([&] {
                benchmark::DoNotOptimize(literal.reply(input.text, find_link_entries(input.text)));
            })
                                       : std::nan("");
            double c = node.run(path)["ms"];
            ours.push_back(a);
            theirs.push_back(b);
            nodes.push_back(c);
            to_literal.push_back(a / b);
            to_node.push_back(a / c);
        }
        double per_mb = median(ours) / (double(input.text.size()) / 1e6);
        if (input.dense) {
            dense_per_mb = per_mb;
            dense_ms = median(ours);
        }
        if (input.name.starts_with("prose")) {
            first_per_mb = first_per_mb == 0 ? per_mb : first_per_mb;
            last_per_mb = per_mb;
        }
        std::printf("%-13s %8zu %11.3f %10.2f %12.3f %10.3f %14.4f %12.3f%s\n", input.name.c_str(), entries,
                    median(ours), per_mb, median(theirs), median(nodes), median(to_literal), median(to_node),
                    int(entries) == node_entries ? "" : "  (Node found another number of entries)");
    }
    std::filesystem::remove_all(folder);
    std::printf("time per MB, prose 10 MB / prose 1 KB: %.2f (1 when linear)\n", last_per_mb / first_per_mb);
    std::printf("time per MB, dense 10 MB / prose 10 MB: %.2f (goal: 3 at most); dense 10 MB: %.0f ms (goal: "
                "1000 at most)\n",
                dense_per_mb / last_per_mb, dense_ms);

    // Texts that take a backtracking engine quadratic time, or the literal passes one pass per pair: the
    // command alone, at two lengths, where the time per MB stays flat when the time is linear.
    std::printf("\nhostile texts, the command alone; median ms per MB at 0.5 MB and at 2 MB\n");
    const std::vector<std::pair<const char*, std::function<std::string(std::size_t)>>> hostile = {
        {"no pair", [](std::size_t n) { return repeated("Label without any address here, ", n); }},
        {"words then (", [](std::size_t n) { return repeated("lorem ipsum dolor sit amet ", n) + "("; }},
        {"dots, letters", [](std::size_t n) { return repeated("ab.cd.ef.", n) + ": " + repeated("a.", n); }},
        {"colons", [](std::size_t n) { return repeated("word word: ", n); }},
        {"one pair repeated", [](std::size_t n) { return repeated("ab: cd.ef ", n); }},
    };
    for (const auto& [name, make] : hostile) {
        std::printf("%-18s", name);
        for (std::size_t size : {500'000, 2'000'000}) {
            std::string text = make(size);
            std::vector<double> times;
            for (int round = 0; round < 7; ++round)
                times.push_back(milliseconds([&] { benchmark::DoNotOptimize(extract_links_result(text)); }));
            std::printf(" %10.2f", median(times) / (double(text.size()) / 1e6));
        }
        std::printf("\n");
    }
    return 0;
}
