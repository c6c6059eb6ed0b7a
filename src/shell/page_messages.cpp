#include "shell/page_messages.h"

namespace wordlark {

namespace {

Error not_our_page() { return make_error("Refused: the page is not one of the application's own"); }

} // namespace

PageMessages::PageMessages(AccessCheck access, std::map<std::string, ShellOperation> operations,
                           std::function<bool(IpcCall)> invoke)
    : m_access(std::move(access)), m_operations(std::move(operations)), m_invoke(std::move(invoke)) {}

void PageMessages::handle_message(const std::string& text, const PageCaller& caller, PageReply reply) const {
    route(read(text, caller), caller, std::move(reply));
}

Result<IpcCall> PageMessages::read(const std::string& text, const PageCaller& caller) {
    if (!caller.local_page)
        return not_our_page();
    return parse_ipc_message(text);
}

void PageMessages::route(Result<IpcCall> call, const PageCaller& caller, PageReply reply) const {
    // A page that is not ours gets nothing, not even the application's commands.
    if (!caller.local_page) {
        reply(not_our_page());
        return;
    }
    if (!call) {
        reply(call.error());
        return;
    }
    if (is_shell_operation(call->command)) {
        const auto& name = call->command;
        if (auto allowed = m_access.check(name, caller.window_label, caller.local_page); !allowed) {
            reply(allowed.error());
            return;
        }
        auto operation = m_operations.find(name);
        if (operation == m_operations.end()) {
            reply(make_error("Refused " + name + ": the shell does not offer it to pages"));
            return;
        }
        if (call->bytes_payload) {
            reply(make_error("invalid args for shell operation " + name + ": expected a JSON object"));
            return;
        }
        operation->second(caller, call->args, std::move(reply));
        return;
    }
    std::string name = call->command;
    call->window_label = caller.window_label;
    call->resolve = reply;
    if (!m_invoke(std::move(*call)))
        reply(command_not_found(name));
}

Result<std::string> shell_string_arg(const std::string& operation, const nlohmann::json& args,
                                     const char* key) {
    auto found = args.find(key);
    if (found == args.end())
        return make_error("invalid args for shell operation " + operation + ": missing key " + key);
    if (!found->is_string())
        return make_error("invalid args for shell operation " + operation + ": " + key + " is not a text");
    return found->get<std::string>();
}

Result<long long> shell_integer_arg(const std::string& operation, const nlohmann::json& args,
                                    const char* key) {
    auto found = args.find(key);
    if (found == args.end())
        return make_error("invalid args for shell operation " + operation + ": missing key " + key);
    if (!found->is_number_integer())
        return make_error("invalid args for shell operation " + operation + ": " + key +
                          " is not a whole number");
    return found->get<long long>();
}

} // namespace wordlark
