// The exports through which the host's editor describes the object and its ACEs: the object's
// texts, the ACE menus and the ACEs' texts, parameter titles and info entries; and the property,
// drawing and file exports, which do nothing here.
#include "contract/compiler.h"
#include "frame/editor_menus.h"
#include "frame/registry.h"

#include <algorithm>
#include <cstdint>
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
const AceDef* aceAt(AceKind kind, int32_t code) {
    const int32_t index = static_cast<int16_t>(code);
    const std::span<const AceDef> aces = registry(kind);
    if (index < 0 || static_cast<size_t>(index) >= aces.size()) {
        return nullptr;
    }
    return &aces[index];
}

void copyDisplay(AceKind kind, int32_t code, char* buffer, int32_t size) {
    if (const AceDef* info = aceAt(kind, code)) {
        copyText(buffer, size, info->display);
    }
}

// A parameter's title is used only when its info entry names a title id for it.
void copyParamTitle(AceKind kind, int32_t code, int32_t param, char* buffer, int32_t size) {
    const AceDef* info = aceAt(kind, code);
    const uint16_t* entry = info ? findInfoEntry(kind, InfoWord::Index, static_cast<uint16_t>(code)) : nullptr;
    if (!entry || param < 0 || param >= entry[4]) {
        return;
    }
    if (entry[5 + entry[4] + param] != 0) {
        copyText(buffer, size, info->paramTitles[static_cast<size_t>(param)]);
    }
}

const uint16_t* infosOf(AceKind kind, int32_t code) {
    const uint16_t* entry = findInfoEntry(kind, InfoWord::Index, static_cast<uint16_t>(code));
    return entry ? entry + 2 : nullptr;
}

// The index in the first info entry whose menu id matches (both 16-bit), or -1.
int32_t codeFromMenu(AceKind kind, int32_t menuId) {
    const uint16_t* entry = findInfoEntry(kind, InfoWord::MenuId, static_cast<uint16_t>(menuId));
    return entry ? entry[2] : -1;
}

HMENU aceMenu(AceKind kind) {
    try {
        return newAceMenu(kind);
    } catch (...) {
        return nullptr;  // out of memory: nothing is left behind
    }
}

constexpr const char* kObjectName = "Tarnwick";
constexpr const char* kAuthor = "Tarnwick developers";
constexpr const char* kCopyright = "Copyright (C) 2026 Tarnwick developers";
constexpr const char* kComment =
    "Create and modify popup menus and menu bars with a wide range of customizational features.";
constexpr const char kHelpFileName[] = "Help\\Tarnwick\\Tarnwick.chm";

// The editor routine at byte 340 of the editor header.
using EditorRoutine =
    int32_t(TARNWICK_STDCALL*)(uint32_t editData, uint32_t, const void* properties, uint32_t, uint32_t);
constexpr size_t kEditorRoutineOffset = 340;

// The object has no properties: the table the editor routine receives is all zeros.
constexpr uint32_t kNoProperties[8] = {};

}  // namespace
}  // namespace tarnwick

using namespace tarnwick;

