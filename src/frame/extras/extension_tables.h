// The registrations of Tarnwick with extras, appended after the last ACE of each kind of the fixed
// vocabulary (frame/ace_tables.cpp), in the order of their index. A new extra goes at the end of
// its kind's list; the editor offers every extra in the "Extras" submenu at the end of its kind's
// tree, in this order.
#pragma once

#include "actions/extras/item_behaviour.h"
#include "actions/extras/item_help.h"
#include "actions/extras/outline_menus.h"
#include "actions/extras/shortcuts.h"
#include "events/extras/menu_closing.h"
#include "events/extras/menu_opening.h"
#include "frame/ace_entry.h"
#include "queries/extras/shortcut_problems.h"

#include <array>

namespace tarnwick::extension {

// clang-format off
constexpr std::array kConditions{
    condition<menuIsOpening>(kTriggered, "On Menu Opening", "%o: On Menu %0 (Submenu %1) Opening",
        "Menu Name (Leave Blank for Any Menu)", "Submenu Name (Leave Blank for Any)"),
    condition<shortcutsAreEnabled>(kTestsState, "Shortcuts are Enabled", "%o: Shortcuts of Menu %0 are Enabled",
        "Menu Name"),
    condition<menuIsClosed>(kTriggered, "On Menu Closed", "%o: On Menu %0 Closed",
        "Menu Name (Leave Blank for Any Menu)"),
};

constexpr std::array kActions{
    action<buildMenuFromOutline>("Build Menu from Outline", "Build Menu %0 (Kind %1) from the Outline %2",
        "Name of New Menu", "Kind (0=Popup Menu, 1=Menu Bar)", "Outline"),
    action<applyMenuState>("Apply Menu State", "Apply the States of the Outline %1 to Menu %0",
        "Menu Name", "Outline"),
    action<enableShortcuts>("Enable Shortcuts", "Set the Shortcuts of Menu %0 to %1", "Menu Name",
        "Enable (0=No, 1=Yes)"),
    action<setItemBehaviour>("Set Item Behaviour", "Set the Behaviour of Item %2 in %0 (Submenu %1) to %4",
        "Menu Name", "Submenu of Menu", "Item", "Position Method (0=Identifier, 1=Position)",
        "Behaviour (0=None, 1=Toggles its Check, 2=Moves its Radio Group's Mark)"),
    action<setItemRole>("Set Item Role", "Set the Role of Item %2 in %0 (Submenu %1) to %4",
        "Menu Name", "Submenu of Menu", "Item", "Position Method (0=Identifier, 1=Position)",
        "Role (0=None, 1=Undo, 2=Cut, 3=Copy, 4=Paste, 5=Delete, 6=Select All)"),
    action<fillMenuFromOutline>("Fill Menu from Outline", "Fill Menu %0 (Submenu %1) from the Outline %2",
        "Menu Name", "Submenu of Menu (Leave Blank for Root Menu)", "Outline"),
    action<setItemHelp>("Set Item Help", "Set the Help of Item %2 in %0 (Submenu %1) to %4",
        "Menu Name", "Submenu of Menu", "Item", "Position Method (0=Identifier, 1=Position)", "Help Text"),
    action<showHelpAsTooltips>("Show Help as Tooltips", "Show the Help of Menu %0 as Tooltips: %1",
        "Menu Name", "Show (0=No, 1=Yes)"),
    action<setItemStaysOpen>("Set Item Stays Open", "Set Item %2 in %0 (Submenu %1) to Keep its Menu Open: %4",
        "Menu Name", "Submenu of Menu", "Item", "Position Method (0=Identifier, 1=Position)",
        "Stays Open (0=No, 1=Yes)"),
};

constexpr std::array kExpressions{
    expression<outlineError>("Outline Error", "OutlineError$("),
    expression<menuOutline>("Menu Outline", "MenuOutline$(", "Menu Name", "Submenu of Menu"),
    expression<lastOpenedMenu>("Last Opened Menu", "LastOpenedMenu$("),
    expression<lastOpenedSubmenu>("Last Opened Submenu", "LastOpenedSubmenu$("),
    expression<itemHelp>("Item Help", "ItemHelp$(", "Menu Name", "Submenu of Menu", "Item",
        "Position Method (0=Identifier, 1=Position)"),
    expression<lastRolloverHelp>("Last Rollover Help", "LastRolloverHelp$("),
    expression<shortcutProblems>("Shortcut Problems", "ShortcutProblems$(", "Menu Name"),
    expression<lastCloseReason>("Last Close Reason", "LastCloseReason("),
    expression<lastClosedMenu>("Last Closed Menu", "LastClosedMenu$("),
};
// clang-format on

}  // namespace tarnwick::extension
