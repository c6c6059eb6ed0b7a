#include "shell/page_message_queue.h"

#include <deque>
#include <optional>

namespace wordlark {

struct PageMessageQueue::Line {
    struct Waiting {
        unsigned long long id = 0;
        PageCaller caller;
        PageReply reply;
        std::optional<Result<IpcCall>> call; // none while a worker parses it
    };

    explicit Line(std::shared_ptr<const PageMessages> router) : router(std::move(router)) {}

    // Routes what is parsed at the front. A route may end the window and with it this line.
    static void drain(const std::shared_ptr<Line>& line) {
        while (!line->dropped && !line->waiting.empty() && line->waiting.front().call) {
            auto next = std::move(line->waiting.front());
            line->waiting.pop_front();
            line->router->route(std::move(*next.call), next.caller, std::move(next.reply));
        }
    }

    std::shared_ptr<const PageMessages> router;
    std::deque<Waiting> waiting;
    unsigned long long next_id = 0;
    bool dropped = false;
};

PageMessageQueue::PageMessageQueue(std::shared_ptr<const PageMessages> router,
                                   std::shared_ptr<Runtime> runtime, std::shared_ptr<MainThread> main)
    : m_line(std::make_shared<Line>(std::move(router))), m_runtime(std::move(runtime)),
      m_main(std::move(main)) {}

PageMessageQueue::~PageMessageQueue() { m_line->dropped = true; }

void PageMessageQueue::add(std::string text, const PageCaller& caller, PageReply reply) {
    auto& line = *m_line;
    auto id = line.next_id++;
    if (text.size() <= kParsedInPlace) {
        if (line.waiting.empty())
            line.router->handle_message(text, caller, std::move(reply));
        else
            line.waiting.push_back({id, caller, std::move(reply), PageMessages::read(text, caller)});
        return;
    }
    line.waiting.push_back({id, caller, std::move(reply), std::nullopt});
    m_runtime->spawn_task(
        [weak = std::weak_ptr<Line>(m_line), main = m_main, id, caller, text = std::move(text)] {
            if (weak.expired())
                return;
            main->post([weak, id, call = PageMessages::read(text, caller)]() mutable {
                auto line = weak.lock();
                if (!line)
                    return;
                for (auto& entry : line->waiting)
                    if (entry.id == id) {
                        entry.call = std::move(call);
                        break;
                    }
                Line::drain(line);
            });
        });
}

void PageMessageQueue::clear() {
    m_line->dropped = true;
    m_line = std::make_shared<Line>(m_line->router);
}

} // namespace wordlark
