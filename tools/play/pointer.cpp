#include "pointer.h"

#include <cstring>

namespace tarnwick::play {
namespace {

constexpr DWORD kXdotoolTimeoutMs = 5000;
constexpr char kMenuWindowClass[] = "#32768";

}  // namespace

std::string runXdotool(const std::string& arguments) {
    std::string command = "/usr/bin/xdotool " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return "cannot run " + command + " (error " + std::to_string(GetLastError()) + ")";
    }
    std::string failure;
    if (WaitForSingleObject(process.hProcess, kXdotoolTimeoutMs) != WAIT_OBJECT_0) {
        failure = command + " did not finish";
    } else {
        DWORD status = 0;
        if (GetExitCodeProcess(process.hProcess, &status) && status != 0) {
            failure = command + " failed with status " + std::to_string(status);
        }
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return failure;
}

std::optional<MenuItemAt> menuItemAt(POINT point) {
    HWND window = WindowFromPoint(point);
    char className[16] = {};
    if (!window || !GetClassNameA(window, className, sizeof className) || std::strcmp(className, kMenuWindowClass)) {
        return std::nullopt;
    }
    auto menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
    if (!menu) {
        return std::nullopt;
    }
    const int position = MenuItemFromPoint(nullptr, menu, point);
    if (position < 0) {
        return std::nullopt;
    }
    return MenuItemAt{menu, static_cast<UINT>(position)};
}

}  // namespace tarnwick::play
