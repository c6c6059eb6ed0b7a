#include "commands/dispatch/args.h"

#include <array>
#include <functional>
#include <vector>

namespace wordlark {

std::string unexpected_description(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float:
        return "floating point `" + value.dump() + "`";
    case nlohmann::json::value_t::string:
        return "string " + value.dump();
    case nlohmann::json::value_t::array:
        return "sequence";
    case nlohmann::json::value_t::object:
        return "map";
    default:
        return "value";
    }
}

Error argument_rejection(const IpcCall& call, const std::string& key, const std::string& reason) {
    return argument_rejection(call.command, key, reason);
}

namespace {

Error invalid_type(const nlohmann::json& value, const std::string& expected) {
    return make_error("invalid type: " + unexpected_description(value) + ", expected " + expected);
}

} // namespace

Result<std::string> ArgReader<std::string>::read(const nlohmann::json& value, const std::string&) {
    if (!value.is_string())
        return invalid_type(value, "a string");
    return value.get<std::string>();
}

Result<bool> ArgReader<bool>::read(const nlohmann::json& value, const std::string&) {
    if (!value.is_boolean())
        return invalid_type(value, "a boolean");
    return value.get<bool>();
}

Result<nlohmann::json> ArgReader<nlohmann::json>::read(const nlohmann::json& value, const std::string&) {
    return value;
}

namespace {

// Whether a field may be left out: never, only by name in an object, or also at the end of an array.
enum class Presence { required, optional_by_name, defaulted };

// One field of a record: its name, when it may be left out, and how to read it into the record.
template <class Record> struct Field {
    const char* name;
    Presence presence;
    std::function<Result<void>(const nlohmann::json&, Record&)> read;
};

template <class Record, class T> Field<Record> field(const char* name, T Record::*member, Presence presence) {
    return {name, presence, [name, member](const nlohmann::json& value, Record& record) -> Result<void> {
                auto read = ArgReader<T>::read(value, "");
                if (!read)
                    return make_error(read.error().message + " for field `" + name + "`");
                record.*member = std::move(*read);
                return {};
            }};
}

// A record is read from an object by field name, or from an array by position.
template <class Record>
Result<Record> read_record(const nlohmann::json& value, const std::string& duplicate, const char* type_name,
                           const std::vector<Field<Record>>& fields) {
    Record record{};
    std::string expected = std::string("struct ") + type_name;
    if (value.is_object()) {
        if (!duplicate.empty())
            return make_error("duplicate field `" + duplicate + "`");
        for (const auto& f : fields) {
            auto it = value.find(f.name);
            if (it == value.end()) {
                if (f.presence != Presence::required)
                    continue;
                return make_error(std::string("missing field `") + f.name + "`");
            }
            if (auto read = f.read(*it, record); !read)
                return read.error();
        }
        return record;
    }
    if (value.is_array()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i >= value.size()) {
                if (fields[i].presence == Presence::defaulted)
                    continue;
                return make_error("invalid length " + std::to_string(value.size()) + ", expected " +
                                  expected + " with " + std::to_string(fields.size()) + " elements");
            }
            if (auto read = fields[i].read(value[i], record); !read)
                return read.error();
        }
        if (value.size() > fields.size())
            return make_error("invalid length " + std::to_string(value.size()) +
                              ", expected fewer elements in array");
        return record;
    }
    return invalid_type(value, expected);
}

} // namespace

Result<AIRequest> ArgReader<AIRequest>::read(const nlohmann::json& value, const std::string& duplicate) {
    static const std::vector<Field<AIRequest>> fields = {
        field("prompt", &AIRequest::prompt, Presence::required),
        field("text", &AIRequest::text, Presence::required),
        field("provider", &AIRequest::provider, Presence::required),
        field("model", &AIRequest::model, Presence::optional_by_name),
    };
    return read_record(value, duplicate, "AIRequest", fields);
}

Result<AddHistoryItemInput> ArgReader<AddHistoryItemInput>::read(const nlohmann::json& value,
                                                                 const std::string& duplicate) {
    static const std::vector<Field<AddHistoryItemInput>> fields = {
        field("inputText", &AddHistoryItemInput::inputText, Presence::required),
        field("outputText", &AddHistoryItemInput::outputText, Presence::required),
        field("actionLabel", &AddHistoryItemInput::actionLabel, Presence::required),
        field("isFavorite", &AddHistoryItemInput::isFavorite, Presence::defaulted),
    };
    return read_record(value, duplicate, "AddHistoryItemInput", fields);
}

} // namespace wordlark
