#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <webkit2/webkit2.h>

#include "shell/gtk/gobject_holders.h"
#include "shell/main_thread.h"
#include "shell/page_messages.h"

namespace wordlark::gtk {

// Where a message that the page sends in parts belongs: which message, and whether it is its last part.
struct PageMessagePart {
    long long id = 0;
    bool last = false;
};

// Receives one message of a page, or one part of it: the content manager it came through, its text, the
// part it is (none for a whole message), and its reply.
using PageMessageSink = std::function<void(WebKitUserContentManager* source, std::string text,
                                           std::optional<PageMessagePart> part, PageReply reply)>;

// A content manager for one web view: the injected script at document start in the top frame, and the
// message handler whose promise the reply settles. Replies may come from any thread; they are sent on
// the main thread. Call on the main thread.
GObjectRef<WebKitUserContentManager> make_script_interface(std::shared_ptr<MainThread> main,
                                                           PageMessageSink sink);

} // namespace wordlark::gtk