extern "C" {

void TARNWICK_STDCALL GetConditionString(uint32_t, int32_t code, char* buffer, int32_t size) {
    copyDisplay(AceKind::Condition, code, buffer, size);
}
void TARNWICK_STDCALL GetActionString(uint32_t, int32_t code, char* buffer, int32_t size) {
    copyDisplay(AceKind::Action, code, buffer, size);
}
void TARNWICK_STDCALL GetExpressionString(uint32_t, int32_t code, char* buffer, int32_t size) {
    copyDisplay(AceKind::Expression, code, buffer, size);
}

void TARNWICK_STDCALL GetConditionTitle(uint32_t, int32_t code, int32_t param, char* buffer, int32_t size) {
    copyParamTitle(AceKind::Condition, code, param, buffer, size);
}
void TARNWICK_STDCALL GetActionTitle(uint32_t, int32_t code, int32_t param, char* buffer, int32_t size) {
    copyParamTitle(AceKind::Action, code, param, buffer, size);
}

// Expression entries carry title id 0, which sends the editor to a menu resource that the
// library does not carry: nothing is ever written.
void TARNWICK_STDCALL GetExpressionTitle(uint32_t, int32_t, char*, int32_t) {}

void TARNWICK_STDCALL GetExpressionParam(uint32_t, int32_t code, int32_t param, char* buffer, int32_t size) {
    const AceDef* info = aceAt(AceKind::Expression, code);
    const bool known = info && param >= 0 && param < info->paramCount;
    copyText(buffer, size, known ? info->paramTitles[static_cast<size_t>(param)] : "");
}

const uint16_t* TARNWICK_STDCALL GetConditionInfos(uint32_t, int32_t code) {
    return infosOf(AceKind::Condition, code);
}
const uint16_t* TARNWICK_STDCALL GetActionInfos(uint32_t, int32_t code) {
    return infosOf(AceKind::Action, code);
}
const uint16_t* TARNWICK_STDCALL GetExpressionInfos(uint32_t, int32_t code) {
    return infosOf(AceKind::Expression, code);
}

int32_t TARNWICK_STDCALL GetConditionCodeFromMenu(uint32_t, int32_t menuId) {
    return codeFromMenu(AceKind::Condition, menuId);
}
int32_t TARNWICK_STDCALL GetActionCodeFromMenu(uint32_t, int32_t menuId) {
    return codeFromMenu(AceKind::Action, menuId);
}
int32_t TARNWICK_STDCALL GetExpressionCodeFromMenu(uint32_t, int32_t menuId) {
    return codeFromMenu(AceKind::Expression, menuId);
}

// The host owns the returned menus; the library keeps no reference to them.
HMENU TARNWICK_STDCALL GetConditionMenu(uint32_t, uint32_t, uint32_t) {
    return aceMenu(AceKind::Condition);
}
HMENU TARNWICK_STDCALL GetActionMenu(uint32_t, uint32_t, uint32_t) {
    return aceMenu(AceKind::Action);
}
HMENU TARNWICK_STDCALL GetExpressionMenu(uint32_t, uint32_t, uint32_t) {
    return aceMenu(AceKind::Expression);
}

// The host's buffers are large enough for the whole texts; the comment, 90 characters, is the
// longest.
void TARNWICK_STDCALL
GetObjInfos(uint32_t, uint32_t, char* name, char* author, char* copyright, char* comment, char* seventh) {
    // The host gives no sizes, only buffers that the contract makes large enough for these texts.
    // NOLINTBEGIN(clang-analyzer-security.insecureAPI.strcpy)
    std::strcpy(name, kObjectName);
    std::strcpy(author, kAuthor);
    std::strcpy(copyright, kCopyright);
    std::strcpy(comment, kComment);
    // NOLINTEND(clang-analyzer-security.insecureAPI.strcpy)
    seventh[0] = '\0';
}

const char* TARNWICK_STDCALL GetHelpFileName() {
    return kHelpFileName;
}

void TARNWICK_STDCALL GetParameterString(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL InitParameter(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL EditParameter(uint32_t, uint32_t, uint32_t) {}

int32_t TARNWICK_STDCALL GetProperties(const uint8_t* editorHeader, uint32_t editData, uint32_t) {
    EditorRoutine routine;
    std::memcpy(&routine, editorHeader + kEditorRoutineOffset, sizeof routine);
    routine(editData, 1, kNoProperties, 1, 1);
    return 1;
}

// The object is drawn 32 by 32 from its top-left corner; a corner near the end of the range gives
// the widest rectangle that fits rather than a wrapped one.
void TARNWICK_STDCALL GetObjectRect(uint32_t, int32_t* rect, uint32_t, uint32_t) {
    constexpr int32_t kSide = 32;
    for (int corner : {0, 1}) {
        const int32_t start = rect[corner];
        rect[corner + 2] = start > INT32_MAX - kSide ? INT32_MAX : start + kSide;
    }
}

// Property, editing, drawing and file exports that the host requires and the object does not use.
int32_t TARNWICK_STDCALL CreateObject(uint32_t, uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL GetPropValue(uint32_t, uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL GetPropCheck(uint32_t, uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL GetPropCreateParam(uint32_t, uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL EditProp(uint32_t, uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL IsPropEnabled(uint32_t, uint32_t, uint32_t) {
    return 1;
}
void TARNWICK_STDCALL ReleaseProperties(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL UnloadObject(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL PrepareToWriteObject(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL CreateFromFile(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL DuplicateObject(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL SetTextAlignment(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL SetTextClr(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL SetPropValue(uint32_t, uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL SetPropCheck(uint32_t, uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL ReleasePropCreateParam(uint32_t, uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL PutObject(uint32_t, uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL RemoveObject(uint32_t, uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL UpdateFileNames(uint32_t, uint32_t, uint32_t, uint32_t) {}
int32_t TARNWICK_STDCALL EditObject(uint32_t, uint32_t, uint32_t, uint32_t) {
    return 1;
}
int32_t TARNWICK_STDCALL SetTextFont(uint32_t, uint32_t, uint32_t, uint32_t) {
    return 1;
}
int32_t TARNWICK_STDCALL GetTextFont(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 1;
}
int32_t TARNWICK_STDCALL IsTransparent(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL UsesFile(uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL GetTextCaps(uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL GetTextAlignment(uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL GetTextClr(uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL UpdateEditStructure(uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL LoadObject(uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL GetFilters(uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}
// No list of dependencies.
const char* TARNWICK_STDCALL GetDependencies() {
    return nullptr;
}

}  // extern "C"
