#include "emulated_host.h"

#include "call_frames.h"
#include "call_spy.h"
#include "violations.h"

#include <algorithm>
#include <string>

namespace tarnwick::host {
namespace {

constexpr const char* kWindowClass = "TarnwickHostWindow";

EmulatedHost* currentHost = nullptr;

}  // namespace

std::vector<CallFrame*>& callFrames() {
    static auto* frames = new std::vector<CallFrame*>;  // outlives every static object
    return *frames;
}

EmulatedHost::EmulatedHost(const char* dllFile) {
    if (currentHost) {
        throw HostError("there is already an emulated host in this process");
    }
    library_ = std::make_unique<Library>(dllFile);
    currentHost = this;

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);  // fails harmlessly when an earlier host registered it
    window_ = CreateWindowExA(0, kWindowClass, "Tarnwick host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640, 480,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_) {
        currentHost = nullptr;
        throw HostError("cannot create the main window (error " + std::to_string(GetLastError()) + ")");
    }
    UpdateWindow(window_);
    pump();
}

EmulatedHost::~EmulatedHost() {
    DestroyWindow(window_);
    pump();
    currentHost = nullptr;
}

EmulatedHost& EmulatedHost::current() {
    if (!currentHost) {
        throw HostError("no emulated host has been made");
    }
    return *currentHost;
}

void EmulatedHost::unloadLibrary() {
    if (anyObjectLives()) {
        throw HostError("the library is unloaded while an object lives");
    }
    library_.reset();
    CallSpy::instance().moduleUnloaded();
}

void EmulatedHost::loadLibrary(const char* dllFile) {
    if (!library_) {
        library_ = std::make_unique<Library>(dllFile);
    }
}

HWND EmulatedHost::textField(int number) {
    if (number < 1 || number > 2) {
        throw HostError("there is no text field " + std::to_string(number) + "; the host has fields 1 and 2");
    }
    constexpr int kLeft = 8;
    constexpr int kTop = 8;
    constexpr int kWidth = 300;
    constexpr int kHeight = 24;
    for (int k = 0; k < 2; ++k) {
        if (!textFields_[k]) {
            textFields_[k] = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                             kLeft, kTop + k * (kHeight + 8), kWidth, kHeight, window_, nullptr,
                                             GetModuleHandleA(nullptr), nullptr);
            if (!textFields_[k]) {
                throw HostError("cannot create a text field (error " + std::to_string(GetLastError()) + ")");
            }
        }
    }
    return textFields_[number - 1];
}

void EmulatedHost::removeTextFields() {
    for (HWND& field : textFields_) {
        if (field) {
            DestroyWindow(field);
            field = nullptr;
        }
    }
}

CallSpy& EmulatedHost::spy() {
    CallSpy& spy = CallSpy::instance();
    if (library_) {
        spy.install(library_->module());
    }
    return spy;
}

void EmulatedHost::pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool EmulatedHost::pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        pump();
        if (done()) {
            return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10)),
                                  QS_ALLINPUT);
    }
}

void EmulatedHost::pumpFor(DWORD milliseconds) {
    pumpUntil([] { return false; }, milliseconds);
}

uint32_t EmulatedHost::forwardToWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return callWindowProc(window_, message, wParam, lParam);
}

uint32_t EmulatedHost::callWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    uint32_t result;
    {
        CallFrame frame;
        ScopedFrame scoped(frame);
        result = library_->call("WindowProc", {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)), 0, message,
                                               static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam)});
    }
    destroyPendingObjects();
    if (result != 0) {
        reportViolation({"export WindowProc", "returned " + std::to_string(result) + " for message " +
                                                  std::to_string(message) + "; it returns 0 for every message"});
    }
    return result;
}

uint32_t EmulatedHost::nextParamId() {
    // An odd step visits every 16-bit value; about half of them have bit 15 set, so a routine
    // that does not sign-extend the id it passes on is caught as soon as one does.
    paramId_ = (paramId_ + 0x2F11) & 0xFFFF;
    return paramId_;
}

// Forwards every message to the DLL, then lets Windows handle it. The thread error value is kept
// across the host's own processing, as a well-behaved host does. WM_CLOSE does not end the main
// window: it lives as long as the host.
LRESULT CALLBACK EmulatedHost::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD savedError = GetLastError();
    if (currentHost && currentHost->library_) {
        currentHost->callWindowProc(window, message, wParam, lParam);
        if (currentHost->ownProcessing_) {
            const OwnProcessing processing = currentHost->ownProcessing_;  // it may set another
            processing(message, wParam, lParam);
        }
    }
    LRESULT result = 0;
    if (message != WM_CLOSE) {
        result = DefWindowProcA(window, message, wParam, lParam);
    }
    SetLastError(savedError);
    return result;
}

}  // namespace tarnwick::host
