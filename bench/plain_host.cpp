#include "plain_host.h"

#include "hosted_object.h"

#include <cstring>
#include <stdexcept>

namespace tarnwick::bench {
namespace {

const uint32_t* nextArgument = nullptr;  // of the running call
PlainObject* running = nullptr;
std::vector<char> stringBuffer;

uint32_t word(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// Hands out the words in the order they were added, whichever of the three parameter services is
// asked, so they must match the routine's reads in order and number.
uint32_t __stdcall readArgument(void*, uint32_t, uint32_t) {
    return *nextArgument++;
}

uint32_t __stdcall ignoreTrigger(void*, uint32_t, uint32_t) {
    return 0;
}

uint32_t __stdcall giveStringBuffer(void*, uint32_t, uint32_t size) {
    // The buffer only grows, so repeated calls soon stop allocating. Growing may move it, which
    // ends pointers given out earlier.
    if (stringBuffer.size() < size) {
        stringBuffer.resize(size);
    }
    return word(stringBuffer.data());
}

}  // namespace

PlainArguments& PlainArguments::integer(int32_t value) {
    words_.push_back(static_cast<uint32_t>(value));
    return *this;
}

PlainArguments& PlainArguments::text(std::string value) {
    // Each string has its own allocation, so its address holds when texts_ grows. Strings kept
    // directly in the vector would move, and short ones carry their characters with them.
    texts_.push_back(std::make_unique<std::string>(std::move(value)));
    words_.push_back(word(texts_.back()->c_str()));
    return *this;
}

PlainObject::PlainObject(const host::Library& library, HWND window)
    : library_(library), runData_(library.dataSize(), 0), runHeader_(host::kRunHeaderSize, 0) {
    if (running) {
        throw std::runtime_error("one plain object at a time");
    }
    auto put = [this](size_t offset, uint32_t value) { std::memcpy(runHeader_.data() + offset, &value, sizeof value); };
    put(host::kMainWindowAt, word(window));
    put(host::kTriggerConditionAt, word(reinterpret_cast<const void*>(&ignoreTrigger)));
    put(host::kGetStringBufferAt, word(reinterpret_cast<const void*>(&giveStringBuffer)));
    put(host::kFirstExpressionParameterAt, word(reinterpret_cast<const void*>(&readArgument)));
    put(host::kNextExpressionParameterAt, word(reinterpret_cast<const void*>(&readArgument)));
    put(host::kGetParameterAt, word(reinterpret_cast<const void*>(&readArgument)));
    const uint32_t runHeader = word(runHeader_.data());
    // The header must be filled in and linked before CreateRunObject, which receives nothing but
    // the run data.
    std::memcpy(runData_.data() + host::kRunHeaderAt, &runHeader, sizeof runHeader);
    running = this;
    library_.call("CreateRunObject", {word(runData_.data()), 0, 0});
}

PlainObject::~PlainObject() {
    library_.call("DestroyRunObject", {word(runData_.data()), 0});
    running = nullptr;
}

uint32_t PlainObject::call(host::AceKind kind, const void* routine, const uint32_t* args) {
    nextArgument = args;
    const uint32_t rd = word(runData_.data());
    if (kind == host::AceKind::Expression) {
        return reinterpret_cast<uint32_t(__stdcall*)(uint32_t, uint32_t)>(const_cast<void*>(routine))(rd, 1);
    }
    return reinterpret_cast<uint32_t(__stdcall*)(uint32_t, uint32_t, uint32_t)>(const_cast<void*>(routine))(rd, 0, 0);
}

void PlainObject::action(int index, const PlainArguments& args) {
    call(host::AceKind::Action, library_.infos().table(host::AceKind::Action)[index], args.words());
}

bool PlainObject::condition(int index, const PlainArguments& args) {
    return call(host::AceKind::Condition, library_.infos().table(host::AceKind::Condition)[index], args.words()) == 1;
}

uint32_t PlainObject::expression(int index, const PlainArguments& args) {
    return call(host::AceKind::Expression, library_.infos().table(host::AceKind::Expression)[index], args.words());
}

bool PlainObject::condition(ConditionRoutine routine, const PlainArguments& args) {
    return call(host::AceKind::Condition, reinterpret_cast<const void*>(routine), args.words()) == 1;
}

uint32_t PlainObject::expression(ExpressionRoutine routine, const PlainArguments& args) {
    return call(host::AceKind::Expression, reinterpret_cast<const void*>(routine), args.words());
}

uint32_t callHostService(void* rd, size_t offset, uint32_t a, uint32_t b) {
    uint8_t* runHeader = nullptr;
    std::memcpy(&runHeader, static_cast<uint8_t*>(rd) + host::kRunHeaderAt, sizeof runHeader);
    uint32_t(__stdcall * service)(void*, uint32_t, uint32_t) = nullptr;
    std::memcpy(&service, runHeader + offset, sizeof service);
    return service(rd, a, b);
}

}  // namespace tarnwick::bench
