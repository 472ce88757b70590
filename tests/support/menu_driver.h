// Drives a popup menu that is on the screen, as a user would: steps (a key posted to the main
// window, a right click through the X server, an action of the application's) run one per tick of
// a thread timer, since WM_TIMER is dispatched inside the menu loop. A watchdog ends the menu with
// EndMenu if it is still open after its time, so a failing test never hangs the suite.
#pragma once

#include "support/test_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::test {

class MenuDriver {
  public:
    using Step = std::function<void()>;

    explicit MenuDriver(std::vector<Step> steps, UINT tickMs = 60, UINT watchdogMs = 4000) : steps_(std::move(steps)) {
        running_ = this;
        tick_ = SetTimer(nullptr, 0, tickMs, onTick);
        watchdog_ = SetTimer(nullptr, 0, watchdogMs, onWatchdog);
    }
    ~MenuDriver() {
        KillTimer(nullptr, tick_);
        KillTimer(nullptr, watchdog_);
        running_ = nullptr;
    }
    MenuDriver(const MenuDriver&) = delete;
    MenuDriver& operator=(const MenuDriver&) = delete;

    bool watchdogFired() const { return watchdogFired_; }
    size_t stepsRun() const { return next_; }

  private:
    static void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
        MenuDriver* driver = running_;
        if (driver && driver->next_ < driver->steps_.size()) {
            // Counted first: a step may show another menu, whose loop ticks on.
            const Step& step = driver->steps_[driver->next_++];
            step();
        }
    }
    static void CALLBACK onWatchdog(HWND, UINT, UINT_PTR, DWORD) {
        if (running_) {
            running_->watchdogFired_ = true;
            EndMenu();
        }
    }

    static inline MenuDriver* running_ = nullptr;
    std::vector<Step> steps_;
    size_t next_ = 0;
    UINT_PTR tick_ = 0;
    UINT_PTR watchdog_ = 0;
    bool watchdogFired_ = false;
};

// A key pressed while the menu has the keyboard (VK_DOWN, VK_RETURN, VK_ESCAPE).
inline MenuDriver::Step press(UINT key) {
    return [key] { PostMessageA(testHost().window(), WM_KEYDOWN, key, 0); };
}

// A tick in which nothing happens.
inline MenuDriver::Step idle() {
    return [] {};
}

// Runs xdotool with the arguments and waits for it: it moves and clicks the X server's pointer.
inline void runXdotool(const std::string& arguments) {
    std::string command = "/usr/bin/xdotool " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot run " << command << " (error " << GetLastError() << ")";
        return;
    }
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// A click of the pointer's button (1 left, 3 right) on the middle of the item at `position` of the
// shown menu `menu`.
inline MenuDriver::Step clickOn(HMENU menu, UINT position, int button = 1) {
    return [menu, position, button] {
        RECT item{};
        if (!GetMenuItemRect(nullptr, menu, position, &item)) {
            ADD_FAILURE() << "the item at position " << position << " is not on the screen";
            return;
        }
        const LONG x = (item.left + item.right) / 2;
        const LONG y = (item.top + item.bottom) / 2;
        runXdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
    };
}

inline MenuDriver::Step rightClickOn(HMENU menu, UINT position) {
    return clickOn(menu, position, 3);
}

}  // namespace tarnwick::test
