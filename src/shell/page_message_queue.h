#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "shell/main_thread.h"
#include "shell/page_messages.h"
#include "shell/runtime.h"

namespace wordlark {

// One page's messages, routed in the order they came. Parsing a long message holds its thread for a time in
// proportion to its length, so it is parsed on a runtime worker while the main thread goes on drawing and
// taking input; whatever the page sends after it waits its turn. Main thread only. Dropping the queue, or
// clear() when its page is replaced, drops what waits without an answer, and a parse under way then finds
// no one to hand its message to.
class PageMessageQueue {
  public:
    // Longer messages are parsed on a worker; a page sends texts longer than this in parts.
    static constexpr std::size_t kParsedInPlace = std::size_t(1) << 20;

    PageMessageQueue(std::shared_ptr<const PageMessages> router, std::shared_ptr<Runtime> runtime,
                     std::shared_ptr<MainThread> main);
    ~PageMessageQueue();
    PageMessageQueue(const PageMessageQueue&) = delete;
    PageMessageQueue& operator=(const PageMessageQueue&) = delete;

    void add(std::string text, const PageCaller& caller, PageReply reply);
    void clear();

  private:
    struct Line;
    std::shared_ptr<Line> m_line;
    std::shared_ptr<Runtime> m_runtime;
    std::shared_ptr<MainThread> m_main;
};

} // namespace wordlark
