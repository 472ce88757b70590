#include "editor_side.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tarnwick::host {
namespace {

template <typename T>
uint32_t word(T* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// The editor routine's calls during one GetProperties; the host's editor runs on one thread.
std::vector<EditorRoutineCall>* recordedCalls = nullptr;

int32_t __stdcall editorRoutine(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) {
    EditorRoutineCall call;
    const uint32_t args[5] = {a1, a2, a3, a4, a5};
    std::copy(std::begin(args), std::end(args), call.args);
    // A zero table address leaves the words at 0; any other must have 16 readable bytes. They are
    // copied now, so the record does not depend on the table's lifetime.
    if (a3 != 0) {
        std::memcpy(call.propertyWords, reinterpret_cast<const void*>(static_cast<uintptr_t>(a3)),
                    sizeof call.propertyWords);
    }
    if (recordedCalls) {
        recordedCalls->push_back(call);
    }
    return 0;
}

}  // namespace

PropertiesOutcome callGetProperties(const Library& library, uint32_t editData) {
    // The header is the host's; only the routine at byte 340 is the DLL's business.
    auto header = std::make_unique<uint8_t[]>(kEditorHeaderSize);
    std::memset(header.get(), 0, kEditorHeaderSize);
    const auto routine = &editorRoutine;
    std::memcpy(header.get() + kEditorRoutineAt, &routine, sizeof routine);

    PropertiesOutcome outcome;
    // Declared after outcome, so it is destroyed first and clears the pointer even if the call
    // throws.
    struct Recording {
        explicit Recording(std::vector<EditorRoutineCall>& calls) { recordedCalls = &calls; }
        ~Recording() { recordedCalls = nullptr; }
    } recording(outcome.calls);
    outcome.result = library.call("GetProperties", {word(header.get()), editData, 0});
    return outcome;
}

}  // namespace tarnwick::host
