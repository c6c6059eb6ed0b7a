#include "lib/start_line.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <map>

namespace wordlark {

std::string hotkey_as_typed(const std::string& accelerator) {
    static const std::map<std::string, std::string> names = {
        {"cmdorctrl", "Ctrl"}, {"commandorcontrol", "Ctrl"},
        {"cmd", "Ctrl"},       {"command", "Ctrl"},
        {"ctrl", "Ctrl"},      {"control", "Ctrl"},
        {"alt", "Alt"},        {"option", "Alt"},
        {"altgr", "AltGr"},    {"shift", "Shift"},
        {"super", "Super"},    {"meta", "Super"},
        {"space", "Space"},    {"plus", "Plus"},
        {"esc", "Esc"},        {"escape", "Esc"},
        {"enter", "Enter"},    {"return", "Enter"},
        {"tab", "Tab"},
    };
    std::string typed;
    std::size_t start = 0;
    while (start <= accelerator.size()) {
        std::size_t end = accelerator.find('+', start);
        if (end == std::string::npos)
            end = accelerator.size();
        std::string part = accelerator.substr(start, end - start);
        std::string lower;
        for (unsigned char c : part)
            lower += char(std::tolower(c));
        if (auto known = names.find(lower); known != names.end())
            part = known->second;
        else if (part.size() == 1)
            part = char(std::toupper(static_cast<unsigned char>(part[0])));
        typed += (typed.empty() ? "" : "+") + part;
        start = end + 1;
    }
    return typed;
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
