#include <gdk/gdkx.h>

#include "session/backends.h"
#include "session/x11/x11_session.h"

namespace wordlark {

namespace {

class X11Session : public DesktopSession {
  public:
    explicit X11Session(std::shared_ptr<MainThread> main)
        : m_shortcuts(make_x11_shortcuts(std::move(main))), m_accessibility(make_xtest_accessibility()),
          m_window_rules(std::make_shared<X11WindowRules>()) {}

    std::string_view name() const override { return "x11"; }
    std::shared_ptr<Shortcuts> shortcuts() override { return m_shortcuts; }
    std::shared_ptr<Accessibility> accessibility() override { return m_accessibility; }
    std::shared_ptr<WindowRules> window_rules() override { return m_window_rules; }

  private:
    std::shared_ptr<Shortcuts> m_shortcuts;
    std::shared_ptr<Accessibility> m_accessibility;
    std::shared_ptr<WindowRules> m_window_rules;
};

} // namespace

std::unique_ptr<DesktopSession> open_x11_session(std::shared_ptr<MainThread> main) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return std::make_unique<X11Session>(std::move(main));
}

} // namespace wordlark
