#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_programs.h"
#include "support/fakes.h"

namespace wordlark::testing {

// The clipboard of a desktop whose front application copies on Cmd+C: once the fake osascript has been
// run with a keystroke "c", the next read finds `copied` there, once for each such keystroke. Reads and
// writes can be made to fail.
class CopyingClipboard : public FakeClipboard {
  public:
    explicit CopyingClipboard(const FakePrograms& programs) : m_programs(programs) {}

    Result<std::string> clipboard_read_text() override;
    Result<void> clipboard_write_text(const std::string& text) override;

    std::optional<std::string> copied;
    bool fail_reads = false;
    bool fail_writes = false;
    std::function<void()> on_read; // runs at every read, before it

  private:
    const FakePrograms& m_programs;
    std::size_t m_delivered = 0; // copy keystrokes answered so far
};

// An application as the selection commands meet it: fake osascript and open, a clipboard that the front
// application copies to, and optionally the floating window, as it exists after start-up.
struct SelectionDesk {
    TestApp app;
    FakePrograms programs{app};
    std::shared_ptr<CopyingClipboard> clipboard = std::make_shared<CopyingClipboard>(programs);

    explicit SelectionDesk(const std::string& frontmost = "");

    void add_floating_window(bool visible);
    // The texts announced with "show-floating", in order.
    std::vector<nlohmann::json> shown();
    // The first text the program wrote to the clipboard: a capture's sentinel.
    std::string first_write();
};

} // namespace wordlark::testing
