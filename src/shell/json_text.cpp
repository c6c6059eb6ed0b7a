#include "shell/json_text.h"

namespace wordlark {

bool json_nested_deeper_than(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::string pretty_json_text(const nlohmann::json& value) {
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string json_reader_message(const nlohmann::json::exception& error) {
    std::string message = error.what();
    if (message.starts_with("[json.exception.")) {
        if (auto end = message.find("] "); end != std::string::npos)
            message.erase(0, end + 2);
    }
    if (auto quoted = message.find("; last read: '"); quoted != std::string::npos) {
        auto after = message.rfind("'; expected ");
        if (after != std::string::npos && after > quoted)
            message.erase(quoted, after + 1 - quoted);
        else
            message.erase(quoted);
    }
    return message;
}

} // namespace wordlark
