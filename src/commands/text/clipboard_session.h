#pragma once

#include <mutex>

namespace wordlark {

// The right to borrow the clipboard. A capture puts a sentinel there and a paste puts its text there
// until the keystroke has gone out; two of them at once would paste or restore each other's contents.
// The clipboard is one for the whole display, so the program holds one session at a time: a second
// capture or paste waits for the first.
class ClipboardSession {
  public:
    ClipboardSession();

  private:
    std::unique_lock<std::mutex> m_lock;
};

} // namespace wordlark
