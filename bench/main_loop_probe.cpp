// Reads a property of a program's tray item over the session bus every 20 ms until its standard input
// closes, then prints a line for each answer: when it was asked (seconds of CLOCK_MONOTONIC) and how long
// it took in milliseconds. The program's GTK main loop is what answers, so a long answer is the main loop
// held up meanwhile (plus one bus round trip).
// usage: main_loop_probe BUS_NAME
#include <gio/gio.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: main_loop_probe BUS_NAME\n");
        return 2;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "main_loop_probe: no session bus: %s\n", error->message);
        return 1;
    }
    using Seconds = std::chrono::duration<double>;
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::vector<std::pair<double, double>> answers;
    pollfd input{0, POLLIN, 0};
    while (poll(&input, 1, 20) == 0) {
        auto asked = std::chrono::steady_clock::now();
        GVariant* answer = g_dbus_connection_call_sync(
            bus, argv[1], "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Id"), nullptr, G_DBUS_CALL_FLAGS_NONE,
            180'000, nullptr, &error);
        if (!answer) {
            std::fprintf(stderr, "main_loop_probe: no answer: %s\n", error->message);
            return 1;
        }
        g_variant_unref(answer);
        answers.emplace_back(Seconds(asked.time_since_epoch()).count(),
                             Milliseconds(std::chrono::steady_clock::now() - asked).count());
    }
    for (auto [asked, took] : answers)
        std::printf("%.3f %.1f\n", asked, took);
    g_object_unref(bus);
    return 0;
}
