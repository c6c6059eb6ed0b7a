#include "commands/windows/show_floating.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "commands/windows/app_windows.h"

namespace wordlark {

namespace {

constexpr int kGap = 10;

// Drops the fraction, saturates at the 32-bit limits, and reads NaN as 0.
std::int32_t to_int32_saturating(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::int32_t clamp_to_int32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// One axis: beside the pointer, on the other side when the far edge would be crossed, never before the
// near edge. The sums are taken in 64 bits so that a pointer near the integer limits cannot wrap around.
std::int32_t place_on_axis(std::int32_t pointer, std::int32_t extent, std::int32_t area_start,
                           std::int32_t area_extent) {
    std::int64_t far_edge = std::int64_t{area_start} + area_extent;
    std::int64_t position = std::int64_t{pointer} + kGap;
    if (std::int64_t{pointer} + extent + kGap > far_edge)
        position = std::int64_t{pointer} - extent - kGap;
    if (position < area_start)
        position = area_start;
    return clamp_to_int32(position);
}

// Moves the window next to the pointer inside the work area of the monitor the window lies on. Any
// missing piece of information leaves the window where it was.
void place_beside_pointer(Windows& windows) {
    auto cursor = windows.get_cursor_position();
    if (!cursor)
        return; // dropped: the window opens where it was last
    auto monitor = windows.get_current_monitor(kFloatingLabel);
    if (!monitor || !*monitor)
        return; // dropped: without a work area there is nothing to place it in
    const MonitorArea& area = **monitor;
    auto size = windows.get_window_size(kFloatingLabel);
    PhysicalSize extent = size ? *size : PhysicalSize{360, 420};

    std::int32_t cx = to_int32_saturating(cursor->x);
    std::int32_t cy = to_int32_saturating(cursor->y);
    std::int32_t x = place_on_axis(cx, extent.width, area.x, area.width);
    std::int32_t y = place_on_axis(cy, extent.height, area.y, area.height);
    (void)windows.set_window_position(kFloatingLabel, x, y); // dropped: showing still helps the user
}

// Whether the floating window is there; if so, it is moved beside the pointer. One trip to the main thread
// for all of it: each trip waits for the main loop, and the hotkey road takes several.
bool place_if_found(const AppHandle& app) {
    return run_on_main(app.main_thread(), [&] {
        auto& windows = app.windows();
        if (!windows.find_window(kFloatingLabel))
            return false;
        place_beside_pointer(windows);
        return true;
    });
}

bool found_or_created(const AppHandle& app) {
    if (place_if_found(app))
        return true;
    (void)ensure_floating_window(app); // dropped: the next look decides
    return place_if_found(app);
}

void announce(const AppHandle& app, const std::string& text) {
    try {
        (void)app.events().emit_event("show-floating", text); // dropped: the window is shown all the same
    } catch (const nlohmann::json::exception&) {
        // dropped: a text that is not UTF-8 cannot travel as JSON; the window is shown all the same
    }
}

void show_and_focus(const AppHandle& app) {
    run_on_main(app.main_thread(), [&] {
        auto& windows = app.windows();
        (void)windows.show_window(kFloatingLabel);
        (void)windows.focus_window(kFloatingLabel);
    });
}

} // namespace

void show_floating_window(const AppHandle& app, const std::string& text) {
    if (!found_or_created(app))
        return;
    announce(app, text);
    // The page gets the text before the window appears, so it never shows the previous one.
    sleep_for(std::chrono::milliseconds(20));
    show_and_focus(app);
}

bool focus_floating_window_unannounced(const AppHandle& app) {
    using namespace std::chrono_literals;
    if (!found_or_created(app))
        return false;
    auto& focused = get_app_state(app).floating_focused;
    focused.set(false);
    show_and_focus(app);
    for (auto waited = 0ms; waited < 2000ms && !focused.get(); waited += 10ms)
        sleep_for(10ms);
    return focused.get();
}

void announce_floating_text(const AppHandle& app, const std::string& text) { announce(app, text); }

} // namespace wordlark
