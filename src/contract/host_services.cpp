#include "contract/host_services.h"

#include "contract/compiler.h"

#include <cstring>
#include <new>

namespace tarnwick {
namespace {

using HostService = uint32_t(TARNWICK_STDCALL*)(RunData* rd, uint32_t a, uint32_t b);

// Byte offsets in the host's run header.
constexpr size_t kMainWindowAt = 16;
constexpr size_t kTriggerConditionAt = 864;
constexpr size_t kGetStringBufferAt = 872;
constexpr size_t kFirstExpressionParameterAt = 876;
constexpr size_t kNextExpressionParameterAt = 880;
constexpr size_t kGetParameterAt = 928;

constexpr uint32_t kIntegerParameter = 0;
constexpr uint32_t kStringParameter = 0xFFFFFFFF;
constexpr uint16_t kStringResultFlag = 0x8000;

template <typename T>
T runHeaderField(const RunData& rd, size_t offset) {
    T value;
    // T is often a handle, a pointer to a struct: its bytes are what is read.
    // NOLINTNEXTLINE(bugprone-sizeof-expression)
    std::memcpy(&value, static_cast<const uint8_t*>(rd.host.runHeader) + offset, sizeof value);
    return value;
}

uint32_t callService(RunData& rd, size_t offset, uint32_t a, uint32_t b) {
    return runHeaderField<HostService>(rd, offset)(&rd, a, b);
}

// The host gives these values as 16-bit numbers.
uint32_t signExtend16(int32_t value) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
}

uint32_t readNextExpressionParameter(RunData* owner, int32_t paramId, int32_t type) {
    return callService(*owner, kNextExpressionParameterAt, static_cast<uint32_t>(type), signExtend16(paramId));
}

uint32_t readFirstExpressionParameter(RunData* owner, int32_t paramId, int32_t type) {
    owner->paramReader->readParam = readNextExpressionParameter;
    return callService(*owner, kFirstExpressionParameterAt, static_cast<uint32_t>(type), signExtend16(paramId));
}

}  // namespace

void startExpressionParams(RunData& rd) {
    rd.paramReader->readParam = readFirstExpressionParameter;
}

int32_t readIntegerParam(RunData& rd, std::optional<int32_t> expressionParamId) {
    const uint32_t value = expressionParamId ? rd.paramReader->readParam(rd.paramReader->owner, *expressionParamId, 0)
                                             : callService(rd, kGetParameterAt, kIntegerParameter, 0);
    return static_cast<int32_t>(value);
}

const char* readTextParam(RunData& rd, std::optional<int32_t> expressionParamId) {
    const uint32_t value = expressionParamId ? rd.paramReader->readParam(rd.paramReader->owner, *expressionParamId, 1)
                                             : callService(rd, kGetParameterAt, kStringParameter, 0);
    const char* chars = reinterpret_cast<const char*>(static_cast<uintptr_t>(value));
    return chars ? chars : kEmptyText;
}

std::unique_ptr<ParamReader> newParamReader(RunData& rd) {
    return std::make_unique<ParamReader>(ParamReader{&rd, readFirstExpressionParameter});
}

void triggerCondition(RunData& rd, int32_t condition) {
    callService(rd, kTriggerConditionAt, signExtend16(condition), 0);
}

char* getStringBuffer(RunData& rd, uint32_t size) {
    return reinterpret_cast<char*>(static_cast<uintptr_t>(callService(rd, kGetStringBufferAt, 0, size)));
}

const char* copyToStringBuffer(RunData& rd, std::string_view text) {
    char* buffer = getStringBuffer(rd, static_cast<uint32_t>(text.size() + 1));
    if (!buffer) {
        return kEmptyText;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

void markStringResult(RunData& rd) {
    rd.host.flags |= kStringResultFlag;
}

bool stringResultMarked(const RunData& rd) {
    return (rd.host.flags & kStringResultFlag) != 0;
}

void unmarkStringResult(RunData& rd) {
    rd.host.flags &= static_cast<uint16_t>(~kStringResultFlag);
}

HWND mainWindow(const RunData& rd) {
    return runHeaderField<HWND>(rd, kMainWindowAt);
}

}  // namespace tarnwick
