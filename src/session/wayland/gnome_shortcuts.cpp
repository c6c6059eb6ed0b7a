#include "session/wayland/gnome_shortcuts.h"

#include <glib.h>

#include <mutex>

#include "session/wayland/gnome_custom_shortcut.h"
#include "shell/accelerator.h"

namespace wordlark::wayland {

namespace {

DesktopShortcut described(const std::optional<GnomeCustomShortcut>& written) {
    DesktopShortcut shortcut{.desktop = "GNOME"};
    if (written) {
        shortcut.bound = true;
        shortcut.binding = written->binding;
        shortcut.command = written->command;
    }
    return shortcut;
}

// The desktop runs the command line without a shell: this very executable, quoted.
Result<std::string> launch_command(const std::string& launch_switch) {
    g_autofree char* executable = g_file_read_link("/proc/self/exe", nullptr);
    if (!executable)
        return make_error("the program cannot find its own executable");
    g_autofree char* quoted = g_shell_quote(executable);
    return std::string(quoted) + " " + launch_switch;
}

class GnomeShortcuts : public Shortcuts {
  public:
    Result<void> unregister_all() override { return {}; }
    HotkeyRoad road() const override { return HotkeyRoad::DesktopShortcut; }

    Result<void> register_global_shortcut(const std::string& text,
                                          std::function<void(ShortcutState)>) override {
        auto accelerator = parse_accelerator(text);
        if (!accelerator)
            return accelerator.error();
        std::lock_guard lock(m_mutex);
        auto written = read_gnome_custom_shortcut();
        if (!written)
            return make_error("GNOME gives programs no global key: add the hotkey to GNOME's shortcuts in "
                              "the settings window");
        std::string binding = gnome_binding(*accelerator);
        if (written->binding == binding)
            return {};
        written->binding = binding;
        return write_gnome_custom_shortcut(*written);
    }

    std::optional<DesktopShortcut> desktop_shortcut() override {
        std::lock_guard lock(m_mutex);
        return described(read_gnome_custom_shortcut());
    }

    Result<DesktopShortcut> bind_desktop_shortcut(const std::string& text,
                                                  const std::string& launch_switch) override {
        auto accelerator = parse_accelerator(text);
        if (!accelerator)
            return accelerator.error();
        auto command = launch_command(launch_switch);
        if (!command)
            return command.error();
        std::lock_guard lock(m_mutex);
        GnomeCustomShortcut shortcut{gnome_binding(*accelerator), *command};
        if (auto written = write_gnome_custom_shortcut(shortcut); !written)
            return written.error();
        return described(shortcut);
    }

    Result<DesktopShortcut> remove_desktop_shortcut() override {
        std::lock_guard lock(m_mutex);
        if (auto removed = remove_gnome_custom_shortcut(); !removed)
            return removed.error();
        return described(std::nullopt);
    }

  private:
    std::mutex m_mutex; // one change of GNOME's list at a time
};

} // namespace

std::shared_ptr<Shortcuts> make_gnome_shortcuts() { return std::make_shared<GnomeShortcuts>(); }

} // namespace wordlark::wayland
