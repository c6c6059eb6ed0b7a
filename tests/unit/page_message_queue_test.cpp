#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/page_message_queue.h"
#include "support/fakes.h"

using namespace wordlark;

namespace {

const PageCaller kPage{"floating", true};

std::string message(const std::string& command, const std::string& text = "") {
    return nlohmann::json({{"cmd", command}, {"args", {{"event", "x"}, {"id", 1}, {"text", text}}}}).dump();
}

// A message just longer than those parsed where they arrive.
std::string long_message() {
    return message("add_history_item", std::string(PageMessageQueue::kParsedInPlace, 'a'));
}

// One page's queue on a main thread of its own, with a real runtime, over a router that notes what it
// routes and on which thread.
struct Page {
    std::shared_ptr<MainThread> main = std::make_shared<wordlark::testing::FakeMainThread>();
    std::shared_ptr<Runtime> runtime = std::make_shared<Runtime>();
    std::mutex mutex;
    std::vector<std::string> routed;   // command names in the order they reached the router
    std::vector<std::string> answered; // the same for the replies
    bool routed_elsewhere = false;     // some message was routed away from the main thread
    std::optional<PageMessageQueue> queue;

    Page() {
        auto grant = AccessCheck::from_capability(nlohmann::json::parse(
            R"({"windows": ["floating"], "local": true, "permissions": ["event.listen"]})"));
        std::map<std::string, ShellOperation> operations;
        operations["event.listen"] = [this](const PageCaller&, const nlohmann::json&, PageReply reply) {
            note("event.listen");
            reply(IpcReply(nullptr));
        };
        auto router = std::make_shared<const PageMessages>(std::move(*grant), std::move(operations),
                                                           [this](IpcCall call) {
                                                               note(call.command);
                                                               call.resolve(IpcReply(nullptr));
                                                               return true;
                                                           });
        on_main([&] { queue.emplace(router, runtime, main); });
    }
    ~Page() {
        settle();
        on_main([&] { queue.reset(); });
    }

    void on_main(const std::function<void()>& step) { run_on_main(*main, step); }

    void note(const std::string& name) {
        std::lock_guard lock(mutex);
        routed.push_back(name);
        routed_elsewhere = routed_elsewhere || !main->is_main_thread();
    }

    PageReply reply_as(const std::string& name, std::shared_ptr<int> held = nullptr) {
        return [this, name, held](Result<IpcReply>) {
            std::lock_guard lock(mutex);
            answered.push_back(name);
        };
    }

    void add(const std::string& text, const std::string& name, std::shared_ptr<int> held = nullptr) {
        queue->add(text, kPage, reply_as(name, std::move(held)));
    }

    // What the workers parsed has been routed: their posts to the main thread come before this one.
    void settle() {
        runtime->wait_idle();
        on_main([] {});
    }

    std::vector<std::string> routed_now() {
        std::lock_guard lock(mutex);
        return routed;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(PageMessageQueue, LongMessagesAreParsedOnAWorkerAndKeepTheirPlace) {
    Page page;
    page.on_main([&] {
        page.add(message("get_settings"), "settings");
        EXPECT_EQ(page.routed_now(), Names{"get_settings"}); // a short message alone goes straight through
        EXPECT_EQ(page.runtime->worker_count(), 0u);

        page.add(long_message(), "history");
        page.add(message("event.listen"), "listen");
        page.add(message("get_settings"), "settings again");
        EXPECT_EQ(page.runtime->worker_count(), 1u);
        // The long message is parsed while the main thread is held here; it is routed on the main thread.
        page.runtime->wait_idle();
        EXPECT_EQ(page.routed_now(), Names{"get_settings"});
    });
    page.settle();
    EXPECT_EQ(page.routed_now(), (Names{"get_settings", "add_history_item", "event.listen", "get_settings"}));
    EXPECT_EQ(page.answered, (Names{"settings", "history", "listen", "settings again"}));
    EXPECT_FALSE(page.routed_elsewhere);
}

TEST(PageMessageQueue, AWindowGoneOrReloadedGetsNothingOfWhatWaited) {
    struct Case {
        const char* name;
        std::function<void(Page&)> end;
        Names routed; // after the end, a short message of the page's successor
    };
    const std::vector<Case> cases = {
        {"window destroyed", [](Page& page) { page.queue.reset(); }, {}},
        {"page reloaded", [](Page& page) { page.queue->clear(); }, {"get_settings"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        auto held = std::make_shared<int>(0);
        page.on_main([&] {
            page.add(long_message(), "history", held);
            page.add(message("event.listen"), "listen", held);
            c.end(page);
            if (page.queue)
                page.add(message("get_settings"), "successor");
        });
        page.settle();
        EXPECT_EQ(page.routed_now(), c.routed);
        EXPECT_EQ(page.answered.size(), c.routed.size());
        EXPECT_EQ(held.use_count(), 1) << "a reply of the page that went is still kept";
    }
}
