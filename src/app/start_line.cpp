#include "app/start_line.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "shell/accelerator.h"

namespace wordlark {

std::string hotkey_as_typed(const std::string& accelerator) {
    // Named as the grab reads it, so the line never names another key than the one that was grabbed.
    auto parsed = parse_accelerator(accelerator);
    if (!parsed)
        return accelerator;
    static const std::pair<unsigned, const char*> modifiers[] = {
        {kModControl, "Ctrl"}, {kModAlt, "Alt"},     {kModAltGr, "AltGr"},
        {kModShift, "Shift"},  {kModSuper, "Super"},
    };
    std::string typed;
    for (const auto& [bit, name] : modifiers)
        if (parsed->modifiers & bit)
            typed += std::string(name) + "+";
    return typed + parsed->key;
}

std::string start_line(const std::string& hotkey, bool registered) {
    std::string line = "Wordlark is running. ";
    if (registered)
        line += "Select some text and press " + hotkey_as_typed(hotkey) + ". ";
    else
        line += "The hotkey " + hotkey_as_typed(hotkey) + " could not be registered. ";
    return line + "The tray icon opens the settings, and so does starting Wordlark again.";
}

void print_start_line(const std::string& hotkey, bool registered) {
    if (::isatty(STDERR_FILENO))
        std::fprintf(stderr, "%s\n", start_line(hotkey, registered).c_str());
}

} // namespace wordlark
