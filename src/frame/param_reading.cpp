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

const std::string& ParamValues::keptText() {
    if (!read_.kept_) {
        read_.kept_.emplace();
    }
    std::string& kept = (*read_.kept_)[texts_];
    kept.assign(text());
    return kept;
}

void reportMenuNotFound(RunData& rd) {
    reportError(rd, kMenuNotFound);
}

StoredMenu* findStoredMenuOrReport(RunData& rd, const char* name, std::optional<MenuKind> kind, Unresolved unresolved) {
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
