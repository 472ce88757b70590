// What an object of Tarnwick with extras keeps beside its record (ObjectSide::extras): made at its
// creation, before any field of the record is written, and ended at its end, by the extras' hooks
// (frame/extras/extension.cpp).
#pragma once

#include "contract/run_data.h"
#include "platform/extras/tooltip.h"
#include "store/extras/item_help.h"
#include "store/extras/shortcut_index.h"
#include "store/object_side.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

// A close of a menu loop's stored menu that waits for the host's message loop ("On Menu Closed").
struct DueClose {
    int32_t reason;
    std::string menu;
};

// The window's menu loop as the event target follows it for "On Menu Closed"
// (events/extras/menu_closing.h): the stored bar, window menu or popup it started with, and the
// closes that wait for the host's message loop.
struct WatchedLoop {
    int depth = 0;               // WM_ENTERMENULOOP not yet followed by WM_EXITMENULOOP
    bool watching = false;       // the loop started with a stored menu
    std::string name;            // that menu's name as the loop began
    uint32_t closesAtStart = 0;  // closesByObjects() as the loop began
    std::vector<DueClose> due;   // in the order the loops ended
    UINT_PTR timer = 0;          // the thread timer that triggers them
};

struct ExtrasObject {
    std::string lastOpenedMenu;             // the stored menu of the last "On Menu Opening"
    std::string lastOpenedSubmenu;          // its named submenu that opened, or empty for the menu itself
    std::string outlineError;               // what was wrong with the last outline that failed to build
    std::vector<uint32_t> shortcutSerials;  // the stored menus whose shortcuts are enabled, by serial, sorted
    ShortcutIndex shortcutIndex;            // their shortcut keys, while it is the event target
    HelpTexts helpTexts;                    // the help texts of its items, by menu and slot
    std::string lastRolloverHelp;           // the help of the item highlighted now, empty when none
    std::vector<uint32_t> tooltipSerials;   // the stored menus whose help shows as tooltips, by serial, sorted
    HelpTooltip tooltip;                    // the tooltip window, made when first needed
    int32_t lastCloseReason = -1;           // the last "On Menu Closed": how (-1 before any)
    std::string lastClosedMenu;             // and the stored menu that closed
    WatchedLoop loop;                       // the window's menu loop, for its close
};

// The object's state: the record of an object that CreateRunObject set up has one.
ExtrasObject& extrasOf(const RunData& rd);

// The object's creation and end: its state is made (out of memory, bad_alloc and nothing changes)
// and given to the side record, and released again.
void makeExtrasOf(ObjectSide& side);
void releaseExtrasOf(RunData& rd) noexcept;

}  // namespace tarnwick
