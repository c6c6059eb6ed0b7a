#pragma once

#include <functional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "commands/dispatch/args.h"
#include "core/app_handle.h"
#include "shell/ipc.h"

namespace wordlark {

// Reads a call's arguments and runs the command's body; an error is the rejection text.
using CommandRunner = std::function<Result<IpcReply>(const AppHandle&, const IpcCall&)>;

struct CommandEntry {
    std::string_view name;
    CommandRunner run;
};

// The application's commands, by name.
std::span<const CommandEntry> command_table();

// Matches the name and starts the command's task; false when the name is not a command. Never blocks.
bool invoke_handler(const AppHandle& app, IpcCall call);

namespace detail {
template <class R, class... Args, std::size_t... I>
Result<IpcReply> call_with_args(R (*body)(const AppHandle&, Args...), const AppHandle& app,
                                const IpcCall& call, const std::array<const char*, sizeof...(Args)>& keys,
                                std::index_sequence<I...>) {
    std::tuple<std::optional<std::decay_t<Args>>...> values;
    std::optional<Error> rejection;
    auto read_one = [&](auto& slot, const char* key) {
        if (rejection)
            return;
        auto value = ipc_read_arg<typename std::decay_t<decltype(slot)>::value_type>(call, key);
        if (value)
            slot = std::move(*value);
        else
            rejection = value.error();
    };
    (read_one(std::get<I>(values), keys[I]), ...);
    (void)read_one;
    if (rejection)
        return *rejection;
    return IpcReply(body(app, std::move(*std::get<I>(values))...));
}
} // namespace detail

// Binds a command body `json f(const AppHandle&, A1, A2, ...)` to the argument keys it reads, in order.
// A body whose reply keeps a declared key order returns nlohmann::ordered_json.
template <class R, class... Args, class... Keys>
CommandRunner command(R (*body)(const AppHandle&, Args...), Keys... keys) {
    static_assert(sizeof...(Args) == sizeof...(Keys), "one key for each argument");
    std::array<const char*, sizeof...(Args)> names{keys...};
    return [body, names](const AppHandle& app, const IpcCall& call) {
        return detail::call_with_args(body, app, call, names, std::index_sequence_for<Args...>{});
    };
}

} // namespace wordlark
