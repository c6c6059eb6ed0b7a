#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace wordlark {

// A reply to a page. Its objects keep the order they were built in: most replies are built as
// nlohmann::json (keys in byte order), records with a declared order as ordered_json.
using IpcReply = nlohmann::ordered_json;

// One call of an application command from a page.
struct IpcCall {
    std::string command;
    nlohmann::json args = nlohmann::json::object(); // the argument object
    bool bytes_payload = false;                     // the page sent raw bytes instead of an object
    // For each argument key whose object value repeated a field name: the first repeated field.
    std::map<std::string, std::string> duplicate_fields;
    std::string window_label;
    // Answers the call exactly once, with a reply or a rejection text. Safe from any thread.
    std::function<void(Result<IpcReply>)> resolve;
};

// The IPC layer's answer to a name that is not an application command.
inline Error command_not_found(const std::string& name) {
    return make_error("Command " + name + " not found");
}

// The rejection of a call for one of its arguments: "invalid args `KEY` for command `NAME`: REASON".
inline Error argument_rejection(const std::string& command, const std::string& key,
                                const std::string& reason) {
    return make_error("invalid args `" + key + "` for command `" + command + "`: " + reason);
}

// Parses the page's message text {"cmd": name, "args": {...}} into a call; the error says what is wrong.
// A message nested deeper than kMaxJsonNesting is refused before any of it is built.
Result<IpcCall> parse_ipc_message(const std::string& text);

} // namespace wordlark
