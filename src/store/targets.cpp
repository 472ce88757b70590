/*
 * Turns the names an action was given into stored records, menus or an accepted new name, using
 * the store's lookups. A failure gives null or nothing, and an error is raised only when the
 * caller passes Unresolved::Report.
 */
#include "store/targets.h"

#include "store/errors.h"

namespace tarnwick {
namespace {

void reportIfAsked(RunData& rd, Unresolved unresolved, int32_t code) {
    if (unresolved == Unresolved::Report) {
        reportError(rd, code);
    }
}

}  // namespace

std::optional<MenuTarget> ParamReading<MenuTarget>::resolve(RunData& rd,
                                                            const MenuNames& names,
                                                            Unresolved unresolved) {
    std::optional<MenuTarget> target = resolveMenu(rd, names.menu, names.submenu);
    if (!target) {
        reportIfAsked(rd, unresolved, kMenuNotFound);
    }
    return target;
}

StoredMenu* ParamReading<StoredMenu>::resolve(RunData& rd, const std::string& name, Unresolved unresolved) {
    StoredMenu* stored = findStoredMenu(rd, name);
    if (!stored) {
        reportIfAsked(rd, unresolved, kMenuNotFound);
    }
    return stored;
}

StoredMenu* findStoredOfKind(RunData& rd, const std::string& name, MenuKind kind, Unresolved unresolved) {
    StoredMenu* stored = ParamReading<StoredMenu>::resolve(rd, name, unresolved);
    // A missing name was already reported by resolve and leaves `stored` null, so one call reports
    // at most one code. A menu bar found when a popup is wanted (isPopup false against true) gives
    // kWrongMenuKind.
    if (stored && stored->isPopup != (kind == MenuKind::Popup)) {
        reportIfAsked(rd, unresolved, kWrongMenuKind);
        return nullptr;
    }
    return stored;
}

const NewMenuName* ParamReading<NewMenuName>::resolve(RunData& rd, const NewMenuName& name, Unresolved unresolved) {
    // The silent branch repeats both tests because nameIsFreeOrReport would raise the error.
    const bool free = unresolved == Unresolved::Report ? nameIsFreeOrReport(rd, name.text)
                                                       : !name.text.empty() && !findStoredMenu(rd, name.text);
    return free ? &name : nullptr;
}

}  // namespace tarnwick
