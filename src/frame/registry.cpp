#include "frame/registry.h"

namespace tarnwick {
namespace {

struct KindTables {
    std::vector<const void*> routines;
    std::vector<uint16_t> infos;
};

struct HostTables {
    KindTables conditions;
    KindTables actions;
    KindTables expressions;

    KindTables& of(AceKind kind) { return *byKind(kind, &conditions, &actions, &expressions); }
    const KindTables& of(AceKind kind) const { return *byKind(kind, &conditions, &actions, &expressions); }
};

const void* routineOf(AceKind kind, const AceDef& ace) {
    if (kind == AceKind::Expression) {
        return reinterpret_cast<const void*>(ace.expressionRoutine);
    }
    return reinterpret_cast<const void*>(ace.routine);
}

uint16_t paramType(AceKind kind, const AceDef& ace, size_t place) {
    if (kind == AceKind::Expression) {
        return ace.paramIsText(place) ? kExprStringParam : kExprIntegerParam;
    }
    return ace.paramIsText(place) ? kStringParam : kIntegerParam;
}

// Conditions and actions name each parameter's title by an id; expressions leave it 0.
uint16_t paramTitleId(AceKind kind, size_t index, size_t place) {
    if (kind == AceKind::Expression) {
        return 0;
    }
    return static_cast<uint16_t>(menuBase(kind) + 1 + index + place);
}

// An info entry is five fixed words, then one type word per parameter, then one title id per
// parameter. An action at index 2 with two integer parameters starts 25002, 25002, 2, its flags,
// 2, 22, 22 and ends with two title ids, nine words in all.
void buildKind(AceKind kind, KindTables& tables) {
    const std::span<const AceDef> aces = registry(kind);
    // Clearing first keeps a repeated build from appending the entries twice.
    tables.routines.clear();
    tables.infos.clear();
    for (size_t index = 0; index < aces.size(); ++index) {
        const AceDef& ace = aces[index];
        const auto menuId = static_cast<uint16_t>(menuBase(kind) + index);
        tables.routines.push_back(routineOf(kind, ace));
        tables.infos.insert(tables.infos.end(),
                            {menuId, menuId, static_cast<uint16_t>(index), ace.flags, uint16_t{ace.paramCount}});
        for (size_t place = 0; place < ace.paramCount; ++place) {
            tables.infos.push_back(paramType(kind, ace, place));
        }
        for (size_t place = 0; place < ace.paramCount; ++place) {
            tables.infos.push_back(paramTitleId(kind, index, place));
        }
    }
    tables.routines.push_back(nullptr);
}

}  // namespace

uint16_t menuBase(AceKind kind) {
    return byKind(kind, kConditionMenuBase, kActionMenuBase, kExpressionMenuBase);
}

namespace {

HostTables builtTables() {
    HostTables tables;
    for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
        buildKind(kind, tables.of(kind));
    }
    return tables;
}

// Built at process attach (the first use), read only until the library is unloaded.
const HostTables& hostTables() {
    static const HostTables tables = builtTables();
    return tables;
}

}  // namespace

void buildHostTables() {
    hostTables();
}

const void* routineTable(AceKind kind) {
    return hostTables().of(kind).routines.data();
}

const std::vector<uint16_t>& infoArray(AceKind kind) {
    return hostTables().of(kind).infos;
}

const uint16_t* findInfoEntry(AceKind kind, InfoWord word, uint16_t value) {
    const std::vector<uint16_t>& infos = infoArray(kind);
    size_t at = 0;
    for (size_t entry = 0; entry < registry(kind).size() && at + 5 <= infos.size(); ++entry) {
        if (infos[at + static_cast<size_t>(word)] == value) {
            return &infos[at];
        }
        // Entries vary in length, so the parameter count in word 4 gives the step: 5 words without
        // parameters, 9 with two. Only the chosen word of each entry is compared, so a parameter
        // word that happens to equal the value cannot match.
        at += 5 + 2 * size_t{infos[at + 4]};
    }
    return nullptr;
}

}  // namespace tarnwick
