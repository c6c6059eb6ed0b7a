#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace wordlark {

// One form of the clipboard's contents, as its owner handed it out.
struct ClipboardFormat {
    std::string target; // what was asked for: "image/png", "text/html", "UTF8_STRING", ...
    std::string type;   // what the owner said it answered with, often the target itself
    int format = 8;     // bits per unit of `data`
    std::string data;
};

// Everything the clipboard offered at one moment, to be offered again after the program borrowed it.
struct ClipboardSnapshot {
    // Plain text alone, or nothing: writing that text back restores the clipboard, and `formats` is empty.
    bool plain_text_only = true;
    std::vector<ClipboardFormat> formats;
};

// The system clipboard. Safe from any thread; reads complete without nesting a main loop, and a read
// whose owner does not answer in time fails instead of waiting on. Reads fail on the main thread, which
// they would otherwise block while it has to deliver the answer.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual Result<std::string> clipboard_read_text() = 0;
    virtual Result<void> clipboard_write_text(const std::string& text) = 0;
    // The HTML and its plain-text form, offered at once; the pasting application picks one.
    virtual Result<void> clipboard_write_html(const std::string& html, const std::string& alt_text) = 0;
    virtual Result<ClipboardSnapshot> clipboard_snapshot() = 0;
    virtual Result<void> clipboard_restore(const ClipboardSnapshot& snapshot) = 0;
    // How many times other programs have asked for what this program put here, counted over the run.
    virtual std::uint64_t clipboard_reads() = 0;
    // Waits until that count exceeds `reads`; false when it did not within the deadline.
    virtual bool clipboard_wait_for_read(std::uint64_t reads, std::chrono::milliseconds deadline) = 0;
    // False where the desktop hands the contents only to the program with the keyboard focus
    // (GTK on a Wayland compositor without data-control): they are then read once a window has it.
    virtual bool reads_without_focus() { return true; }
};

} // namespace wordlark
