/*
 * Reaches the host through its run header: a service is a function pointer stored at a fixed byte
 * offset, fetched anew for each call and given the record and two 32-bit words. What the two words
 * mean depends on the service, so each wrapper here fixes their order and encoding. Parameters are
 * read either in bulk by readParams or one at a time through a ParamReader, which moves itself
 * from the first-parameter service to the next-parameter one.
 */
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

template <typename T>
T runHeaderField(const RunData& rd, size_t offset) {
    // Copying the bytes avoids any alignment or aliasing demand on the header; T must have exactly
    // the field's size, since sizeof T bytes are read.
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
    // Only the low 16 bits count: 65535 becomes -1 and is passed on as 0xFFFFFFFF, while 5 stays
    // 5.
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
}

// The record's reader: its first read asks the host for the first parameter, every later one for
// the next.
uint32_t readNextExpressionParameter(RunData* owner, int32_t paramId, int32_t type) {
    return callService(*owner, kNextExpressionParameterAt, static_cast<uint32_t>(type), signExtend16(paramId));
}

uint32_t readFirstExpressionParameter(RunData* owner, int32_t paramId, int32_t type) {
    // Switched before the call, so a read made through this reader while the host is still
    // answering already asks for the next parameter.
    owner->paramReader->readParam = readNextExpressionParameter;
    return callService(*owner, kFirstExpressionParameterAt, static_cast<uint32_t>(type), signExtend16(paramId));
}

}  // namespace

void readParams(RunData& rd,
                std::optional<int32_t> expressionParamId,
                size_t count,
                uint16_t textPlaces,
                uint32_t* words) {
    const auto isText = [textPlaces](size_t place) { return ((textPlaces >> place) & 1U) != 0; };
    if (expressionParamId) {
        const uint32_t paramId = signExtend16(*expressionParamId);
        for (size_t place = 0; place < count; ++place) {
            // The host keeps the position, so places must be read once each and in ascending
            // order.
            const size_t service = place == 0 ? kFirstExpressionParameterAt : kNextExpressionParameterAt;
            // Text is coded 1 here, but 0xFFFFFFFF for the parameter service below.
            words[place] = callService(rd, service, isText(place) ? 1 : 0, paramId);
        }
    } else {
        for (size_t place = 0; place < count; ++place) {
            words[place] = callService(rd, kGetParameterAt, isText(place) ? kStringParameter : kIntegerParameter, 0);
        }
    }
    for (size_t place = 0; place < count; ++place) {
        // Only text places are patched; an integer 0 is a real value and stays.
        if (isText(place) && words[place] == 0) {
            words[place] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kEmptyText));
        }
    }
}

std::unique_ptr<ParamReader> newParamReader(RunData& rd) {
    // The reader keeps the record's address, so the record must outlive it and not move.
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
    // Copied by length because a string_view need not end in a zero.
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

HWND mainWindow(const RunData& rd) {
    return runHeaderField<HWND>(rd, kMainWindowAt);
}

}  // namespace tarnwick
