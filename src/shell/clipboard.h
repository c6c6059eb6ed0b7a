#pragma once

#include <string>

#include "shell/result.h"

namespace wordlark {

// The system clipboard. Safe from any thread; reads complete without nesting a main loop.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual Result<std::string> clipboard_read_text() = 0;
    virtual Result<void> clipboard_write_text(const std::string& text) = 0;
    virtual Result<void> clipboard_write_html(const std::string& html, const std::string& alt_text) = 0;
};

} // namespace wordlark
