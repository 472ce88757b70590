#include "frame/registry.h"

namespace tarnwick {
namespace {

struct KindTables {
    std::vector<const void*> routines;
    std::vector<uint16_t> infos;
};

// Built at process attach, kept until the library is unloaded.
struct HostTables {
    KindTables conditions;
    KindTables actions;
    KindTables expressions;

    KindTables& of(AceKind kind) {
        switch (kind) {
            case AceKind::Condition:
                return conditions;
            case AceKind::Action:
                return actions;
            default:
                return expressions;
        }
    }
};

HostTables& hostTables() {
    static HostTables tables;
    return tables;
}

const void* routineOf(AceKind kind, const AceInfo& info) {
    switch (kind) {
        case AceKind::Condition:
            return reinterpret_cast<const void*>(info.conditionRoutine);
        case AceKind::Action:
            return reinterpret_cast<const void*>(info.actionRoutine);
        default:
            return reinterpret_cast<const void*>(info.expressionRoutine);
    }
}

// Conditions and actions name each parameter's title by an id; expressions leave it 0.
uint16_t paramTitleId(AceKind kind, size_t index, size_t place) {
    if (kind == AceKind::Expression) {
        return 0;
    }
    return static_cast<uint16_t>(menuBase(kind) + 1 + index + place);
}

void buildKind(AceKind kind, KindTables& tables) {
    const std::vector<AceInfo>& aces = registry(kind);
    tables.routines.clear();
    tables.infos.clear();
    for (size_t index = 0; index < aces.size(); ++index) {
        const AceInfo& info = aces[index];
        const auto menuId = static_cast<uint16_t>(menuBase(kind) + index);
        tables.routines.push_back(routineOf(kind, info));
        tables.infos.insert(tables.infos.end(), {menuId, menuId, static_cast<uint16_t>(index), info.flags,
                                                 static_cast<uint16_t>(info.paramTypes.size())});
        tables.infos.insert(tables.infos.end(), info.paramTypes.begin(), info.paramTypes.end());
        for (size_t place = 0; place < info.paramTypes.size(); ++place) {
            tables.infos.push_back(paramTitleId(kind, index, place));
        }
    }
    tables.routines.push_back(nullptr);
}

}  // namespace

uint16_t menuBase(AceKind kind) {
    switch (kind) {
        case AceKind::Condition:
            return kConditionMenuBase;
        case AceKind::Action:
            return kActionMenuBase;
        default:
            return kExpressionMenuBase;
    }
}

AceInfo makeAceInfo(std::initializer_list<ParamSpec> params, const char* display, uint16_t flags) {
    AceInfo info;
    for (const ParamSpec& param : params) {
        info.paramTypes.push_back(param.type);
        info.paramTitles.push_back(param.title);
    }
    info.display = display;
    info.flags = flags;
    return info;
}

void buildHostTables() {
    HostTables& tables = hostTables();
    for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
        buildKind(kind, tables.of(kind));
    }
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
        at += 5 + 2 * size_t{infos[at + 4]};
    }
    return nullptr;
}

}  // namespace tarnwick
