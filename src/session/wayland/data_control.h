#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/wayland/wayland_connection.h"

namespace wordlark::wayland {

enum class Selection { Primary, Clipboard };

// The seat's PRIMARY selection and clipboard through the data-control protocol, which lets a client
// that has no focus read and set them. The protocol does not say which client holds a selection.
class DataControl {
  public:
    // An Error when the compositor offers no data-control (or only a version without PRIMARY).
    static Result<std::unique_ptr<DataControl>> create(Connection& connection);
    ~DataControl();
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    // The text the selection holds now; nullopt when it is empty or offers no text.
    Result<std::optional<std::string>> read_text(Selection which);

    // Makes us the owner of the selection with `text`, served for as long as the connection's events
    // are dispatched and no other client takes it.
    Result<void> set_text(Selection which, const std::string& text);

    // The same with any forms: (type, bytes) pairs, offered in this order.
    Result<void> set_formats(Selection which, std::vector<std::pair<std::string, std::string>> formats);

    // The types the selection's owner offers, after the compositor's latest word.
    Result<std::vector<std::string>> offered_types(Selection which);

    // The selection's contents in `type` (nullopt when empty). Waits for another owner's answer: on the
    // main thread only when the selection is ours.
    Result<std::optional<std::string>> read(Selection which, const std::string& type);

    // Asks the owner for one type: the read end of a pipe the owner writes into and closes, for
    // read_offered() on any thread. An Error when the selection is ours or empty.
    Result<int> receive(Selection which, const std::string& type);

    // Runs at each request of another program for what we own (the type it asked for).
    void on_send(std::function<void(Selection, const std::string&)> handler);

    // Whether our text is still the selection's, as far as the events read so far say.
    bool owns(Selection which) const;

    struct State;

  private:
    DataControl(Connection& connection, std::unique_ptr<State> state);

    Connection& m_connection;
    std::unique_ptr<State> m_state;
};

// Reads a pipe from receive() to its end and closes it; an Error when the owner takes longer than
// `timeout`.
Result<std::string> read_offered(int fd, std::chrono::milliseconds timeout);

} // namespace wordlark::wayland
