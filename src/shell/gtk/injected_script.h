#pragma once

#include <string>

namespace wordlark::gtk {

// The name under which pages reach the shell: window.webkit.messageHandlers.<name>.
inline constexpr const char* kMessageHandlerName = "wordlark";

// The script injected at document start into the top frame of every page: the page's script interface
// window.__WORDLARK__ = {invoke, listen, unlisten}, alert and confirm, external links and drag regions.
const std::string& injected_script();

// The script that hands one event to the page's listeners of its name.
std::string event_dispatch_script(const std::string& event_json, const std::string& payload_json);

} // namespace wordlark::gtk
