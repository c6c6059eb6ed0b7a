#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "commands/records.h"
#include "shell/ipc.h"

namespace wordlark {

// Readers of one argument value. On a value of the wrong form they give the JSON reader's message,
// worded as serde's: "invalid type: integer `5`, expected a string", "missing field `prompt`", ...
template <class T> struct ArgReader;

template <> struct ArgReader<std::string> {
    static Result<std::string> read(const nlohmann::json& value, const std::string& duplicate);
};
template <> struct ArgReader<bool> {
    static Result<bool> read(const nlohmann::json& value, const std::string& duplicate);
};
template <> struct ArgReader<nlohmann::json> {
    static Result<nlohmann::json> read(const nlohmann::json& value, const std::string& duplicate);
};
template <> struct ArgReader<AIRequest> {
    static Result<AIRequest> read(const nlohmann::json& value, const std::string& duplicate);
};
template <> struct ArgReader<AddHistoryItemInput> {
    static Result<AddHistoryItemInput> read(const nlohmann::json& value, const std::string& duplicate);
};
template <class T> struct ArgReader<std::optional<T>> {
    static Result<std::optional<T>> read(const nlohmann::json& value, const std::string& duplicate) {
        if (value.is_null())
            return std::optional<T>{};
        auto inner = ArgReader<T>::read(value, duplicate);
        if (!inner)
            return inner.error();
        return std::optional<T>(std::move(*inner));
    }
};

template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};

// "invalid args `KEY` for command `NAME`: REASON"
Error argument_rejection(const IpcCall& call, const std::string& key, const std::string& reason);

// Reads one argument of the call by its key; the error is the whole rejection text.
template <class T> Result<T> ipc_read_arg(const IpcCall& call, const std::string& key) {
    if (call.bytes_payload)
        return argument_rejection(call, key,
                                  "command " + call.command + " expected a value for key " + key +
                                      " but the IPC call used a bytes payload");
    auto it = call.args.find(key);
    if (it == call.args.end()) {
        if constexpr (is_optional<T>::value)
            return T{};
        else
            return argument_rejection(call, key, "command " + call.command + " missing required key " + key);
    }
    auto duplicate = call.duplicate_fields.find(key);
    auto value = ArgReader<T>::read(*it, duplicate == call.duplicate_fields.end() ? "" : duplicate->second);
    if (!value)
        return argument_rejection(call, key, value.error().message);
    return value;
}

// serde's name for what a JSON value is: "integer `5`", "string \"a\"", "map", ...
std::string unexpected_description(const nlohmann::json& value);

} // namespace wordlark
