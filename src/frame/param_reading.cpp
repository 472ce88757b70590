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

StoredMenu* findStoredOrReport(RunData& rd, const std::string& name, Unresolved unresolved) {
    StoredMenu* stored = findStoredMenu(rd, name);
    if (!stored) {
        reportIfAsked(rd, unresolved, kMenuNotFound);
    }
    return stored;
}

}  // namespace

ParamValues::ParamValues(RunData& rd, std::optional<int32_t> expressionParamId, size_t count, uint16_t textPlaces) {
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

std::optional<std::reference_wrapper<StoredMenu>> ParamReading<StoredMenu>::resolve(RunData& rd,
                                                                                    const std::string& name,
                                                                                    Unresolved unresolved) {
    StoredMenu* stored = findStoredOrReport(rd, name, unresolved);
    return stored ? std::optional(std::ref(*stored)) : std::nullopt;
}

StoredMenu* findStoredOfKind(RunData& rd, const std::string& name, MenuKind kind, Unresolved unresolved) {
    StoredMenu* stored = findStoredOrReport(rd, name, unresolved);
    if (stored && stored->isPopup != (kind == MenuKind::Popup)) {
        reportIfAsked(rd, unresolved, kWrongMenuKind);
        return nullptr;
    }
    return stored;
}

std::optional<NewMenuName> ParamReading<NewMenuName>::resolve(RunData& rd,
                                                              const NewMenuName& name,
                                                              Unresolved unresolved) {
    const bool free = unresolved == Unresolved::Report ? nameIsFreeOrReport(rd, name.text)
                                                       : !name.text.empty() && !findStoredMenu(rd, name.text);
    return free ? std::optional(name) : std::nullopt;
}

}  // namespace tarnwick
