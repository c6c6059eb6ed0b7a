#include "support/fake_programs.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "shell/paths.h"

namespace wordlark::testing {

namespace {

// $1.. are recorded NUL-separated, one file per run, named so that sorting gives the order of starts;
// the record appears complete once the run has answered.
// Only shell built-ins and absolute paths: a test may empty PATH to make a program missing.
constexpr const char* kScript = R"sh(#!/bin/sh
dir=${0%/*}
program=${0##*/}
started=$(/bin/date +%s%N)
kind=open
if [ "$program" = osascript ]; then
    case "$2" in
        *"whose frontmost is true") kind=frontmost ;;
        *AXSelectedText*) kind=ax ;;
        *keystroke*) kind=keystroke ;;
        *) kind=other ;;
    esac
fi
[ -f "$dir/answers/$kind.out" ] && /bin/cat "$dir/answers/$kind.out"
[ -f "$dir/answers/$kind.err" ] && /bin/cat "$dir/answers/$kind.err" >&2
status=0
[ -f "$dir/answers/$kind.status" ] && read -r status < "$dir/answers/$kind.status"
printf '%s\0' "$@" > "$dir/calls/.$started-$$-$program"
/bin/mv "$dir/calls/.$started-$$-$program" "$dir/calls/$started-$$-$program"
[ -f "$dir/answers/$kind.hang" ] && exec /bin/sleep 600
exit "$status"
)sh";

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

std::string read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

FakePrograms::FakePrograms(TestApp& app) {
    std::filesystem::create_directories(dir() / "calls");
    std::filesystem::create_directories(dir() / "answers");
    for (const char* program : {"osascript", "open"}) {
        write_file(dir() / program, kScript);
        std::filesystem::permissions(dir() / program, std::filesystem::perms::owner_all);
    }
    app.facilities->processes = std::make_shared<Processes>(std::vector<std::filesystem::path>{dir()});
}

void FakePrograms::answer(const std::string& kind, const std::string& out, const std::string& err,
                          int status) {
    write_file(dir() / "answers" / (kind + ".out"), out);
    write_file(dir() / "answers" / (kind + ".err"), err);
    write_file(dir() / "answers" / (kind + ".status"), std::to_string(status));
}

void FakePrograms::hang(const std::string& kind) { write_file(dir() / "answers" / (kind + ".hang"), ""); }

void FakePrograms::remove(const std::string& program) { std::filesystem::remove(dir() / program); }

NoProgramsOnPath::NoProgramsOnPath() {
    if (const char* path = std::getenv("PATH"))
        m_saved = path;
    setenv("PATH", "/nonexistent", 1);
}

NoProgramsOnPath::~NoProgramsOnPath() {
    if (m_saved)
        setenv("PATH", m_saved->c_str(), 1);
    else
        unsetenv("PATH");
}

std::vector<FakePrograms::Call> FakePrograms::calls() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir() / "calls"))
        if (!entry.path().filename().string().starts_with("."))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Call> out;
    for (const auto& file : files) {
        std::string name = file.filename().string();
        Call call{name.substr(name.rfind('-') + 1), {}};
        std::string bytes = read_whole_file(file);
        std::size_t start = 0;
        for (std::size_t nul; (nul = bytes.find('\0', start)) != std::string::npos; start = nul + 1)
            call.args.push_back(bytes.substr(start, nul - start));
        out.push_back(std::move(call));
    }
    return out;
}

std::vector<FakePrograms::Call> FakePrograms::calls_of(const std::string& program) const {
    auto all = calls();
    std::erase_if(all, [&](const Call& call) { return call.program != program; });
    return all;
}

bool FakePrograms::wait_for_calls(const std::string& program, std::size_t count) const {
    for (int i = 0; i < 1000; ++i) {
        if (calls_of(program).size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> read_log_messages(const AppHandle& app) {
    auto dir = app_log_dir(app.context().identifier);
    if (!dir)
        return {};
    std::string text = read_whole_file(*dir / "wordlark.log");
    static const std::regex stamp(R"(^\[\d+\] )");
    std::vector<std::string> messages;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        std::smatch match;
        if (std::regex_search(line, match, stamp))
            messages.push_back(match.suffix());
        else if (!messages.empty())
            messages.back() += "\n" + line; // a message that holds line feeds
    }
    return messages;
}

std::string compare_log(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    auto matches = [](const std::string& line, const std::string& pattern) {
        std::string rx;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern.compare(i, 3, "{n}") == 0) {
                rx += "[0-9]+";
                i += 2;
            } else if (pattern.compare(i, 10, "{sentinel}") == 0) {
                rx += "__wdlk_[0-9a-f]{32}";
                i += 9;
            } else if (std::string("\\^$.|?*+()[]{}").find(pattern[i]) != std::string::npos) {
                rx += std::string("\\") + pattern[i];
            } else {
                rx += pattern[i];
            }
        }
        return std::regex_match(line, std::regex(rx));
    };
    std::ostringstream out;
    std::size_t count = std::max(actual.size(), expected.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::string a = i < actual.size() ? actual[i] : "<none>";
        std::string e = i < expected.size() ? expected[i] : "<none>";
        if (i >= actual.size() || i >= expected.size() || !matches(a, e)) {
            out << "line " << i << ": got '" << a << "', expected '" << e << "'\nwhole log:\n";
            for (const auto& line : actual)
                out << "  " << line << "\n";
            return out.str();
        }
    }
    return "";
}

} // namespace wordlark::testing
