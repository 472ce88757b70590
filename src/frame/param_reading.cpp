#include "frame/param_reading.h"

#include "contract/host_services.h"
#include "store/errors.h"

namespace tarnwick {
namespace {

void reportIfAsked(RunData& rd, Unresolved unresolved, int32_t code) {
    if (unresolved == Unresolved::Report) {
        reportError(rd, code);
    }
}

}  // namespace

ParamValues::Read::Read(RunData& rd, std::optional<int32_t> expressionParamId, size_t count, uint16_t textPlaces) {
    if (expressionParamId) {
        startExpressionParams(rd);
    }
    size_t texts = 0;
    for (size_t place = 0; place < count; ++place) {
        if ((textPlaces >> place) & 1U) {
            texts_[texts++].assign(readTextParam(rd, expressionParamId));
        } else {
            integers_[place] = readIntegerParam(rd, expressionParamId);
        }
    }
}

std::optional<MenuTarget> ParamReading<MenuTarget>::resolve(RunData& rd,
                                                            const MenuNames& names,
                                                            Unresolved unresolved) {
    std::optional<MenuTarget> target = resolveMenu(rd, names.menu, names.submenu);
    if (!target) {
        reportIfAsked(rd, unresolved, kMenuNotFound);
    }
    return target;
}

StoredMenu* findStoredMenuOrReport(RunData& rd,
                                   const std::string& name,
                                   std::optional<MenuKind> kind,
                                   Unresolved unresolved) {
    StoredMenu* stored = findStoredMenu(rd, name);
    if (!stored) {
        reportIfAsked(rd, unresolved, kMenuNotFound);
        return nullptr;
    }
    if (kind && stored->isPopup != (*kind == MenuKind::Popup)) {
        reportIfAsked(rd, unresolved, kWrongMenuKind);
        return nullptr;
    }
    return stored;
}

bool newMenuNameIsFree(RunData& rd, const std::string& name, Unresolved unresolved) {
    return unresolved == Unresolved::Report ? nameIsFreeOrReport(rd, name) : !name.empty() && !findStoredMenu(rd, name);
}

}  // namespace tarnwick
