#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace wordlark {

// Where the store's own log lines go; called from whichever thread made the note, never with the store
// locked.
using StoreNoteSink = std::function<void(const std::string&)>;

// Lines for the debug log about what a store did on its own. They never hold a stored value. A note made
// under a lock waits until pass_on, which runs with no lock held; without a sink the notes wait for take.
class StoreNotes {
  public:
    explicit StoreNotes(StoreNoteSink sink) : m_sink(std::move(sink)) {}

    void add(std::string note);
    void pass_on();
    std::vector<std::string> take();

  private:
    StoreNoteSink m_sink;
    std::mutex m_mutex;
    std::vector<std::string> m_notes;
};

} // namespace wordlark
