// The exports through which the host's editor describes the ACEs: their texts, parameter titles
// and info entries.
#include "frame/registry.h"

#include <algorithm>
#include <cstring>

namespace tarnwick {
namespace {

// Copies at most size - 1 characters and a terminating zero.
void copyText(char* buffer, int32_t size, const char* text) {
    if (!buffer || size <= 0) {
        return;
    }
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// Codes arrive as 16-bit values.
const AceInfo* aceAt(AceKind kind, int32_t code) {
    const int32_t index = static_cast<int16_t>(code);
    const std::vector<AceInfo>& aces = registry(kind);
    if (index < 0 || static_cast<size_t>(index) >= aces.size()) {
        return nullptr;
    }
    return &aces[index];
}

void copyDisplay(AceKind kind, int32_t code, char* buffer, int32_t size) {
    if (const AceInfo* info = aceAt(kind, code)) {
        copyText(buffer, size, info->display);
    }
}

// A parameter's title is used only when its info entry names a title id for it.
void copyParamTitle(AceKind kind, int32_t code, int32_t param, char* buffer, int32_t size) {
    const AceInfo* info = aceAt(kind, code);
    const uint16_t* entry = info ? findInfoEntry(kind, static_cast<int16_t>(code)) : nullptr;
    if (!entry || param < 0 || param >= entry[4]) {
        return;
    }
    if (entry[5 + entry[4] + param] != 0) {
        copyText(buffer, size, info->paramTitles[param]);
    }
}

const uint16_t* infosOf(AceKind kind, int32_t code) {
    const uint16_t* entry = findInfoEntry(kind, static_cast<int16_t>(code));
    return entry ? entry + 2 : nullptr;
}

}  // namespace
}  // namespace tarnwick

using namespace tarnwick;

extern "C" {

void __stdcall GetConditionString(uint32_t, int32_t code, char* buffer, int32_t size) {
    copyDisplay(AceKind::Condition, code, buffer, size);
}
void __stdcall GetActionString(uint32_t, int32_t code, char* buffer, int32_t size) {
    copyDisplay(AceKind::Action, code, buffer, size);
}
void __stdcall GetExpressionString(uint32_t, int32_t code, char* buffer, int32_t size) {
    copyDisplay(AceKind::Expression, code, buffer, size);
}

void __stdcall GetConditionTitle(uint32_t, int32_t code, int32_t param, char* buffer, int32_t size) {
    copyParamTitle(AceKind::Condition, code, param, buffer, size);
}
void __stdcall GetActionTitle(uint32_t, int32_t code, int32_t param, char* buffer, int32_t size) {
    copyParamTitle(AceKind::Action, code, param, buffer, size);
}

// Expression entries carry title id 0, which sends the editor to a menu resource that the
// library does not carry: nothing is ever written.
void __stdcall GetExpressionTitle(uint32_t, int32_t, char*, int32_t) {}

void __stdcall GetExpressionParam(uint32_t, int32_t code, int32_t param, char* buffer, int32_t size) {
    const AceInfo* info = aceAt(AceKind::Expression, code);
    const bool known = info && param >= 0 && static_cast<size_t>(param) < info->paramTitles.size();
    copyText(buffer, size, known ? info->paramTitles[param] : "");
}

const uint16_t* __stdcall GetConditionInfos(uint32_t, int32_t code) {
    return infosOf(AceKind::Condition, code);
}
const uint16_t* __stdcall GetActionInfos(uint32_t, int32_t code) {
    return infosOf(AceKind::Action, code);
}
const uint16_t* __stdcall GetExpressionInfos(uint32_t, int32_t code) {
    return infosOf(AceKind::Expression, code);
}

}  // extern "C"
