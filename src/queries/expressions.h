// Queries about the store, menus and items: the routines of expressions.cpp, and the rectangle
// sides and screen coordinates as forms that the registrations name with the side or the axis.
// The forms are of the including file's own (static), like the frame's trivial routines
// (frame/ace_entry.h), so that they share the table file's section and unwind-table header.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>

namespace tarnwick {

int32_t defaultItem(RunData& rd, MenuTarget target, int32_t positionMethod);
int32_t maxHeight(RunData& rd, MenuTarget target);
const char* storedMenuAt(RunData& rd, int32_t index);
const char* storedSubmenuAt(RunData& rd, StoredMenu& stored, int32_t index);
int32_t totalStoredMenus(RunData& rd);
int32_t totalItems(RunData& rd, MenuTarget target);
int32_t grandTotalItems(RunData& rd, StoredMenu& stored);
int32_t totalSubmenus(RunData& rd, StoredMenu& stored);
int32_t idToPos(RunData& rd, MenuTarget target, int32_t identifier);
int32_t posToId(RunData& rd, MenuTarget target, int32_t position);
const char* itemText(RunData& rd, MenuTarget target, ItemAt at);
int32_t itemType(RunData& rd, MenuTarget target, ItemAt at);
const char* itemSubmenu(RunData& rd, MenuTarget target, ItemAt at);
int32_t itemAtPoint(RunData& rd, MenuTarget target, POINT onScreen);
int32_t checkSpace(RunData& rd, MenuTarget target);
const char* itemKeyAccelText(RunData& rd, MenuTarget target, ItemAt at);

// ExcRectLeft( to ExcRectBottom(: one side of the stored menu's exclusion rectangle, as Set
// Exclusion Rectangle last set it.
template <LONG RECT::*Side>
static int32_t exclusionRectSide(RunData&, StoredMenu& stored) {
    return stored.exclusionRect.*Side;
}

// ItemRectLeft( to ItemRectBottom(: one side of the item's rectangle on the screen, or -1.
int32_t itemRectSide(MenuTarget target, int32_t position, LONG RECT::*side);
template <LONG RECT::*Side>
static int32_t itemRectSideOf(RunData&, MenuTarget target, int32_t position) {
    return itemRectSide(target, position, Side);
}

// FrameToScreenX( and FrameToScreenY(: a frame coordinate on the screen, from the mouse's frame coordinate and
// the cursor's position; -1 when the cursor's position cannot be read.
int32_t frameToScreen(int32_t inFrame, int32_t mouseInFrame, LONG POINT::*axis);
template <LONG POINT::*Axis>
static int32_t frameToScreenOn(RunData&, int32_t inFrame, int32_t mouseInFrame) {
    return frameToScreen(inFrame, mouseInFrame, Axis);
}

}  // namespace tarnwick
