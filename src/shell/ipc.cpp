#include "shell/ipc.h"

#include <set>
#include <vector>

namespace wordlark {

Result<IpcCall> parse_ipc_message(const std::string& text) {
    // The JSON reader keeps only the last of repeated keys; a record argument must still be able to say
    // that a field came twice, so repeated keys are noted while parsing.
    std::vector<std::set<std::string>> open_objects;
    std::vector<std::string> keys_path; // the key that leads to each open object
    std::string pending_key;
    std::map<std::string, std::string> duplicates;

    auto callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
        case E::object_start:
            open_objects.emplace_back();
            keys_path.push_back(pending_key);
            break;
        case E::object_end:
            open_objects.pop_back();
            keys_path.pop_back();
            break;
        case E::array_start:
            pending_key.clear();
            break;
        case E::key: {
            pending_key = parsed.get<std::string>();
            bool repeated = !open_objects.back().insert(pending_key).second;
            // open_objects: [message, args, argument value, ...]
            if (repeated && open_objects.size() == 3 && keys_path[1] == "args")
                duplicates.emplace(keys_path[2], pending_key);
            break;
        }
        default:
            break;
        }
        return true;
    };

    auto message = nlohmann::json::parse(text, callback, false);
    if (message.is_discarded())
        return make_error("invalid IPC message: not JSON");
    if (!message.is_object())
        return make_error("invalid IPC message: not a JSON object");
    auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string() || cmd->get<std::string>().empty())
        return make_error("invalid IPC message: no command name");

    IpcCall call;
    call.command = cmd->get<std::string>();
    if (message.contains("bytes")) {
        call.bytes_payload = true;
        return call;
    }
    auto args = message.find("args");
    if (args == message.end() || args->is_null())
        call.args = nlohmann::json::object();
    else if (args->is_object())
        call.args = std::move(*args);
    else
        return make_error("invalid IPC message: the arguments of " + call.command + " are not a JSON object");
    call.duplicate_fields = std::move(duplicates);
    return call;
}

} // namespace wordlark
