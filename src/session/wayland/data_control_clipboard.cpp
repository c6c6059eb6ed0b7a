#include "session/wayland/data_control_clipboard.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string_view>

#include "session/wayland/main_loop_watch.h"
#include "session/wayland/wayland_connection.h"

namespace wordlark::wayland {

namespace {

using namespace std::chrono_literals;

// How long a read waits for the owner, another program that may never answer; a snapshot's reads share
// the longer one.
constexpr auto kReadDeadline = 500ms;
constexpr auto kSnapshotDeadline = 1000ms;
constexpr std::size_t kMaxSnapshotTypes = 64;

bool is_plain_text_type(std::string_view type) {
    return type == "UTF8_STRING" || type == "STRING" || type == "TEXT" || type == "COMPOUND_TEXT" ||
           type == "text/plain" || type.starts_with("text/plain;");
}

// Types that describe the selection rather than hold it (XWayland passes some of X11's along).
bool is_meta_type(std::string_view type) {
    return type == "TARGETS" || type == "MULTIPLE" || type == "TIMESTAMP" || type == "SAVE_TARGETS";
}

std::string preferred_text_type(const std::vector<std::string>& types) {
    for (std::string_view wanted :
         {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"})
        if (std::find(types.begin(), types.end(), wanted) != types.end())
            return std::string(wanted);
    return {};
}

class DataControlClipboard : public Clipboard {
  public:
    DataControlClipboard(std::shared_ptr<MainThread> main, Selection which,
                         std::unique_ptr<Connection> connection, std::unique_ptr<DataControl> control)
        : m_main(std::move(main)), m_which(which), m_connection(std::move(connection)),
          m_control(std::move(control)), m_watch(std::make_unique<MainLoopWatch>(*m_connection)) {
        m_control->on_send([this](Selection, const std::string&) {
            std::lock_guard lock(m_mutex);
            ++m_reads;
            m_read.notify_all();
        });
    }

    ~DataControlClipboard() override {
        // The watch goes first: it dispatches into the objects below.
        m_watch.reset();
        m_control.reset();
    }

    Result<std::string> clipboard_read_text() override {
        if (m_main->is_main_thread())
            return make_error("the clipboard cannot be read on the main thread");
        auto text = read_as([](const std::vector<std::string>& types) { return preferred_text_type(types); },
                            kReadDeadline);
        if (!text)
            return text.error();
        if (!*text)
            return make_error("the clipboard holds no text");
        return std::move(**text);
    }

    Result<void> clipboard_write_text(const std::string& text) override {
        return run_on_main(*m_main, [&] { return m_control->set_text(m_which, text); });
    }

    Result<void> clipboard_write_html(const std::string& html, const std::string& alt_text) override {
        std::vector<std::pair<std::string, std::string>> formats = {{"text/html", html}};
        for (const char* type : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"})
            formats.emplace_back(type, alt_text);
        return run_on_main(*m_main, [&] { return m_control->set_formats(m_which, std::move(formats)); });
    }

    Result<ClipboardSnapshot> clipboard_snapshot() override {
        if (m_main->is_main_thread())
            return make_error("the clipboard cannot be read on the main thread");
        auto types = run_on_main(*m_main, [&] { return m_control->offered_types(m_which); });
        if (!types)
            return types.error();
        std::vector<std::string> kept;
        bool plain_text_only = true;
        for (const auto& type : *types) {
            if (is_meta_type(type))
                continue;
            plain_text_only = plain_text_only && is_plain_text_type(type);
            if (kept.size() < kMaxSnapshotTypes)
                kept.push_back(type);
        }
        if (plain_text_only)
            return ClipboardSnapshot{};
        ClipboardSnapshot snapshot{.plain_text_only = false, .formats = {}};
        auto deadline = std::chrono::steady_clock::now() + kSnapshotDeadline;
        for (const auto& type : kept) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return make_error("the clipboard's owner did not answer");
            auto data = read_as([&](const std::vector<std::string>&) { return type; }, left);
            if (!data)
                return data.error();
            if (*data)
                snapshot.formats.push_back(ClipboardFormat{type, type, 8, std::move(**data)});
        }
        if (snapshot.formats.empty())
            return make_error("the clipboard owner gave none of its formats");
        return snapshot;
    }

    Result<void> clipboard_restore(const ClipboardSnapshot& snapshot) override {
        std::vector<std::pair<std::string, std::string>> formats;
        for (const auto& format : snapshot.formats)
            formats.emplace_back(format.target, format.data);
        return run_on_main(*m_main, [&] { return m_control->set_formats(m_which, std::move(formats)); });
    }

    std::uint64_t clipboard_reads() override {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }

    bool clipboard_wait_for_read(std::uint64_t reads, std::chrono::milliseconds deadline) override {
        std::unique_lock lock(m_mutex);
        return m_read.wait_for(lock, deadline, [&] { return m_reads > reads; });
    }

  private:
    // The selection's contents in the type `choose` picks of those offered (none: nullopt). The request
    // goes out on the main thread; the pipe is read here, so the main thread never waits for the owner.
    template <class Choose>
    Result<std::optional<std::string>> read_as(Choose choose, std::chrono::milliseconds deadline) {
        struct Started {
            std::optional<std::string> own;
            int fd = -1;
        };
        auto started = run_on_main(*m_main, [&]() -> Result<Started> {
            auto types = m_control->offered_types(m_which);
            if (!types)
                return types.error();
            std::string type = choose(*types);
            if (type.empty() || std::find(types->begin(), types->end(), type) == types->end())
                return Started{};
            if (m_control->owns(m_which)) {
                auto data = m_control->read(m_which, type); // ours: answered without a pipe
                if (!data)
                    return data.error();
                return Started{*data, -1};
            }
            auto fd = m_control->receive(m_which, type);
            if (!fd)
                return fd.error();
            return Started{std::nullopt, *fd};
        });
        if (!started)
            return started.error();
        if (started->fd < 0)
            return std::move(started->own);
        auto data = read_offered(started->fd, deadline);
        if (!data)
            return make_error("the clipboard's owner did not answer");
        return std::optional<std::string>(std::move(*data));
    }

    std::shared_ptr<MainThread> m_main;
    Selection m_which;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<DataControl> m_control;
    std::unique_ptr<MainLoopWatch> m_watch;
    std::mutex m_mutex;
    std::condition_variable m_read;
    std::uint64_t m_reads = 0;
};

} // namespace

Result<std::shared_ptr<Clipboard>> make_data_control_clipboard(std::shared_ptr<MainThread> main,
                                                               Selection which) {
    auto connection = Connection::open();
    if (!connection)
        return connection.error();
    auto control = DataControl::create(**connection);
    if (!control)
        return control.error();
    return std::shared_ptr<Clipboard>(std::make_shared<DataControlClipboard>(
        std::move(main), which, std::move(*connection), std::move(*control)));
}

} // namespace wordlark::wayland
