// The registry of the object's conditions, actions and expressions (ACEs), and the tables that
// the host reads.
#pragma once

#include "contract/compiler.h"
#include "contract/run_data.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tarnwick {

class Parameters;

enum class AceKind { Condition, Action, Expression };

// The host's calling convention for the routines in its tables.
using ConditionEntry = int32_t(TARNWICK_STDCALL*)(RunData* rd, int32_t, int32_t);
using ActionEntry = int32_t(TARNWICK_STDCALL*)(RunData* rd, int32_t, int32_t);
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

struct ParamSpec {
    uint16_t type;
    const char* title;
};

struct AceInfo {
    std::vector<uint16_t> paramTypes;
    std::vector<const char*> paramTitles;
    ConditionEntry conditionRoutine = nullptr;
    ActionEntry actionRoutine = nullptr;
    ExpressionEntry expressionRoutine = nullptr;
    const char* display = "";
    uint16_t flags = 0;
};

// Registered ACEs of a kind, in index order.
const std::vector<AceInfo>& registry(AceKind kind);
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

AceInfo makeAceInfo(std::initializer_list<ParamSpec> params, const char* display, uint16_t flags);

}  // namespace tarnwick
