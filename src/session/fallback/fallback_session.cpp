#include "session/backends.h"
#include "session/gtk/gtk_window_rules.h"

namespace wordlark {

namespace {

class NoShortcuts : public Shortcuts {
  public:
    Result<void> unregister_all() override { return {}; }
    Result<void> register_global_shortcut(const std::string&, std::function<void(ShortcutState)>) override {
        return make_error("global shortcuts need an X11 display");
    }
    HotkeyRoad road() const override { return HotkeyRoad::DesktopShortcut; }
};

class NoAccessibility : public Accessibility {
  public:
    bool AXIsProcessTrusted() override { return false; }
};

class FallbackSession : public DesktopSession {
  public:
    std::string_view name() const override { return "unknown"; }
    std::shared_ptr<Shortcuts> shortcuts() override { return m_shortcuts; }
    std::shared_ptr<Accessibility> accessibility() override { return m_accessibility; }
    std::shared_ptr<WindowRules> window_rules() override { return m_window_rules; }

  private:
    std::shared_ptr<Shortcuts> m_shortcuts = std::make_shared<NoShortcuts>();
    std::shared_ptr<Accessibility> m_accessibility = std::make_shared<NoAccessibility>();
    std::shared_ptr<WindowRules> m_window_rules = std::make_shared<gtk::GtkWindowRules>();
};

} // namespace

std::unique_ptr<DesktopSession> make_fallback_session() { return std::make_unique<FallbackSession>(); }

} // namespace wordlark
