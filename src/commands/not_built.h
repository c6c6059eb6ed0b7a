#pragma once

#include "commands/dispatch.h"

namespace wordlark {

// A command whose body is still to be written: its arguments are read as the body will read them, then
// the call is rejected with a text that says so. The rows of the command table that use it are the one
// list of such commands; it shrinks as the bodies arrive.
template <class... Args, class... Keys> CommandRunner not_built(Keys... keys) {
    static_assert(sizeof...(Args) == sizeof...(Keys), "one key for each argument");
    std::array<const char*, sizeof...(Args)> names{keys...};
    return [names](const AppHandle&, const IpcCall& call) -> Result<IpcReply> {
        std::optional<Error> rejection;
        std::size_t i = 0;
        auto read_one = [&](auto tag) {
            using T = typename decltype(tag)::type;
            if (!rejection) {
                if (auto value = ipc_read_arg<T>(call, names[i]); !value)
                    rejection = value.error();
            }
            ++i;
        };
        (read_one(std::type_identity<Args>{}), ...);
        (void)read_one;
        if (rejection)
            return *rejection;
        return make_error("command " + call.command + " is not built yet");
    };
}

} // namespace wordlark
