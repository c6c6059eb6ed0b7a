#include "shell/ipc.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "shell/json_text.h"

namespace wordlark {

namespace {

// Reads a message in one pass, noting on the way how deep it nests, which fields of an argument's object
// repeat, and the command name. The JSON reader's own DOM keeps only the last of repeated keys, yet a record
// argument must be able to say that a field came twice; and a value nested deeper than the store can read
// back must never be built, copied or saved. The reader keeps no recursion of its own, so even a message
// nested a million deep costs one linear pass. (nlohmann's parser callback is no help here: it scans a
// container's elements each time one of them ends, which makes wide lists quadratic.)
class MessageReader : public nlohmann::json::json_sax_t {
  public:
    bool null() override { return value(nullptr); }
    bool boolean(bool b) override { return value(b); }
    bool number_integer(number_integer_t n) override { return value(n); }
    bool number_unsigned(number_unsigned_t n) override { return value(n); }
    bool number_float(number_float_t n, const string_t&) override { return value(n); }
    bool binary(binary_t& bytes) override { return value(nlohmann::json::binary(std::move(bytes))); }
    bool string(string_t& text) override {
        if (m_beyond_limit == 0 && m_open.size() == 1 && m_key_of_message == "cmd")
            command = text;
        return value(std::move(text));
    }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (m_beyond_limit > 0)
            return true;
        if (m_open.size() == 1)
            m_key_of_message = name;
        else if (m_open.size() == 2 && m_key_of_message == "args")
            m_argument = name;
        else if (m_open.size() == 3 && in_argument_object() && !m_fields.insert(name).second)
            duplicate_fields.emplace(m_argument, name);
        m_key = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override {
        return false;
    }

    nlohmann::json message;
    std::string command;
    std::map<std::string, std::string> duplicate_fields;
    bool too_deep = false;
    std::optional<std::string> too_deep_argument; // the argument the too deep value came in

  private:
    // Places a value in the container being read, or as the message itself; gives where it went.
    nlohmann::json* place(nlohmann::json&& item) {
        if (m_containers.empty()) {
            message = std::move(item);
            return &message;
        }
        auto& parent = *m_containers.back();
        if (parent.is_array()) {
            parent.push_back(std::move(item));
            return &parent.back();
        }
        auto& slot = parent[m_key]; // a repeated key keeps its last value
        slot = std::move(item);
        return &slot;
    }
    bool value(nlohmann::json&& item) {
        if (m_beyond_limit > 0)
            return true;
        place(std::move(item));
        if (m_open.size() == 1)
            m_key_of_message.clear();
        return true;
    }
    bool open(bool object) {
        if (m_beyond_limit > 0 || m_open.size() >= kMaxJsonNesting) {
            // Only counted from here on: reading on tells the command name, wherever it comes.
            if (m_beyond_limit++ == 0 && !too_deep) {
                too_deep = true;
                if (in_arguments())
                    too_deep_argument = m_argument;
            }
            return true;
        }
        if (m_open.size() == 2 && object && in_arguments())
            m_fields.clear();
        // The container stays where it was placed until it ends: its parent gets nothing else meanwhile.
        m_containers.push_back(place(object ? nlohmann::json::object() : nlohmann::json::array()));
        m_open.push_back(object);
        return true;
    }
    bool close() {
        if (m_beyond_limit > 0) {
            --m_beyond_limit;
            return true;
        }
        m_containers.pop_back();
        m_open.pop_back();
        if (m_open.size() == 1)
            m_key_of_message.clear();
        return true;
    }
    // Inside the value of one argument: the message object, its "args" object, then the argument's value.
    bool in_arguments() const {
        return m_open.size() >= 2 && m_open[0] && m_open[1] && m_key_of_message == "args";
    }
    bool in_argument_object() const { return in_arguments() && m_open[2]; }

    std::vector<nlohmann::json*> m_containers; // the containers being read, outermost first
    std::vector<bool> m_open;                  // for each of them: whether it is an object
    std::size_t m_beyond_limit = 0;            // containers open beyond the limit, not built
    std::string m_key;                         // the key of the next value in the object being read
    std::string m_key_of_message;
    std::string m_argument;
    std::set<std::string> m_fields; // the fields seen so far in the argument object being read
};

} // namespace

Result<IpcCall> parse_ipc_message(const std::string& text) {
    MessageReader reader;
    if (!nlohmann::json::sax_parse(text, &reader))
        return make_error("invalid IPC message: not JSON");
    if (reader.too_deep) {
        std::string reason = "nested more than " + std::to_string(kMaxJsonNesting) + " levels deep";
        if (reader.too_deep_argument && !reader.command.empty())
            return argument_rejection(reader.command, *reader.too_deep_argument, "the message is " + reason);
        return make_error("invalid IPC message: " + reason);
    }
    auto& message = reader.message;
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
    call.duplicate_fields = std::move(reader.duplicate_fields);
    return call;
}

} // namespace wordlark
