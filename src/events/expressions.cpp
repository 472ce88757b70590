#include "frame/ace_routines.h"

namespace tarnwick {

// Provisional routines: each reads its parameters and answers as when nothing is found.

int32_t defaultItem(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    return -1;
}

int32_t maxHeight(RunData&, Parameters& in) {
    in.text();
    in.text();
    return -1;
}

int32_t excRectLeft(RunData&, Parameters& in) {
    in.text();
    return -1;
}

int32_t excRectTop(RunData&, Parameters& in) {
    in.text();
    return -1;
}

int32_t excRectRight(RunData&, Parameters& in) {
    in.text();
    return -1;
}

int32_t excRectBottom(RunData&, Parameters& in) {
    in.text();
    return -1;
}

const char* storedMenuAt(RunData&, Parameters& in) {
    in.integer();
    return kEmptyText;
}

const char* storedSubmenuAt(RunData&, Parameters& in) {
    in.text();
    in.integer();
    return kEmptyText;
}

int32_t totalStoredMenus(RunData&, Parameters&) {
    return -1;
}

int32_t totalItems(RunData&, Parameters& in) {
    in.text();
    in.text();
    return -1;
}

int32_t grandTotalItems(RunData&, Parameters& in) {
    in.text();
    return -1;
}

int32_t totalSubmenus(RunData&, Parameters& in) {
    in.text();
    return -1;
}

int32_t idToPos(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    return -1;
}

int32_t posToId(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    return -1;
}

const char* itemText(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    in.integer();
    return kEmptyText;
}

int32_t itemType(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    in.integer();
    return -1;
}

const char* itemSubmenu(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    in.integer();
    return kEmptyText;
}

int32_t itemRectLeft(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    return -1;
}

int32_t itemRectTop(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    return -1;
}

int32_t itemRectRight(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    return -1;
}

int32_t itemRectBottom(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    return -1;
}

int32_t itemAtPoint(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    in.integer();
    return -1;
}

int32_t osIconWMClose(RunData&, Parameters&) {
    return -1;
}

int32_t osIconWMMini(RunData&, Parameters&) {
    return -1;
}

int32_t osIconWMMaxi(RunData&, Parameters&) {
    return -1;
}

int32_t osIconWMRest(RunData&, Parameters&) {
    return -1;
}

int32_t osIconMBClose(RunData&, Parameters&) {
    return -1;
}

int32_t osIconMBCloseD(RunData&, Parameters&) {
    return -1;
}

int32_t osIconMBMini(RunData&, Parameters&) {
    return -1;
}

int32_t osIconMBMiniD(RunData&, Parameters&) {
    return -1;
}

int32_t osIconMBRest(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdClose(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdMinimize(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdMaximize(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdRestore(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdMove(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdSize(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdNextWnd(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdPrevWnd(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdStartMenu(RunData&, Parameters&) {
    return -1;
}

int32_t wmIdScrnSvr(RunData&, Parameters&) {
    return -1;
}

int32_t checkSpace(RunData&, Parameters& in) {
    in.text();
    in.text();
    return -1;
}

const char* itemKeyAccelText(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    in.integer();
    return kEmptyText;
}

int32_t frameToScreenX(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    return -1;
}

int32_t frameToScreenY(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    return -1;
}

}  // namespace tarnwick
