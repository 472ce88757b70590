// The host's side of a routine call at its plainest: a RunData and run header of its own, services
// that hand out prepared argument words in order, one string buffer used again and again, and
// triggers that run nothing. None of the emulated host's checks run, so a figure timed through it
// shows the object's own share apart from the checking host's.
#pragma once

#include "library.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::bench {

// The argument words of one call: integers as they are, texts as pointers to the strings kept here.
class PlainArguments {
  public:
    PlainArguments& integer(int32_t value);
    PlainArguments& text(std::string value);
    const uint32_t* words() const { return words_.data(); }

  private:
    std::vector<std::unique_ptr<std::string>> texts_;
    std::vector<uint32_t> words_;
};

// One object of the DLL made and driven this way. One at a time: the services find the running
// call through a process-wide pointer.
class PlainObject {
  public:
    PlainObject(const host::Library& library, HWND window);
    ~PlainObject();
    PlainObject(const PlainObject&) = delete;
    PlainObject& operator=(const PlainObject&) = delete;

    void action(int index, const PlainArguments& args);
    bool condition(int index, const PlainArguments& args);
    uint32_t expression(int index, const PlainArguments& args);  // a text result is a pointer

    // A routine of the benchmark's own, called as the host calls the object's routines, with the
    // same services: the floors that the figures compare the object with.
    using ConditionRoutine = uint32_t(__stdcall*)(void* rd, uint32_t, uint32_t);
    using ExpressionRoutine = uint32_t(__stdcall*)(void* rd, uint32_t paramId);
    bool condition(ConditionRoutine routine, const PlainArguments& args);
    uint32_t expression(ExpressionRoutine routine, const PlainArguments& args);

  private:
    uint32_t call(host::AceKind kind, const void* routine, const uint32_t* args);

    const host::Library& library_;
    std::vector<uint8_t> runData_;
    std::vector<uint8_t> runHeader_;
};

// What a floor routine calls, as the object does: the service at that byte offset of the run header
// of the record `rd`.
uint32_t callHostService(void* rd, size_t offset, uint32_t a, uint32_t b);

}  // namespace tarnwick::bench
