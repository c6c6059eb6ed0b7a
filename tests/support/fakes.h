#pragma once

// Fakes of the display-bound facilities, recording what the program asks of them.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/app_handle.h"

namespace wordlark::testing {

// A main thread of its own: posted work runs in order on one thread.
class FakeMainThread : public MainThread {
  public:
    FakeMainThread();
    ~FakeMainThread() override;
    void post(std::function<void()> fn) override;
    bool is_main_thread() const override;

  private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};

class FakeEvents : public Events {
  public:
    Result<void> emit_event(const std::string& name, const nlohmann::json& payload) override;
    std::vector<std::pair<std::string, nlohmann::json>> emitted();

  private:
    std::mutex m_mutex;
    std::vector<std::pair<std::string, nlohmann::json>> m_emitted;
};

class FakeWindows : public Windows {
  public:
    struct Window {
        WindowOptions options;
        bool visible = false;
        bool minimized = false;
        bool focused = false;
        int x = 0, y = 0;
        std::function<void(WindowEvent)> handler;
    };

    bool find_window(const std::string& label) override;
    Result<void> create_window(const WindowOptions& options) override;
    Result<void> watch_window_events(const std::string& label,
                                     std::function<void(WindowEvent)> handler) override;
    Result<void> show_window(const std::string& label) override;
    Result<void> hide_window(const std::string& label) override;
    Result<void> focus_window(const std::string& label) override;
    Result<void> unminimize_window(const std::string& label) override;
    Result<void> close_window(const std::string& label) override;
    Result<bool> is_window_visible(const std::string& label) override;
    Result<PhysicalSize> get_window_size(const std::string& label) override;
    Result<void> set_window_position(const std::string& label, int x, int y) override;
    Result<CursorPosition> get_cursor_position() override;
    Result<std::optional<MonitorArea>> get_current_monitor(const std::string& label) override;
    Result<void> set_activation_policy(ActivationPolicy policy) override;

    // Sends an event to a window's handler, as the display would.
    void deliver(const std::string& label, WindowEvent event);

    std::mutex mutex;
    std::map<std::string, Window> windows;
    std::vector<std::string> calls; // "show floating", "policy regular", ...
    ActivationPolicy policy = ActivationPolicy::Regular;
    Result<CursorPosition> cursor = CursorPosition{100, 100};
    Result<std::optional<MonitorArea>> monitor = std::optional<MonitorArea>(MonitorArea{0, 25, 1440, 875});
    std::optional<PhysicalSize> size_override;
    bool fail_create = false;
    bool fail_size = false;
    bool fail_visibility = false;
    bool fail_policy = false;
};

class FakeClipboard : public Clipboard {
  public:
    Result<std::string> clipboard_read_text() override;
    Result<void> clipboard_write_text(const std::string& text) override;
    Result<void> clipboard_write_html(const std::string& html, const std::string& alt_text) override;
    // Text alone (no html, no other forms) snapshots as plain text; anything else with every form.
    Result<ClipboardSnapshot> clipboard_snapshot() override;
    Result<void> clipboard_restore(const ClipboardSnapshot& snapshot) override;
    // Reads by other programs are what a test sets `reads` to, or when `read_when_waited` is set, one more
    // at every wait for a read; waiting for one never waits.
    std::uint64_t clipboard_reads() override;
    bool clipboard_wait_for_read(std::uint64_t reads, std::chrono::milliseconds deadline) override;

    std::mutex mutex;
    std::string text;
    std::string html;
    std::vector<ClipboardFormat> other_formats; // a picture, files, ... beside the text
    std::vector<std::string> writes;            // every text or html written, in order
    int restores = 0;
    std::uint64_t reads = 0;
    bool read_when_waited = false; // as an application fetches what it pastes
};

class FakeDialogs : public Dialogs {
  public:
    struct Message {
        std::string title, text;
        MessageKind kind;
        std::string accept; // the confirming button of a question, "" for a message
    };
    void show_message_dialog(const std::string& title, const std::string& text, MessageKind kind) override;
    bool show_confirm_dialog(const std::string& title, const std::string& text,
                             const std::string& accept) override;
    std::optional<std::string> pick_open_file(const std::string& title, const FileFilter& filter) override;
    std::optional<std::string> pick_save_file(const std::string& title, const FileFilter& filter,
                                              const std::string& default_name) override;

    std::mutex mutex;
    std::vector<Message> messages;
    std::vector<std::string> file_dialogs; // "open TITLE FILTER" / "save TITLE FILTER NAME"
    std::vector<FileFilter> file_filters;  // the filter of each file dialog
    std::optional<std::string> next_path;
    bool confirm_answer = true;
};

class FakeOpener : public Opener {
  public:
    Result<void> open_url_external(const std::string& url) override;
    Result<void> open_path_external(const std::string& path) override;

    std::mutex mutex;
    std::vector<std::string> opened;
    bool fail = false;
};

class FakeShortcuts : public Shortcuts {
  public:
    Result<void> unregister_all() override;
    Result<void> register_global_shortcut(const std::string& accelerator,
                                          std::function<void(ShortcutState)> handler) override;
    HotkeyRoad road() const override { return road_in_force; }

    std::mutex mutex;
    std::vector<std::string> registered; // every accelerator registered, in order
    std::optional<std::string> active;
    std::function<void(ShortcutState)> handler;
    std::set<std::string> refused;
    std::function<void(const std::string&)> on_register; // runs at each registration
    HotkeyRoad road_in_force = HotkeyRoad::KeyGrab;

    // A desktop that keeps shortcuts of ours where it is set; a bound one has the accelerator as its
    // binding and the launch switch as its command.
    std::optional<DesktopShortcut> desktop_shortcut() override;
    Result<DesktopShortcut> bind_desktop_shortcut(const std::string& accelerator,
                                                  const std::string& launch_switch) override;
    Result<DesktopShortcut> remove_desktop_shortcut() override;
    std::optional<DesktopShortcut> desktop;
    bool desktop_refuses = false;
};

class FakeTray : public Tray {
  public:
    Result<void> create_tray(TrayOptions options) override;
    std::optional<TrayOptions> tray;
    bool fail = false;
    std::function<void()> on_create; // runs at each creation
};

class FakeAccessibility : public Accessibility {
  public:
    bool AXIsProcessTrusted() override {
        ++asked;
        return trusted;
    }
    std::vector<std::string> missing() override { return lacking; }
    std::atomic<bool> trusted{true};
    std::atomic<int> asked{0};
    std::vector<std::string> lacking; // set before the test's calls
};

class FakeCredentials : public Credentials {
  public:
    bool available() override { return is_available; }
    Result<std::optional<std::string>> read_secret(const std::string& name) override;
    Result<void> store_secret(const std::string& name, const std::string& value) override;
    bool declined() const override { return declines; }

    std::mutex mutex;
    bool is_available = true;
    // An unavailable store that says the user declined it.
    std::atomic<bool> declines = false;
    std::map<std::string, std::string> secrets;
};

} // namespace wordlark::testing
