// The routines of the DLL that are running, innermost last: each ACE call and each message the
// host forwards to WindowProc pushes a frame, and the services read the next argument from the top
// one. Frames nest when a trigger, a popup's menu loop or a test's callback re-enters the DLL.
#pragma once

#include "library.h"
#include "value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::host {

class HostedObject;

struct CallFrame {
    HostedObject* object = nullptr;  // null while WindowProc runs
    const AceEntry* ace = nullptr;   // null while WindowProc runs
    const std::vector<Value>* args = nullptr;
    size_t nextArg = 0;
    uint32_t paramId = 0;  // the id an expression routine was given
    bool firstRead = false;

    std::string subject() const { return ace ? ace->name() : "WindowProc"; }
};

std::vector<CallFrame*>& callFrames();

class ScopedFrame {
  public:
    explicit ScopedFrame(CallFrame& frame) { callFrames().push_back(&frame); }
    ~ScopedFrame() { callFrames().pop_back(); }
    ScopedFrame(const ScopedFrame&) = delete;
    ScopedFrame& operator=(const ScopedFrame&) = delete;
};

// Ends the objects whose end waited for a routine that has now returned.
void destroyPendingObjects();

// Whether some object made by the host has not ended.
bool anyObjectLives();

}  // namespace tarnwick::host
