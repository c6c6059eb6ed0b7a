#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wordlark {

enum class MessageKind { Info, Warning, Error };

struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

// Modal dialogs, shown on the main thread while the calling task waits. Never call from the main thread.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void show_message_dialog(const std::string& title, const std::string& text, MessageKind kind) = 0;
    // A question with a Cancel button and one that does `accept` (a label, "_" before its access key); true
    // only when the user picked `accept`: Escape and the window's close button decline.
    virtual bool show_confirm_dialog(const std::string& title, const std::string& text,
                                     const std::string& accept) = 0;
    virtual std::optional<std::string> pick_open_file(const std::string& title, const FileFilter& filter) = 0;
    virtual std::optional<std::string> pick_save_file(const std::string& title, const FileFilter& filter,
                                                      const std::string& default_name) = 0;
};

} // namespace wordlark
