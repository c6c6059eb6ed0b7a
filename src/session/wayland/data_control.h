#pragma once

#include <memory>
#include <optional>
#include <string>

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

    // Whether our text is still the selection's, as far as the events read so far say.
    bool owns(Selection which) const;

    struct State;

  private:
    DataControl(Connection& connection, std::unique_ptr<State> state);

    Connection& m_connection;
    std::unique_ptr<State> m_state;
};

} // namespace wordlark::wayland
