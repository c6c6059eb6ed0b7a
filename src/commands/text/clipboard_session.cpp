#include "commands/text/clipboard_session.h"

namespace wordlark {

namespace {
std::mutex& session_mutex() {
    static std::mutex mutex;
    return mutex;
}
} // namespace

ClipboardSession::ClipboardSession() : m_lock(session_mutex()) {}

} // namespace wordlark
