#include "support/fakes.h"

namespace wordlark::testing {

FakeMainThread::FakeMainThread() {
    m_thread = std::thread([this] {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            auto fn = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            fn();
            lock.lock();
        }
    });
}

FakeMainThread::~FakeMainThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void FakeMainThread::post(std::function<void()> fn) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(fn));
    }
    m_wake.notify_all();
}

bool FakeMainThread::is_main_thread() const { return std::this_thread::get_id() == m_thread.get_id(); }

Result<void> FakeEvents::emit_event(const std::string& name, const nlohmann::json& payload) {
    std::lock_guard lock(m_mutex);
    m_emitted.emplace_back(name, payload);
    return {};
}

std::vector<std::pair<std::string, nlohmann::json>> FakeEvents::emitted() {
    std::lock_guard lock(m_mutex);
    return m_emitted;
}

namespace {
Error no_window(const std::string& label) { return make_error("no window " + label); }
} // namespace

bool FakeWindows::find_window(const std::string& label) {
    std::lock_guard lock(mutex);
    return windows.count(label) > 0;
}

Result<void> FakeWindows::create_window(const WindowOptions& options) {
    std::lock_guard lock(mutex);
    calls.push_back("create " + options.label);
    if (fail_create)
        return make_error("window creation refused");
    if (windows.count(options.label))
        return make_error("a window labelled " + options.label + " exists");
    windows[options.label] = Window{options, options.visible};
    return {};
}

Result<void> FakeWindows::watch_window_events(const std::string& label,
                                              std::function<void(WindowEvent)> handler) {
    std::lock_guard lock(mutex);
    auto it = windows.find(label);
    if (it == windows.end())
        return no_window(label);
    it->second.handler = std::move(handler);
    return {};
}

#define WITH_WINDOW(label, call_text, body)                                                                  \
    std::lock_guard lock(mutex);                                                                             \
    calls.push_back(std::string(call_text) + " " + label);                                                   \
    auto it = windows.find(label);                                                                           \
    if (it == windows.end())                                                                                 \
        return no_window(label);                                                                             \
    auto& window = it->second;                                                                               \
    body;                                                                                                    \
    return {};

Result<void> FakeWindows::show_window(const std::string& label){
    WITH_WINDOW(label, "show",
                window.visible = true)} Result<void> FakeWindows::hide_window(const std::string& label){
    WITH_WINDOW(label, "hide",
                window.visible = false)} Result<void> FakeWindows::focus_window(const std::string& label){
    WITH_WINDOW(label, "focus",
                window.focused = true)} Result<void> FakeWindows::unminimize_window(const std::string& label){
    WITH_WINDOW(
        label, "unminimize",
        window.minimized = false)} Result<void> FakeWindows::set_window_position(const std::string& label,
                                                                                 int x, int y){
    WITH_WINDOW(label, "move", (window.x = x, window.y = y))}
#undef WITH_WINDOW

Result<void> FakeWindows::close_window(const std::string& label) {
    std::function<void(WindowEvent)> handler;
    {
        std::lock_guard lock(mutex);
        calls.push_back("close " + label);
        auto it = windows.find(label);
        if (it == windows.end())
            return no_window(label);
        handler = it->second.handler;
        windows.erase(it);
    }
    if (handler)
        handler(WindowEvent::Destroyed);
    return {};
}

Result<bool> FakeWindows::is_window_visible(const std::string& label) {
    std::lock_guard lock(mutex);
    auto it = windows.find(label);
    if (it == windows.end())
        return no_window(label);
    if (fail_visibility)
        return make_error("visibility unknown");
    return it->second.visible;
}

Result<PhysicalSize> FakeWindows::get_window_size(const std::string& label) {
    std::lock_guard lock(mutex);
    auto it = windows.find(label);
    if (it == windows.end())
        return no_window(label);
    if (fail_size)
        return make_error("size unknown");
    if (size_override)
        return *size_override;
    return PhysicalSize{it->second.options.width, it->second.options.height};
}

Result<CursorPosition> FakeWindows::get_cursor_position() {
    std::lock_guard lock(mutex);
    return cursor;
}

Result<std::optional<MonitorArea>> FakeWindows::get_current_monitor(const std::string& label) {
    std::lock_guard lock(mutex);
    calls.push_back("monitor " + label);
    return monitor;
}

Result<void> FakeWindows::set_activation_policy(ActivationPolicy value) {
    std::lock_guard lock(mutex);
    calls.push_back(value == ActivationPolicy::Regular ? "policy regular" : "policy accessory");
    if (fail_policy)
        return make_error("policy refused");
    policy = value;
    return {};
}

void FakeWindows::deliver(const std::string& label, WindowEvent event) {
    std::function<void(WindowEvent)> handler;
    {
        std::lock_guard lock(mutex);
        auto it = windows.find(label);
        if (it == windows.end())
            return;
        handler = it->second.handler;
    }
    if (handler)
        handler(event);
}

Result<std::string> FakeClipboard::clipboard_read_text() {
    std::lock_guard lock(mutex);
    return text;
}

Result<void> FakeClipboard::clipboard_write_text(const std::string& value) {
    std::lock_guard lock(mutex);
    text = value;
    html.clear();
    other_formats.clear();
    writes.push_back(value);
    return {};
}

