#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace wordlark {

// Where the line about a task that threw goes.
using TaskFailureLog = std::function<void(const std::string&)>;

// Runs tasks on worker threads. Tasks may block (dialogs, child processes, long HTTP requests), so the
// pool starts a new worker whenever none is idle, and idle workers end after a while. A task that throws
// is logged and the program lives on. spawn_task and set_failure_log are safe from any thread.
class Runtime {
  public:
    explicit Runtime(std::chrono::milliseconds idle_timeout = std::chrono::seconds(10));
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void spawn_task(std::function<void()> task);
    // Until this is called the lines go to standard error.
    void set_failure_log(TaskFailureLog log);

    // Blocks until every task spawned so far has finished (tests and shutdown).
    void wait_idle();

    std::size_t worker_count() const;

  private:
    void worker_loop();
    void run_guarded(const std::function<void()>& task);

    std::chrono::milliseconds m_idle_timeout;
    mutable std::mutex m_mutex;
    std::condition_variable m_task_ready;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_queue;
    std::size_t m_workers = 0;
    std::size_t m_idle = 0;
    std::size_t m_running = 0;
    bool m_stopping = false;
    TaskFailureLog m_failure_log;
};

void sleep_for(std::chrono::milliseconds duration);

} // namespace wordlark
