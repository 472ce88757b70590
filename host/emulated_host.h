// The host runtime as far as Tarnwick.dll can see it: it loads the DLL (library.h), owns a real
// main window whose window procedure forwards every message to the exported WindowProc, pumps
// messages, and makes the objects (hosted_object.h). One per process.
#pragma once

#include "library.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace tarnwick::host {

class CallSpy;

class EmulatedHost {
  public:
    // Loads the DLL and shows the main window (640x480 at 100,100, with a caption and a window
    // menu). HostError when the DLL or an export is missing or when a host already exists.
    explicit EmulatedHost(const char* dllFile = "Tarnwick.dll");
    ~EmulatedHost();
    EmulatedHost(const EmulatedHost&) = delete;
    EmulatedHost& operator=(const EmulatedHost&) = delete;

    static EmulatedHost& current();  // HostError when there is none

    Library& library() { return *library_; }

    // FreeLibrary, as the host unloads the DLL at the application's end: HostError while an object
    // lives. Until loadLibrary, the window forwards nothing. The spy records what the DLL calls as
    // it detaches, and spy() installs it again on the DLL that loadLibrary loads.
    void unloadLibrary();
    void loadLibrary(const char* dllFile = "Tarnwick.dll");
    bool libraryLoaded() const { return library_ != nullptr; }
    const Vocabulary& vocabulary() const { return library_->vocabulary(); }
    HWND window() const { return window_; }

    // The host's two text fields (edit controls, as an application's frame holds them), made in the
    // main window at the first call, one above the other at its top-left, and kept until
    // removeTextFields(). `number` is 1 or 2 (HostError otherwise).
    HWND textField(int number);
    void removeTextFields();

    // The call spy on the DLL's imports, installed at the first use.
    CallSpy& spy();

    // Dispatches the messages that are waiting, and returns.
    void pump();
    // Dispatches messages until done() is true (checked after each batch) or the time is up;
    // tells whether done() became true.
    bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
    void pumpFor(DWORD milliseconds);

    // Passes a message straight to the DLL's WindowProc, as the host forwards its main window's
    // messages, without the window procedure (for messages Wine never sends).
    uint32_t forwardToWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The host's own processing of a main-window message, after forwarding it to the DLL: a host
    // may run the object's actions there. None unless a test sets one; an empty one ends it.
    using OwnProcessing = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
    void setOwnProcessing(OwnProcessing processing) { ownProcessing_ = std::move(processing); }

    // Expression routines get a parameter id the host picks anew for each call; this is the next.
    uint32_t nextParamId();

  private:
    uint32_t callWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<Library> library_;
    OwnProcessing ownProcessing_;
    HWND window_ = nullptr;
    HWND textFields_[2] = {};
    uint32_t paramId_ = 0x7FF0;
};

}  // namespace tarnwick::host