Result<void> FakeClipboard::clipboard_write_html(const std::string& html_value, const std::string& alt_text) {
    std::lock_guard lock(mutex);
    text = alt_text;
    html = html_value;
    other_formats.clear();
    writes.push_back(html_value);
    return {};
}

Result<ClipboardSnapshot> FakeClipboard::clipboard_snapshot() {
    std::lock_guard lock(mutex);
    if (html.empty() && other_formats.empty())
        return ClipboardSnapshot{};
    ClipboardSnapshot snapshot{.plain_text_only = false};
    snapshot.formats.push_back({"text/plain", "text/plain", 8, text});
    if (!html.empty())
        snapshot.formats.push_back({"text/html", "text/html", 8, html});
    snapshot.formats.insert(snapshot.formats.end(), other_formats.begin(), other_formats.end());
    return snapshot;
}

std::uint64_t FakeClipboard::clipboard_reads() {
    std::lock_guard lock(mutex);
    return reads;
}

bool FakeClipboard::clipboard_wait_for_read(std::uint64_t before, std::chrono::milliseconds) {
    std::lock_guard lock(mutex);
    if (read_when_waited)
        ++reads;
    return reads > before;
}

Result<void> FakeClipboard::clipboard_restore(const ClipboardSnapshot& snapshot) {
    std::lock_guard lock(mutex);
    text.clear();
    html.clear();
    other_formats.clear();
    for (const auto& format : snapshot.formats) {
        if (format.target == "text/plain")
            text = format.data;
        else if (format.target == "text/html")
            html = format.data;
        else
            other_formats.push_back(format);
    }
    ++restores;
    return {};
}

void FakeDialogs::show_message_dialog(const std::string& title, const std::string& text, MessageKind kind) {
    std::lock_guard lock(mutex);
    messages.push_back({title, text, kind});
}

bool FakeDialogs::show_confirm_dialog(const std::string& title, const std::string& text,
                                      const std::string& accept) {
    std::lock_guard lock(mutex);
    messages.push_back({title, text, MessageKind::Info, accept});
    return confirm_answer;
}

std::optional<std::string> FakeDialogs::pick_open_file(const std::string& title, const FileFilter& filter) {
    std::lock_guard lock(mutex);
    file_dialogs.push_back("open " + title + " " + filter.name);
    file_filters.push_back(filter);
    return next_path;
}

std::optional<std::string> FakeDialogs::pick_save_file(const std::string& title, const FileFilter& filter,
                                                       const std::string& default_name) {
    std::lock_guard lock(mutex);
    file_dialogs.push_back("save " + title + " " + filter.name + " " + default_name);
    file_filters.push_back(filter);
    return next_path;
}

Result<void> FakeOpener::open_url_external(const std::string& url) {
    std::lock_guard lock(mutex);
    opened.push_back(url);
    if (fail)
        return make_error("no handler");
    return {};
}

Result<void> FakeOpener::open_path_external(const std::string& path) {
    std::lock_guard lock(mutex);
    opened.push_back(path);
    if (fail)
        return make_error("no handler");
    return {};
}

Result<void> FakeShortcuts::unregister_all() {
    std::lock_guard lock(mutex);
    active.reset();
    handler = nullptr;
    return {};
}

Result<void> FakeShortcuts::register_global_shortcut(const std::string& accelerator,
                                                     std::function<void(ShortcutState)> new_handler) {
    std::lock_guard lock(mutex);
    registered.push_back(accelerator);
    if (on_register)
        on_register(accelerator);
    if (refused.count(accelerator))
        return make_error("refused: " + accelerator); // the shortcut in force stays, as with X11
    active = accelerator;
    handler = std::move(new_handler);
    return {};
}

std::optional<DesktopShortcut> FakeShortcuts::desktop_shortcut() {
    std::lock_guard lock(mutex);
    return desktop;
}

Result<DesktopShortcut> FakeShortcuts::bind_desktop_shortcut(const std::string& accelerator,
                                                             const std::string& launch_switch) {
    std::lock_guard lock(mutex);
    if (!desktop)
        return Shortcuts::bind_desktop_shortcut(accelerator, launch_switch);
    if (desktop_refuses)
        return make_error("the desktop's settings cannot be written");
    *desktop = {desktop->desktop, true, accelerator, launch_switch};
    return *desktop;
}

Result<DesktopShortcut> FakeShortcuts::remove_desktop_shortcut() {
    std::lock_guard lock(mutex);
    if (!desktop)
        return Shortcuts::remove_desktop_shortcut();
    if (desktop_refuses)
        return make_error("the desktop's settings cannot be written");
    *desktop = {desktop->desktop};
    return *desktop;
}

Result<void> FakeTray::create_tray(TrayOptions options) {
    if (on_create)
        on_create();
    if (fail)
        return make_error("no tray");
    tray = std::move(options);
    return {};
}

Result<std::optional<std::string>> FakeCredentials::read_secret(const std::string& name) {
    std::lock_guard lock(mutex);
    if (!is_available)
        return make_error("the credential store is not available");
    auto it = secrets.find(name);
    if (it == secrets.end())
        return std::optional<std::string>{};
    return std::optional<std::string>(it->second);
}

Result<void> FakeCredentials::store_secret(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex);
    if (!is_available)
        return make_error("the credential store is not available");
    secrets[name] = value;
    return {};
}

} // namespace wordlark::testing
