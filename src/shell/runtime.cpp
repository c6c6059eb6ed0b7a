#include "shell/runtime.h"

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <thread>

namespace wordlark {

Runtime::Runtime(std::chrono::milliseconds idle_timeout) : m_idle_timeout(idle_timeout) {}

Runtime::~Runtime() {
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    m_task_ready.notify_all();
    m_changed.wait(lock, [this] { return m_workers == 0; });
}

void Runtime::spawn_task(std::function<void()> task) {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(task));
    if (m_idle >= m_queue.size()) {
        m_task_ready.notify_one();
        return;
    }
    ++m_workers;
    std::thread([this] { worker_loop(); }).detach();
}

void Runtime::worker_loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_queue.empty()) {
            ++m_idle;
            bool woke = m_task_ready.wait_for(lock, m_idle_timeout,
                                              [this] { return !m_queue.empty() || m_stopping; });
            --m_idle;
            if (!woke || (m_queue.empty() && m_stopping))
                break;
            if (m_queue.empty())
                continue;
        }
        auto task = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        run_guarded(task);
        task = nullptr;
        // A task may have handled a text of megabytes (a selection, a reply, a history entry) in several
        // copies; glibc keeps what was freed in its heaps unless asked to give it back. Under the address
        // sanitizer glibc's allocator is never set up and must not be asked.
#ifndef __SANITIZE_ADDRESS__
        malloc_trim(0);
#endif
        lock.lock();
        --m_running;
        m_changed.notify_all();
    }
    --m_workers;
    m_changed.notify_all();
}

void Runtime::run_guarded(const std::function<void()>& task) {
    std::string failure;
    try {
        task();
        return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "not a standard exception";
    }
    TaskFailureLog log;
    {
        std::lock_guard lock(m_mutex);
        log = m_failure_log;
    }
    std::string line = "spawn_task: a task ended with an exception: " + failure;
    if (log)
        log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void Runtime::set_failure_log(TaskFailureLog log) {
    std::lock_guard lock(m_mutex);
    m_failure_log = std::move(log);
}

void Runtime::wait_idle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && m_running == 0; });
}

std::size_t Runtime::worker_count() const {
    std::lock_guard lock(m_mutex);
    return m_workers;
}

void sleep_for(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

} // namespace wordlark
