#pragma once

// Which keys copy and paste in an application, by the WM_CLASS of its windows. Most applications copy
// with Control+C and paste with Control+V; terminal emulators and some editors have keys of their own.
// The program and its desktop stand-ins share this one table.
#include <string_view>

namespace wordlark {

struct ApplicationKeys {
    // The keys that paste, in order, each as an X keysym name with "ctrl+" or "shift+" in front.
    std::string_view paste;
    // Whether Control+C copies there. Where it does not (in a terminal it interrupts the program
    // running there), the selection is what the application holds on PRIMARY.
    bool copies_with_control_c;
    // Whether the paste keys read PRIMARY, so that the text must be there as well as on the clipboard.
    bool paste_reads_primary;
};

// The keys of the application whose WM_CLASS class or instance name, or Wayland app id (any letter
// case), is given; an app id such as "org.kde.konsole" also by its last part. nullptr when the table
// does not name it.
const ApplicationKeys* find_application_keys(std::string_view wm_class_name);

// As find_application_keys, with Control+C and Control+V for every application the table does not name.
ApplicationKeys application_keys(std::string_view wm_class_name);

} // namespace wordlark
