// The registry of the object's conditions, actions and expressions (ACEs), and the tables that
// the host reads.
#pragma once

#include "contract/compiler.h"
#include "contract/run_data.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tarnwick {

enum class AceKind { Condition, Action, Expression };

// The one of three values that belongs to the kind.
template <typename T>
constexpr T byKind(AceKind kind, T condition, T action, T expression) {
    return kind == AceKind::Condition ? condition : kind == AceKind::Action ? action : expression;
}

// The host's calling convention for the routines in its tables: conditions and actions share one.
using ConditionOrActionEntry = int32_t(TARNWICK_STDCALL*)(RunData* rd, int32_t, int32_t);
using ExpressionEntry = int32_t(TARNWICK_STDCALL*)(RunData* rd, int32_t paramId);

// Host type codes of parameters.
constexpr uint16_t kIntegerParam = 22;  // conditions and actions
constexpr uint16_t kStringParam = 45;
constexpr uint16_t kExprIntegerParam = 1;  // expressions
constexpr uint16_t kExprStringParam = 3;

// Condition flags: triggered by the object, or a state the host tests.
constexpr uint16_t kTriggered = 0;
constexpr uint16_t kTestsState = 0x220;
constexpr uint16_t kStringResult = 1;  // expression flag

constexpr uint16_t kConditionMenuBase = 26000;
constexpr uint16_t kActionMenuBase = 25000;
constexpr uint16_t kExpressionMenuBase = 27000;

// One registered ACE: everything the host and its editor read of it. The registrations of
// frame/ace_entry.h fill it from the routine's signature and the titles they are given; the tables
// keep the parameter titles of a kind in one list, so that each ACE holds only its own.
struct AceDef {
    const char* title = nullptr;  // the text of its item in the editor's menu; null when no menu offers it
    const char* display = "";     // the display string, or an expression's keyword
    ConditionOrActionEntry routine = nullptr;
    ExpressionEntry expressionRoutine = nullptr;
    uint16_t flags = 0;
    uint8_t paramCount = 0;
    uint16_t textParams = 0;                   // bit k set: parameter k is a text, otherwise an integer
    const char* const* paramTitles = nullptr;  // paramCount titles

    constexpr bool paramIsText(size_t k) const { return ((textParams >> k) & 1U) != 0; }
};

// Registered ACEs of a kind, in index order (frame/ace_tables.cpp).
std::span<const AceDef> registry(AceKind kind);
uint16_t menuBase(AceKind kind);

// Builds the routine tables and info arrays; called once, at process attach.
void buildHostTables();
const void* routineTable(AceKind kind);  // count + 1 entries, the last null
const std::vector<uint16_t>& infoArray(AceKind kind);

// The words of an info entry that the editor's lookups compare.
enum class InfoWord : size_t { MenuId = 0, Index = 2 };

// Word 0 of the first info entry of the kind whose word `word` holds `value`, found by walking the
// kind's packed info array; null when no entry does.
const uint16_t* findInfoEntry(AceKind kind, InfoWord word, uint16_t value);

}  // namespace tarnwick
