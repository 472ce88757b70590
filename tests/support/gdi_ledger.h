// The brushes and bitmaps the DLL made and released, counted from the call spy's records
// (GetGuiResources is a stub on Wine): CreateSolidBrush, CreatePatternBrush and LoadImageA make
// one, DeleteObject releases it.
#pragma once

#include "call_spy.h"

#include <cstdint>
#include <set>

namespace tarnwick::test {

class GdiLedger {
  public:
    // Takes in the records the spy holds now, in their order; call before each spy.clear().
    void take(const host::CallSpy& spy) {
        for (const host::CallRecord& call : spy.calls()) {
            const bool makes = call.function == "CreateSolidBrush" || call.function == "CreatePatternBrush" ||
                               call.function == "LoadImageA";
            if (makes && call.result != 0 && !call.injected) {
                live_.insert(call.result);
                ++made_;
            } else if (call.function == "DeleteObject" && call.result != 0 && live_.erase(call.arg(0))) {
                ++released_;
            }
        }
    }

    size_t live() const { return live_.size(); }
    const std::set<uint32_t>& liveHandles() const { return live_; }
    bool isLive(const void* handle) const { return live_.count(word(handle)) != 0; }
    size_t made() const { return made_; }
    size_t released() const { return released_; }

    static uint32_t word(const void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

  private:
    std::set<uint32_t> live_;
    size_t made_ = 0;
    size_t released_ = 0;
};

}  // namespace tarnwick::test
