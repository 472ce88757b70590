// A whole menu from one outline, and the outline of a stored menu.
#include "actions/outline_menus.h"

#include "contract/host_services.h"
#include "store/extras_state.h"

namespace tarnwick {

void buildMenuFromOutline(RunData&, const NewMenuName&, int32_t, const std::string&) {}

void applyMenuState(RunData&, StoredMenu&, const std::string&) {}

const char* menuOutline(RunData&, MenuTarget) {
    return kEmptyText;
}

const char* outlineError(RunData& rd) {
    return extrasOf(rd).outlineError.c_str();
}

}  // namespace tarnwick
