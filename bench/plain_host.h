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

  private:
    uint32_t call(host::AceKind kind, int index, const uint32_t* args);

    const host::Library& library_;
    std::vector<uint8_t> runData_;
    std::vector<uint8_t> runHeader_;
};

}  // namespace tarnwick::bench
