// Shows a stored popup menu for real (action 7 "Display Popup Menu") and runs a check inside the
// application's "On Item Rollover" event while the menu is on the screen, the only time Windows
// knows where its items are. Keys posted from a timer move the highlight; the handler closes the
// menu after the check, and a watchdog closes it if the rollover never comes.
#pragma once

#include "hosted_object.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick::test {

namespace detail {

inline constexpr UINT_PTR kPressTimer = 0x7A01;
inline constexpr UINT_PTR kWatchdogTimer = 0x7A02;
inline int pendingDowns = 0;
inline bool watchdogFired = false;

inline void CALLBACK pressDowns(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    for (; pendingDowns > 0; --pendingDowns) {
        PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    }
}

inline void CALLBACK watchdog(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    watchdogFired = true;
    EndMenu();
}

}  // namespace detail

// Shows `menu` at the screen point (x, y), presses VK_DOWN `downs` times and runs `inside` when
// the item `rolledOverId` of `menu` is rolled over; then closes the menu. Tells whether `inside`
// ran.
inline bool checkDuringRollover(host::HostedObject& object,
                                const char* menu,
                                int x,
                                int y,
                                int downs,
                                int rolledOverId,
                                const std::function<void(host::HostedObject&)>& inside) {
    const HWND window = object.host().window();
    bool ran = false;
    object.onTrigger("On Item Rollover", {rolledOverId, menu}, [&](host::HostedObject& o) {
        if (ran) {
            return;
        }
        ran = true;
        inside(o);
        EndMenu();
    });
    detail::pendingDowns = downs;
    detail::watchdogFired = false;
    SetTimer(window, detail::kPressTimer, 50, detail::pressDowns);
    SetTimer(window, detail::kWatchdogTimer, 5000, detail::watchdog);
    object.act("Display Popup Menu", menu, x, y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    KillTimer(window, detail::kPressTimer);
    KillTimer(window, detail::kWatchdogTimer);
    object.clearHandlers();
    object.host().pumpFor(50);  // stray keys and other messages left in the queue
    EXPECT_FALSE(detail::watchdogFired) << "the rollover of item " << rolledOverId << " never came";
    return ran;
}

}  // namespace tarnwick::test
