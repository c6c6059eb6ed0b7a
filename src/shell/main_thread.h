#pragma once

#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace wordlark {

// The one way onto the thread that owns the display. post() is safe from any thread.
class MainThread {
  public:
    virtual ~MainThread() = default;
    virtual void post(std::function<void()> fn) = 0;
    virtual bool is_main_thread() const = 0;
};

// Runs fn on the main thread and waits for its result; runs it inline when already there.
template <class F> auto run_on_main(MainThread& main, F&& fn) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if (main.is_main_thread())
        return fn();
    auto promise = std::make_shared<std::promise<R>>();
    auto future = promise->get_future();
    main.post([promise, fn = std::forward<F>(fn)]() mutable {
        if constexpr (std::is_void_v<R>) {
            fn();
            promise->set_value();
        } else {
            promise->set_value(fn());
        }
    });
    return future.get();
}

} // namespace wordlark
