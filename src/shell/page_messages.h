#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/access_check.h"
#include "shell/ipc.h"

namespace wordlark {

// Who sent a message: the label of the window whose web view it came from, and whether that web view
// shows one of our own pages.
struct PageCaller {
    std::string window_label;
    bool local_page = false;
};

// Answers one message exactly once. Safe from any thread.
using PageReply = std::function<void(Result<IpcReply>)>;

// A shell operation the pages may use; it answers through the reply, at once or later.
using ShellOperation = std::function<void(const PageCaller&, const nlohmann::json& args, PageReply)>;

// Routes the pages' messages: application commands to the invoke handler, shell operations through the
// access check to the few operations the shell offers. Nothing runs for a refused or malformed message.
class PageMessages {
  public:
    PageMessages(AccessCheck access, std::map<std::string, ShellOperation> operations,
                 std::function<bool(IpcCall)> invoke);

    void handle_message(const std::string& text, const PageCaller& caller, PageReply reply) const;

    // handle_message in its two steps, for a message parsed away from where it is routed. read() is safe
    // from any thread and refuses a page that is not ours without parsing.
    static Result<IpcCall> read(const std::string& text, const PageCaller& caller);
    void route(Result<IpcCall> call, const PageCaller& caller, PageReply reply) const;

  private:
    AccessCheck m_access;
    std::map<std::string, ShellOperation> m_operations;
    std::function<bool(IpcCall)> m_invoke;
};

// Reads a text argument of a shell operation; the error is the rejection text.
Result<std::string> shell_string_arg(const std::string& operation, const nlohmann::json& args,
                                     const char* key);
// Reads a whole-number argument of a shell operation.
Result<long long> shell_integer_arg(const std::string& operation, const nlohmann::json& args,
                                    const char* key);

} // namespace wordlark
