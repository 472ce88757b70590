// The fault sweep: every Windows call that an action judges, by its result or by the thread error
// value, is made to fail through the call spy with a code of its own, on one store that every
// action can work on. For each, the action must report exactly that code as often as it should,
// stop or go on as it should (the judged calls it makes after the failure), keep what it changed
// before the failure or change nothing, release nothing that a menu still shows, leave the store
// consistent, and at the object's end leave alive only the menus it had to let go and what they
// show. The call sites swept are listed at the end.
#include "library.h"
#include "support/bitmap_files.h"
#include "support/gdi_ledger.h"
#include "support/menu_checks.h"
#include "support/store_invariants.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tarnwick::test {
namespace {

using host::HostedObject;
using host::Value;

enum class Judged { ByResult, ByThreadError };

// What the failing call gives. Zero: it fails by its result too (FALSE or a null handle), leaving
// the code; One: it returns TRUE or 1, leaving the code, and reaches no window (for calls whose
// result tells nothing); Real: the real call runs and works by its result, then the code is left
// (as Wine's calls sometimes leave an error), so a call judged by the thread error value fails
// although it made its menu, bitmap or brush; Null: it fails by its result and leaves 0, as some of
// Wine's calls do, and the action reports the code Windows gives for that failure (`codeForNull`).
enum class Gives { Zero, One, Real, Null };

// What the action leaves behind, besides its reports: nothing changed (it stopped before its
// change, or the change is the call that failed), or the change it made before the failure.
enum class Leaves { NothingChanged, ItsChange };

// One way of calling an action on the sweep's store, and the judged calls it can make, in order
// (a call that a loop repeats is named once).
struct ActionCall {
    const char* title;
    const char* road;  // which way through the action, when it has several
    std::vector<Value> args;
    const char* judgedCalls;
};

// One call site made to fail: `nth` counts the action's calls of that function from 1.
struct Site {
    const char* action;  // ActionCall title, or "title / road"
    const char* call;
    int nth = 1;
    Judged judged;
    const char* made;  // the judged calls the action makes, the failing one included: where it stops
    int reports = 1;   // how often the code is reported
    Leaves leaves;
    int survivors = 0;              // menus the object made that stay alive after its end
    Gives gives = Gives::Zero;      // what the failing call returns
    const char* standIn = nullptr;  // a call that returns 1, leaves 0 and reaches no window (a display)
    DWORD codeForNull = 0;          // reported for Gives::Null
};

constexpr Judged R = Judged::ByResult;
constexpr Judged T = Judged::ByThreadError;
constexpr Leaves kNothing = Leaves::NothingChanged;
constexpr Leaves kChange = Leaves::ItsChange;

// Every judged call site of every action.
// clang-format off
const Site kSites[] = {
    {.action = "Create Popup Menu", .call = "CreatePopupMenu", .judged = T, .made = "CreatePopupMenu",
     .leaves = kNothing},
    {.action = "Create Popup Menu", .call = "CreatePopupMenu", .judged = T, .made = "CreatePopupMenu",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_NOT_ENOUGH_MEMORY},
    {.action = "Create Popup Menu", .call = "CreatePopupMenu", .judged = T, .made = "CreatePopupMenu SetMenuInfo",
     .leaves = kNothing, .gives = Gives::Real},
    {.action = "Create Popup Menu", .call = "SetMenuInfo", .judged = T, .made = "CreatePopupMenu SetMenuInfo",
     .leaves = kNothing},
    {.action = "Create Menu Bar", .call = "CreateMenu", .judged = T, .made = "CreateMenu", .leaves = kNothing},
    {.action = "Create Menu Bar", .call = "CreateMenu", .judged = T, .made = "CreateMenu", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_NOT_ENOUGH_MEMORY},
    {.action = "Create Menu Bar", .call = "CreateMenu", .judged = T, .made = "CreateMenu", .leaves = kNothing,
     .gives = Gives::Real},
    {.action = "Load Menu Bar", .call = "GetMenu", .judged = T, .made = "GetMenu", .leaves = kNothing,
     .gives = Gives::Real},
    {.action = "Load Window Menu", .call = "GetSystemMenu", .judged = T, .made = "GetSystemMenu", .leaves = kNothing,
     .gives = Gives::Real},
    // The record goes all the same; the menu that was not destroyed is the application's to keep.
    {.action = "Delete Menu", .call = "DestroyMenu", .judged = R, .made = "DestroyMenu", .leaves = kChange,
     .survivors = 2},
    {.action = "Delete Menu", .call = "DestroyMenu", .judged = R, .made = "DestroyMenu", .leaves = kChange,
     .survivors = 2, .gives = Gives::Null, .codeForNull = ERROR_INVALID_MENU_HANDLE},
    // The first failure ends the destroying; both sequences are emptied all the same.
    {.action = "Delete All Menus / mode 0", .call = "DestroyMenu", .judged = R, .made = "DestroyMenu",
     .leaves = kChange, .survivors = 3},
    {.action = "Delete All Menus / mode 0", .call = "DestroyMenu", .nth = 2, .judged = R,
     .made = "DestroyMenu DestroyMenu", .leaves = kChange, .survivors = 1},
    {.action = "Delete All Menus / mode 1", .call = "DestroyMenu", .judged = R, .made = "DestroyMenu",
     .leaves = kChange, .survivors = 3},
    {.action = "Delete All Menus / mode 1", .call = "DestroyMenu", .nth = 2, .judged = R,
     .made = "DestroyMenu DestroyMenu", .leaves = kChange, .survivors = 1},
    {.action = "Add Item", .call = "InsertMenuA", .judged = R, .made = "InsertMenuA", .leaves = kNothing},
    {.action = "Add Item", .call = "DrawMenuBar", .judged = R, .made = "InsertMenuA DrawMenuBar", .leaves = kChange},
    {.action = "Add Item", .call = "DrawMenuBar", .judged = R, .made = "InsertMenuA DrawMenuBar", .leaves = kChange,
     .gives = Gives::Null, .codeForNull = ERROR_INVALID_WINDOW_HANDLE},
    // A display that fails without a code is a menu with no items.
    {.action = "Display Popup Menu", .call = "TrackPopupMenuEx", .judged = R, .made = "TrackPopupMenuEx",
     .leaves = kNothing},
    {.action = "Display Popup Menu", .call = "TrackPopupMenuEx", .judged = R, .made = "TrackPopupMenuEx",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_INVALID_PARAMETER},
    // A display that works is no failure, whatever error it leaves.
    {.action = "Display Popup Menu", .call = "TrackPopupMenuEx", .judged = R, .made = "TrackPopupMenuEx PostMessageA",
     .reports = 0, .leaves = kNothing, .gives = Gives::One},
    {.action = "Display Popup Menu", .call = "PostMessageA", .judged = T, .made = "TrackPopupMenuEx PostMessageA",
     .leaves = kNothing, .gives = Gives::One, .standIn = "TrackPopupMenuEx"},
    {.action = "Display Popup Menu", .call = "PostMessageA", .judged = T, .made = "TrackPopupMenuEx PostMessageA",
     .leaves = kNothing, .gives = Gives::Real, .standIn = "TrackPopupMenuEx"},
    {.action = "Add Submenu", .call = "CreatePopupMenu", .judged = R, .made = "CreatePopupMenu", .leaves = kNothing},
    {.action = "Add Submenu", .call = "InsertMenuItemA", .judged = R, .made = "CreatePopupMenu InsertMenuItemA",
     .leaves = kNothing},
    {.action = "Add Submenu", .call = "DrawMenuBar", .judged = R, .made = "CreatePopupMenu InsertMenuItemA DrawMenuBar",
     .leaves = kChange},
    {.action = "Add Submenu / into a submenu", .call = "CreatePopupMenu", .judged = R, .made = "CreatePopupMenu",
     .leaves = kNothing},
    {.action = "Add Submenu / into a submenu", .call = "InsertMenuItemA", .judged = R,
     .made = "CreatePopupMenu InsertMenuItemA", .leaves = kNothing},
    {.action = "Add Submenu / into a submenu", .call = "DrawMenuBar", .judged = R,
     .made = "CreatePopupMenu InsertMenuItemA DrawMenuBar", .leaves = kChange},
    {.action = "Add Separator", .call = "InsertMenuItemA", .judged = R, .made = "InsertMenuItemA", .leaves = kNothing},
    {.action = "Add Separator", .call = "DrawMenuBar", .judged = R, .made = "InsertMenuItemA DrawMenuBar",
     .leaves = kChange},
    {.action = "Add Line Break", .call = "InsertMenuA", .judged = R, .made = "InsertMenuA DrawMenuBar",
     .leaves = kNothing},  // goes on to the redraw
    {.action = "Add Line Break", .call = "DrawMenuBar", .judged = R, .made = "InsertMenuA DrawMenuBar",
     .leaves = kChange},
    {.action = "Delete Item", .call = "DeleteMenu", .judged = R, .made = "DeleteMenu", .leaves = kNothing},
    {.action = "Delete Item", .call = "DeleteMenu", .judged = R, .made = "DeleteMenu", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    {.action = "Delete Item", .call = "DrawMenuBar", .judged = R, .made = "DeleteMenu DrawMenuBar", .leaves = kChange},
    // The item opens Recent: its entry goes with it before the redraw.
    {.action = "Delete Item / submenu item", .call = "DeleteMenu", .judged = R, .made = "DeleteMenu",
     .leaves = kNothing},
    {.action = "Delete Item / submenu item", .call = "DrawMenuBar", .judged = R, .made = "DeleteMenu DrawMenuBar",
     .leaves = kChange},
    {.action = "Set Default Item", .call = "SetMenuDefaultItem", .judged = R, .made = "SetMenuDefaultItem DrawMenuBar",
     .leaves = kNothing},  // goes on
    {.action = "Set Default Item", .call = "DrawMenuBar", .judged = R, .made = "SetMenuDefaultItem DrawMenuBar",
     .leaves = kChange},
    {.action = "Solid Color", .call = "CreateSolidBrush", .judged = T, .made = "CreateSolidBrush", .leaves = kNothing},
    {.action = "Solid Color", .call = "CreateSolidBrush", .judged = T, .made = "CreateSolidBrush", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_NOT_ENOUGH_MEMORY},
    {.action = "Solid Color", .call = "CreateSolidBrush", .judged = T, .made = "CreateSolidBrush", .leaves = kNothing,
     .gives = Gives::Real},
    {.action = "Solid Color", .call = "SetMenuInfo", .judged = R, .made = "CreateSolidBrush SetMenuInfo DrawMenuBar",
     .leaves = kNothing},  // goes on
    {.action = "Solid Color", .call = "DrawMenuBar", .judged = R, .made = "CreateSolidBrush SetMenuInfo DrawMenuBar",
     .leaves = kChange},
    // A style that could not be read is not written: the read's failure stops or goes on as the write's.
    {.action = "Set Auto-Dismiss", .call = "GetMenuInfo", .judged = R, .made = "GetMenuInfo", .leaves = kNothing},
    {.action = "Set Auto-Dismiss", .call = "SetMenuInfo", .judged = R, .made = "GetMenuInfo SetMenuInfo",
     .leaves = kNothing},
    {.action = "Set Modality", .call = "GetMenuInfo", .judged = R, .made = "GetMenuInfo", .leaves = kNothing},
    {.action = "Set Modality", .call = "SetMenuInfo", .judged = R, .made = "GetMenuInfo SetMenuInfo",
     .leaves = kNothing},
    {.action = "Set Checkmark Space", .call = "GetMenuInfo", .judged = R, .made = "GetMenuInfo DrawMenuBar",
     .leaves = kNothing},  // goes on
    {.action = "Set Checkmark Space", .call = "SetMenuInfo", .judged = R, .made = "GetMenuInfo SetMenuInfo DrawMenuBar",
     .leaves = kNothing},  // goes on
    {.action = "Set Checkmark Space", .call = "DrawMenuBar", .judged = R, .made = "GetMenuInfo SetMenuInfo DrawMenuBar",
     .leaves = kChange},
    {.action = "Set Maximum Height", .call = "SetMenuInfo", .judged = R, .made = "SetMenuInfo DrawMenuBar",
     .leaves = kNothing},  // goes on
    {.action = "Set Maximum Height", .call = "SetMenuInfo", .judged = R, .made = "SetMenuInfo DrawMenuBar",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_INVALID_PARAMETER},
    {.action = "Set Maximum Height", .call = "DrawMenuBar", .judged = R, .made = "SetMenuInfo DrawMenuBar",
     .leaves = kChange},
    {.action = "Set Text", .call = "SetMenuItemInfoA", .judged = R, .made = "SetMenuItemInfoA", .leaves = kNothing},
    {.action = "Set Text", .call = "SetMenuItemInfoA", .judged = R, .made = "SetMenuItemInfoA", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    {.action = "Set Text", .call = "DrawMenuBar", .judged = R, .made = "SetMenuItemInfoA DrawMenuBar",
     .leaves = kChange},
    {.action = "Set ID", .call = "SetMenuItemInfoA", .judged = R, .made = "SetMenuItemInfoA", .leaves = kNothing},
    {.action = "Set ID", .call = "DrawMenuBar", .judged = R, .made = "SetMenuItemInfoA DrawMenuBar", .leaves = kChange},
    {.action = "Set Enabled", .call = "GetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA", .leaves = kNothing},
    {.action = "Set Enabled", .call = "SetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA SetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Enabled", .call = "DrawMenuBar", .judged = R,
     .made = "GetMenuItemInfoA SetMenuItemInfoA DrawMenuBar", .leaves = kChange},
    {.action = "Set Check", .call = "GetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA", .leaves = kNothing},
    {.action = "Set Check", .call = "SetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA SetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Check", .call = "DrawMenuBar", .judged = R, .made = "GetMenuItemInfoA SetMenuItemInfoA DrawMenuBar",
     .leaves = kChange},
    {.action = "Set Radio Check", .call = "CheckMenuRadioItem", .judged = R, .made = "CheckMenuRadioItem",
     .leaves = kNothing},
    {.action = "Set Radio Check", .call = "DrawMenuBar", .judged = R, .made = "CheckMenuRadioItem DrawMenuBar",
     .leaves = kChange},
    {.action = "Set Highlight", .call = "GetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Highlight", .call = "SetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA SetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Highlight", .call = "DrawMenuBar", .judged = R,
     .made = "GetMenuItemInfoA SetMenuItemInfoA DrawMenuBar", .leaves = kChange},
    {.action = "From OS Icon", .call = "SetMenuItemInfoA", .judged = R, .made = "SetMenuItemInfoA", .leaves = kNothing},
    {.action = "From OS Icon", .call = "DrawMenuBar", .judged = R, .made = "SetMenuItemInfoA DrawMenuBar",
     .leaves = kChange},
    {.action = "From Bitmap/Bank / file", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing},
    {.action = "From Bitmap/Bank / file", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_BAD_FORMAT},
    {.action = "From Bitmap/Bank / file", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing,
     .gives = Gives::Real},
    {.action = "From Bitmap/Bank / file", .call = "SetMenuItemInfoA", .judged = R,
     .made = "LoadImageA SetMenuItemInfoA", .leaves = kNothing},
    {.action = "From Bitmap/Bank / file", .call = "DrawMenuBar", .judged = R,
     .made = "LoadImageA SetMenuItemInfoA DrawMenuBar", .leaves = kChange},
    {.action = "From Bitmap/Bank / bank slot", .call = "SetMenuItemInfoA", .judged = R, .made = "SetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "From Bitmap/Bank / bank slot", .call = "DrawMenuBar", .judged = R,
     .made = "SetMenuItemInfoA DrawMenuBar", .leaves = kChange},
    {.action = "Remove Item Icon", .call = "SetMenuItemInfoA", .judged = R, .made = "SetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Remove Item Icon", .call = "DrawMenuBar", .judged = R, .made = "SetMenuItemInfoA DrawMenuBar",
     .leaves = kChange},
    {.action = "Set Check Icons", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing},
    {.action = "Set Check Icons", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_BAD_FORMAT},
    {.action = "Set Check Icons", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing,
     .gives = Gives::Real},
    {.action = "Set Check Icons", .call = "LoadImageA", .nth = 2, .judged = T, .made = "LoadImageA LoadImageA",
     .leaves = kNothing},
    {.action = "Set Check Icons", .call = "LoadImageA", .nth = 2, .judged = T, .made = "LoadImageA LoadImageA",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_BAD_FORMAT},
    {.action = "Set Check Icons", .call = "LoadImageA", .nth = 2, .judged = T, .made = "LoadImageA LoadImageA",
     .leaves = kNothing, .gives = Gives::Real},
    {.action = "Set Check Icons", .call = "SetMenuItemInfoA", .judged = R,
     .made = "LoadImageA LoadImageA SetMenuItemInfoA", .leaves = kNothing},
    {.action = "Set Check Icons", .call = "DrawMenuBar", .judged = R,
     .made = "LoadImageA LoadImageA SetMenuItemInfoA DrawMenuBar", .leaves = kChange},
    {.action = "Close Popup Menu", .call = "EndMenu", .judged = R, .made = "EndMenu", .leaves = kNothing},
    // EndMenu fails without a code when no menu is open: nothing was left to close.
    {.action = "Close Popup Menu", .call = "EndMenu", .judged = R, .made = "EndMenu", .reports = 0,
     .leaves = kNothing, .gives = Gives::Null},
    // No disposal and no purge: the window keeps its bar.
    {.action = "Assign Menu Bar", .call = "GetMenu", .judged = T, .made = "GetMenu", .leaves = kNothing,
     .gives = Gives::Real},
    {.action = "Assign Menu Bar", .call = "SetMenu", .judged = T, .made = "GetMenu SetMenu", .leaves = kNothing,
     .gives = Gives::One},
    // A refused SetMenu that leaves no error is no success either: it reports what Windows gives.
    {.action = "Assign Menu Bar", .call = "SetMenu", .judged = T, .made = "GetMenu SetMenu", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_INVALID_WINDOW_HANDLE},
    // The window takes the bar all the same, but the old one is not disposed of and nothing is purged.
    {.action = "Assign Menu Bar", .call = "SetMenu", .judged = T, .made = "GetMenu SetMenu", .leaves = kChange,
     .gives = Gives::Real},
    {.action = "Remove Menu Bar", .call = "GetMenu", .judged = T, .made = "GetMenu", .leaves = kNothing,
     .gives = Gives::Real},
    {.action = "Remove Menu Bar", .call = "SetMenu", .judged = T, .made = "GetMenu SetMenu", .leaves = kNothing,
     .gives = Gives::One},
    {.action = "Remove Menu Bar", .call = "SetMenu", .judged = T, .made = "GetMenu SetMenu", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_INVALID_WINDOW_HANDLE},
    {.action = "Remove Menu Bar", .call = "SetMenu", .judged = T, .made = "GetMenu SetMenu", .leaves = kChange,
     .gives = Gives::Real},
    {.action = "Add to Bank", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing},
    {.action = "Add to Bank", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_BAD_FORMAT},
    {.action = "Add to Bank", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing,
     .gives = Gives::Real},
    {.action = "Bitmap Pattern", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing},
    {.action = "Bitmap Pattern", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_BAD_FORMAT},
    {.action = "Bitmap Pattern", .call = "LoadImageA", .judged = T, .made = "LoadImageA", .leaves = kNothing,
     .gives = Gives::Real},
    {.action = "Bitmap Pattern", .call = "CreatePatternBrush", .judged = T, .made = "LoadImageA CreatePatternBrush",
     .leaves = kNothing},
    {.action = "Bitmap Pattern", .call = "CreatePatternBrush", .judged = T, .made = "LoadImageA CreatePatternBrush",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_NOT_ENOUGH_MEMORY},
    {.action = "Bitmap Pattern", .call = "CreatePatternBrush", .judged = T, .made = "LoadImageA CreatePatternBrush",
     .leaves = kNothing, .gives = Gives::Real},
    {.action = "Bitmap Pattern", .call = "SetMenuInfo", .judged = R,
     .made = "LoadImageA CreatePatternBrush SetMenuInfo DrawMenuBar", .leaves = kNothing},  // goes on
    {.action = "Bitmap Pattern", .call = "DrawMenuBar", .judged = R,
     .made = "LoadImageA CreatePatternBrush SetMenuInfo DrawMenuBar", .leaves = kChange},
#if TARNWICK_EXTRAS
    // A build that fails part-way destroys what it made: nothing changes, nothing survives.
    {.action = "Build Menu from Outline", .call = "CreatePopupMenu", .judged = T, .made = "CreatePopupMenu",
     .leaves = kNothing},
    {.action = "Build Menu from Outline", .call = "CreatePopupMenu", .judged = T, .made = "CreatePopupMenu",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_NOT_ENOUGH_MEMORY},
    {.action = "Build Menu from Outline", .call = "CreatePopupMenu", .judged = T,
     .made = "CreatePopupMenu SetMenuInfo", .leaves = kNothing, .gives = Gives::Real},
    {.action = "Build Menu from Outline", .call = "SetMenuInfo", .judged = T, .made = "CreatePopupMenu SetMenuInfo",
     .leaves = kNothing},
    {.action = "Build Menu from Outline", .call = "InsertMenuItemA", .judged = R,
     .made = "CreatePopupMenu SetMenuInfo InsertMenuItemA", .leaves = kNothing},
    {.action = "Build Menu from Outline", .call = "CreatePopupMenu", .nth = 2, .judged = R,
     .made = "CreatePopupMenu SetMenuInfo InsertMenuItemA CreatePopupMenu", .leaves = kNothing},
    {.action = "Build Menu from Outline", .call = "InsertMenuItemA", .nth = 2, .judged = R,
     .made = "CreatePopupMenu SetMenuInfo InsertMenuItemA CreatePopupMenu InsertMenuItemA", .leaves = kNothing},
    {.action = "Build Menu from Outline", .call = "InsertMenuItemA", .nth = 3, .judged = R,
     .made = "CreatePopupMenu SetMenuInfo InsertMenuItemA CreatePopupMenu InsertMenuItemA InsertMenuItemA",
     .leaves = kNothing},
    {.action = "Build Menu from Outline", .call = "DrawMenuBar", .judged = R,
     .made = "CreatePopupMenu SetMenuInfo InsertMenuItemA CreatePopupMenu InsertMenuItemA InsertMenuItemA DrawMenuBar",
     .leaves = kChange},
    {.action = "Build Menu from Outline / menu bar", .call = "CreateMenu", .judged = T, .made = "CreateMenu",
     .leaves = kNothing},
    {.action = "Build Menu from Outline / menu bar", .call = "CreateMenu", .judged = T, .made = "CreateMenu",
     .leaves = kNothing, .gives = Gives::Real},
    {.action = "Build Menu from Outline / menu bar", .call = "InsertMenuItemA", .judged = R,
     .made = "CreateMenu InsertMenuItemA", .leaves = kNothing},
    {.action = "Build Menu from Outline / menu bar", .call = "DrawMenuBar", .judged = R,
     .made = "CreateMenu InsertMenuItemA DrawMenuBar", .leaves = kChange},
    // The states set before a failure stay; the first failure ends the action.
    {.action = "Apply Menu State", .call = "SetMenuItemInfoA", .judged = R, .made = "SetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Apply Menu State", .call = "SetMenuDefaultItem", .judged = R,
     .made = "SetMenuItemInfoA SetMenuDefaultItem", .leaves = kChange},
    {.action = "Apply Menu State", .call = "SetMenuItemInfoA", .nth = 2, .judged = R,
     .made = "SetMenuItemInfoA SetMenuDefaultItem SetMenuItemInfoA", .leaves = kChange},
    {.action = "Apply Menu State", .call = "DrawMenuBar", .judged = R,
     .made = "SetMenuItemInfoA SetMenuDefaultItem SetMenuItemInfoA DrawMenuBar", .leaves = kChange},
    // The menu stays disabled: no hook, no shortcut.
    {.action = "Enable Shortcuts", .call = "SetWindowsHookExA", .judged = R, .made = "SetWindowsHookExA",
     .leaves = kNothing},
    // The traits are written in one call, or not at all.
    {.action = "Set Item Behaviour", .call = "GetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Item Behaviour", .call = "GetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    {.action = "Set Item Behaviour", .call = "SetMenuItemInfoA", .judged = R,
     .made = "GetMenuItemInfoA SetMenuItemInfoA", .leaves = kNothing},
    {.action = "Set Item Behaviour", .call = "SetMenuItemInfoA", .judged = R,
     .made = "GetMenuItemInfoA SetMenuItemInfoA", .leaves = kNothing, .gives = Gives::Null,
     .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    {.action = "Set Item Role", .call = "GetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Item Role", .call = "SetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA SetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Item Role", .call = "SetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA SetMenuItemInfoA",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    {.action = "Set Item Stays Open", .call = "GetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Item Stays Open", .call = "SetMenuItemInfoA", .judged = R,
     .made = "GetMenuItemInfoA SetMenuItemInfoA", .leaves = kNothing},
    {.action = "Set Item Stays Open", .call = "SetMenuItemInfoA", .judged = R,
     .made = "GetMenuItemInfoA SetMenuItemInfoA", .leaves = kNothing, .gives = Gives::Null,
     .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    // The old items go first, then the new ones come: the first failure ends the fill, what it did
    // staying (the old item gone, the new ones inserted so far).
    {.action = "Fill Menu from Outline", .call = "DeleteMenu", .judged = R, .made = "DeleteMenu", .leaves = kNothing},
    {.action = "Fill Menu from Outline", .call = "DeleteMenu", .judged = R, .made = "DeleteMenu", .leaves = kNothing,
     .gives = Gives::Null, .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    {.action = "Fill Menu from Outline", .call = "InsertMenuItemA", .judged = R, .made = "DeleteMenu InsertMenuItemA",
     .leaves = kChange},
    {.action = "Fill Menu from Outline", .call = "InsertMenuItemA", .judged = R, .made = "DeleteMenu InsertMenuItemA",
     .leaves = kChange, .gives = Gives::Null, .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    {.action = "Fill Menu from Outline", .call = "CreatePopupMenu", .judged = R,
     .made = "DeleteMenu InsertMenuItemA CreatePopupMenu", .leaves = kChange},
    {.action = "Fill Menu from Outline", .call = "InsertMenuItemA", .nth = 2, .judged = R,
     .made = "DeleteMenu InsertMenuItemA CreatePopupMenu InsertMenuItemA", .leaves = kChange},
    {.action = "Fill Menu from Outline", .call = "InsertMenuItemA", .nth = 3, .judged = R,
     .made = "DeleteMenu InsertMenuItemA CreatePopupMenu InsertMenuItemA InsertMenuItemA", .leaves = kChange},
    {.action = "Fill Menu from Outline", .call = "DrawMenuBar", .judged = R,
     .made = "DeleteMenu InsertMenuItemA CreatePopupMenu InsertMenuItemA InsertMenuItemA DrawMenuBar",
     .leaves = kChange},
    // The item's data is read, a free slot looked for in its menu's items (three reads), then the
    // data written: the help is kept only when the write took.
    {.action = "Set Item Help", .call = "GetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Item Help", .call = "GetMenuItemInfoA", .judged = R, .made = "GetMenuItemInfoA",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    {.action = "Set Item Help", .call = "SetMenuItemInfoA", .judged = R,
     .made = "GetMenuItemInfoA GetMenuItemInfoA GetMenuItemInfoA GetMenuItemInfoA SetMenuItemInfoA",
     .leaves = kNothing},
    {.action = "Set Item Help", .call = "SetMenuItemInfoA", .judged = R,
     .made = "GetMenuItemInfoA GetMenuItemInfoA GetMenuItemInfoA GetMenuItemInfoA SetMenuItemInfoA",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_MENU_ITEM_NOT_FOUND},
    // The tooltip window is made by the first Show 1: comctl32 loaded, its class registered, the
    // window made and its tool added; a failure undoes what came before and the menu shows no tooltip.
    {.action = "Show Help as Tooltips", .call = "LoadLibraryA", .judged = R, .made = "LoadLibraryA",
     .leaves = kNothing},
    {.action = "Show Help as Tooltips", .call = "LoadLibraryA", .judged = R, .made = "LoadLibraryA",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_MOD_NOT_FOUND},
    {.action = "Show Help as Tooltips", .call = "GetProcAddress", .judged = R, .made = "LoadLibraryA GetProcAddress",
     .leaves = kNothing},
    {.action = "Show Help as Tooltips", .call = "GetProcAddress", .judged = R, .made = "LoadLibraryA GetProcAddress",
     .leaves = kNothing, .gives = Gives::Null, .codeForNull = ERROR_PROC_NOT_FOUND},
    {.action = "Show Help as Tooltips", .call = "CreateWindowExA", .judged = R,
     .made = "LoadLibraryA GetProcAddress CreateWindowExA", .leaves = kNothing},
    {.action = "Show Help as Tooltips", .call = "CreateWindowExA", .judged = R,
     .made = "LoadLibraryA GetProcAddress CreateWindowExA", .leaves = kNothing, .gives = Gives::Null,
     .codeForNull = ERROR_NOT_ENOUGH_MEMORY},
    {.action = "Show Help as Tooltips", .call = "SendMessageA", .judged = R,
     .made = "LoadLibraryA GetProcAddress CreateWindowExA SendMessageA", .leaves = kNothing, .gives = Gives::Null,
     .codeForNull = ERROR_NOT_ENOUGH_MEMORY},
#endif
};
// clang-format on

// Actions that judge no Windows call: their failures are the object's own codes.
const char* const kActionsWithoutJudgedCalls[] = {
    "Set Exclusion Rectangle", "Remove Exclusion Rectangle", "Revert Window Menu", "Remove from Bank", "Clear Bank",
#if TARNWICK_EXTRAS
    "Build Menu from Outline", "Apply Menu State",
#endif
};

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> list;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        list.push_back(word);
    }
    return list;
}

HMENU handleOf(uint32_t word) {
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(word));
}

// Application-defined codes (bit 29) that no Windows call leaves: one for each row.
DWORD codeOfRow(size_t row) {
    return 0x20000000u | static_cast<DWORD>(100 + row);
}

// The store the sweep works on, made by the object's own actions:
//   popup File (a pattern background): 10 Open (an icon and check-mark bitmaps from files),
//     11 Save (an OS icon), 12 opening the submenu Recent (a solid background): 20 a.txt
//   menu bar Bar: 30 Help
//   the bank: one bitmap
// and the application window's own menu bar, made here as the application would come with it.
class FaultSweepTest : public HostTest {
  protected:
    std::vector<ActionCall> actionCalls() {
        const std::string icon = files.bmp("icon.bmp");
        const std::string other = files.bmp("other.bmp", 4, 4, 0xFF0000, 0x00FF00);
        return {
            {"Create Popup Menu", "", {"New"}, "CreatePopupMenu SetMenuInfo"},
                {"Create Menu Bar", "", {"New"}, "CreateMenu"}, {"Load Menu Bar", "", {"App"}, "GetMenu"},
                {"Load Window Menu", "", {"Sys"}, "GetSystemMenu"}, {"Delete Menu", "", {"File", 0}, "DestroyMenu"},
                {"Delete All Menus", "mode 0", {0}, "DestroyMenu"}, {"Delete All Menus", "mode 1", {1}, "DestroyMenu"},
                {"Add Item", "", {40, "New", "File", "", -1, 1, ""}, "InsertMenuA DrawMenuBar"},
                {"Display Popup Menu",
                 "",
                 {"File", 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                 "TrackPopupMenuEx PostMessageA"},
                {"Display Popup Menu",
                 "at the cursor",
                 {"File", -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                 "TrackPopupMenuEx PostMessageA"},
                {"Revert Window Menu", "", {}, ""},
                {"Add Submenu",
                 "",
                 {41, "More", "More", "File", "", -1, 1},
                 "CreatePopupMenu InsertMenuItemA DrawMenuBar"},
                {"Add Submenu",
                 "into a submenu",
                 {41, "More", "More", "File", "Recent", -1, 1},
                 "CreatePopupMenu InsertMenuItemA DrawMenuBar"},
                {"Add Separator", "", {42, "File", "", -1, 1}, "InsertMenuItemA DrawMenuBar"},
                {"Add Line Break", "", {43, "File", "", -1, 1, 0}, "InsertMenuA DrawMenuBar"},
                {"Delete Item", "", {11, 0, "File", ""}, "DeleteMenu DrawMenuBar"},
                {"Delete Item", "submenu item", {12, 0, "File", ""}, "DeleteMenu DrawMenuBar"},
                {"Set Default Item", "", {10, 0, "File", ""}, "SetMenuDefaultItem DrawMenuBar"},
                {"Solid Color", "", {"File", "", 0x00FF00, 0}, "CreateSolidBrush SetMenuInfo DrawMenuBar"},
                {"Set Auto-Dismiss", "", {"File", 1}, "GetMenuInfo SetMenuInfo"},
                {"Set Modality", "", {"File", 1}, "GetMenuInfo SetMenuInfo"},
                {"Set Checkmark Space", "", {"File", "", 1, 0}, "GetMenuInfo SetMenuInfo DrawMenuBar"},
                {"Set Maximum Height", "", {"File", "", 300, 0}, "SetMenuInfo DrawMenuBar"},
                {"Set Text", "", {10, 0, "Opened", "", "File", ""}, "SetMenuItemInfoA DrawMenuBar"},
                {"Set ID", "", {10, 0, 50, "File", ""}, "SetMenuItemInfoA DrawMenuBar"},
                {"Set Enabled", "", {10, 0, 0, "File", ""}, "GetMenuItemInfoA SetMenuItemInfoA DrawMenuBar"},
                {"Set Check", "", {10, 0, 1, "File", ""}, "GetMenuItemInfoA SetMenuItemInfoA DrawMenuBar"},
                {"Set Radio Check", "", {10, 10, 11, 0, "File", ""}, "CheckMenuRadioItem DrawMenuBar"},
                {"Set Highlight", "", {10, 0, 1, "File", ""}, "GetMenuItemInfoA SetMenuItemInfoA DrawMenuBar"},
                {"From OS Icon", "", {8, 10, 0, "File", ""}, "SetMenuItemInfoA DrawMenuBar"},
                {"From Bitmap/Bank", "file", {icon, 10, 0, "File", "", 0}, "LoadImageA SetMenuItemInfoA DrawMenuBar"},
                {"From Bitmap/Bank", "bank slot", {"1", 10, 0, "File", "", 0}, "SetMenuItemInfoA DrawMenuBar"},
                {"Remove Item Icon", "", {11, 0, "File", ""}, "SetMenuItemInfoA DrawMenuBar"},
                {"Set Check Icons",
                 "",
                 {icon, other, 10, 0, "File", "", 0},
                 "LoadImageA LoadImageA SetMenuItemInfoA DrawMenuBar"},
                {"Close Popup Menu", "", {}, "EndMenu"}, {"Assign Menu Bar", "", {"Bar", 0}, "GetMenu SetMenu"},
                {"Remove Menu Bar", "", {0}, "GetMenu SetMenu"}, {"Add to Bank", "", {icon, 0}, "LoadImageA"},
                {"Bitmap Pattern", "", {"File", "", icon, 0}, "LoadImageA CreatePatternBrush SetMenuInfo DrawMenuBar"},
#if TARNWICK_EXTRAS
                {"Build Menu from Outline",
                 "",
                 {"New", 0, "a | 1\nSub\n    b | 2\n"},
                 "CreatePopupMenu SetMenuInfo InsertMenuItemA DrawMenuBar"},
                {"Build Menu from Outline", "menu bar", {"New", 1, "a | 1"}, "CreateMenu InsertMenuItemA DrawMenuBar"},
                {"Apply Menu State",
                 "",
                 {"File", "Opened | 10 | | checked default\nb.txt | 20"},
                 "SetMenuItemInfoA SetMenuDefaultItem SetMenuItemInfoA DrawMenuBar"},
                {"Enable Shortcuts", "", {"File", 1}, "SetWindowsHookExA"},
                {"Set Item Behaviour", "", {"File", "", 10, 0, 1}, "GetMenuItemInfoA SetMenuItemInfoA"},
                {"Set Item Role", "", {"File", "", 11, 0, 4}, "GetMenuItemInfoA SetMenuItemInfoA"},
                {"Set Item Stays Open", "", {"File", "", 10, 0, 1}, "GetMenuItemInfoA SetMenuItemInfoA"},
                {"Fill Menu from Outline",
                 "",
                 {"File", "Recent", "b | 21\nSub\n    c | 22\n"},
                 "DeleteMenu InsertMenuItemA CreatePopupMenu DrawMenuBar"},
                {"Set Item Help", "", {"File", "", 0, 1, "Opens a file"}, "GetMenuItemInfoA SetMenuItemInfoA"},
                {"Show Help as Tooltips", "", {"File", 1}, "LoadLibraryA GetProcAddress CreateWindowExA SendMessageA"},
#endif
        };
    }

    void makeStore(HostedObject& obj) {
        obj.act("Create Popup Menu", "File");
        file = lastMade(spy, "CreatePopupMenu");
        obj.act("Add Item", 10, "Open", "File", "", -1, 1, "");
        obj.act("Add Item", 11, "Save", "File", "", -1, 1, "");
        obj.act("From OS Icon", 8, 11, 0, "File", "");
        obj.act("Add Submenu", 12, "Recent", "Recent", "File", "", -1, 1);
        recent = lastMade(spy, "CreatePopupMenu");
        obj.act("Add Item", 20, "a.txt", "File", "Recent", -1, 1, "");
        obj.act("Create Menu Bar", "Bar");
        bar = lastMade(spy, "CreateMenu");
        obj.act("Add Item", 30, "Help", "Bar", "", -1, 1, "");
        obj.act("Add to Bank", files.bmp("bank.bmp"), 0);
        // What a failing action must not release while it is still shown.
        obj.act("From Bitmap/Bank", files.bmp("item.bmp"), 10, 0, "File", "", 0);
        obj.act("Set Check Icons", files.bmp("on.bmp"), files.bmp("off.bmp"), 10, 0, "File", "", 0);
        obj.act("Bitmap Pattern", "File", "", files.bmp("pattern.bmp"), 0);
        obj.act("Solid Color", "File", "Recent", 0x0000FF, 0);

        appBar = CreateMenu();
        AppendMenuA(appBar, MF_STRING, 90, "&Quit");
        SetMenu(host.window(), appBar);
    }

    // Everything the sweep's actions can change: the store's names and submenu counts, each menu's
    // items and options, the window's menu bar, the bank, an open popup.
    std::string picture(HostedObject& obj) {
        std::ostringstream out;
        const int32_t stored = obj.exprInt("TotalStoredMenus(");
        for (int32_t i = 0; i < stored; ++i) {
            const std::string name = obj.exprText("StoredMenuAt$(", i);
            out << "stored " << name << " with " << obj.exprInt("TotalSubmenus(", name) << " submenus\n";
        }
        const std::pair<const char*, HMENU> menus[] = {
            {"File", file}, {"Recent", recent}, {"Bar", bar}, {"app", appBar}};
        for (const auto& [label, menu] : menus) {
            if (!IsMenu(menu)) {
                out << label << " destroyed\n";
                continue;
            }
            MENUINFO info{};
            info.cbSize = sizeof info;
            info.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_BACKGROUND;
            GetMenuInfo(menu, &info);
            out << label << ": style " << info.dwStyle << " height " << info.cyMax << " brush " << info.hbrBack << "\n";
            for (int at = 0; at < GetMenuItemCount(menu); ++at) {
                char text[64] = {};
                MENUITEMINFOA item{};
                item.cbSize = sizeof item;
                item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP |
                             MIIM_CHECKMARKS | MIIM_DATA;
                item.dwTypeData = text;
                item.cch = sizeof text - 1;
                GetMenuItemInfoA(menu, static_cast<UINT>(at), TRUE, &item);
                out << "  " << item.wID << " " << text << " type " << item.fType << " state " << item.fState
                    << " submenu " << (item.hSubMenu != nullptr) << " icon " << item.hbmpItem << " checks "
                    << item.hbmpChecked << " " << item.hbmpUnchecked << " data " << item.dwItemData << "\n";
            }
        }
        const HMENU shown = GetMenu(host.window());
        out << "window bar " << (shown == appBar ? "app" : shown == bar ? "Bar" : shown ? "other" : "none") << "\n";
        out << "bank " << obj.field<const std::vector<HBITMAP>*>(232)->size() << "\n";
        out << "popup open " << obj.cond("Popup is Open", "") << "\n";
        return out.str();
    }

    // Every brush and bitmap that a menu of the store shows still exists (the predefined menu
    // bitmaps are small values, not objects).
    void expectShownObjectsLive() {
        const auto expectLive = [](const void* handle, const std::string& what) {
            if (reinterpret_cast<uintptr_t>(handle) > 0xFF && reinterpret_cast<intptr_t>(handle) != -1) {
                EXPECT_NE(GetObjectType(const_cast<void*>(handle)), 0u) << what << " shows a released object";
            }
        };
        for (HMENU menu : {file, recent, bar, appBar}) {
            if (!IsMenu(menu)) {
                continue;
            }
            MENUINFO info{};
            info.cbSize = sizeof info;
            info.fMask = MIM_BACKGROUND;
            GetMenuInfo(menu, &info);
            expectLive(info.hbrBack, "a background");
            for (int at = 0; at < GetMenuItemCount(menu); ++at) {
                MENUITEMINFOA item{};
                item.cbSize = sizeof item;
                item.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
                GetMenuItemInfoA(menu, static_cast<UINT>(at), TRUE, &item);
                expectLive(item.hbmpItem, "an item");
                expectLive(item.hbmpChecked, "a checked mark");
                expectLive(item.hbmpUnchecked, "an unchecked mark");
            }
        }
    }

    // The judged calls among the spy's records, in order.
    std::vector<std::string> judgedCallsMade(const std::vector<std::string>& judged) {
        const std::set<std::string> watched(judged.begin(), judged.end());
        std::vector<std::string> made;
        for (const host::CallRecord& call : spy.calls()) {
            if (watched.count(call.function)) {
                made.push_back(call.function);
            }
        }
        return made;
    }

    // Takes the spy's records in before it is cleared.
    void takeRecords(StoreInvariants& store, GdiLedger& gdi, std::set<HMENU>& madeMenus) {
        store.take(spy);
        gdi.take(spy);
        for (const host::CallRecord& call : spy.calls()) {
            if ((call.function == "CreatePopupMenu" || call.function == "CreateMenu") && call.result &&
                !call.injected) {
                madeMenus.insert(handleOf(call.result));
            } else if (call.function == "CreatePatternBrush" && call.result && !call.injected) {
                patternBitmaps[call.result] = call.arg(0);
            }
        }
        spy.clear();
    }

    // The brushes and bitmaps that these menus and the menus below them show, with the bitmaps of
    // the pattern brushes among them (kept with their brush).
    std::set<uint32_t> shownBy(const std::vector<HMENU>& menus) {
        std::set<uint32_t> shown;
        const auto add = [&shown](const void* handle) {
            const uint32_t word = GdiLedger::word(handle);
            if (word > 0xFF && word != 0xFFFFFFFFu) {
                shown.insert(word);
            }
        };
        std::vector<HMENU> toWalk(menus);
        std::set<HMENU> walked;
        while (!toWalk.empty()) {
            const HMENU menu = toWalk.back();
            toWalk.pop_back();
            if (!IsMenu(menu) || !walked.insert(menu).second) {
                continue;
            }
            MENUINFO info{};
            info.cbSize = sizeof info;
            info.fMask = MIM_BACKGROUND;
            GetMenuInfo(menu, &info);
            add(info.hbrBack);
            for (int at = 0; at < GetMenuItemCount(menu); ++at) {
                MENUITEMINFOA item{};
                item.cbSize = sizeof item;
                item.fMask = MIIM_BITMAP | MIIM_CHECKMARKS | MIIM_SUBMENU;
                GetMenuItemInfoA(menu, static_cast<UINT>(at), TRUE, &item);
                add(item.hbmpItem);
                add(item.hbmpChecked);
                add(item.hbmpUnchecked);
                if (item.hSubMenu) {
                    toWalk.push_back(item.hSubMenu);
                }
            }
        }
        for (const auto& [brush, bitmap] : patternBitmaps) {
            if (shown.count(brush)) {
                shown.insert(bitmap);
            }
        }
        return shown;
    }

    // A call made to fail, or to leave an error after it worked.
    struct Injection {
        const char* call;
        int nth;
        Gives gives;
        DWORD code;
    };
    void inject(const Injection& injection) {
        if (injection.gives == Gives::Real) {
            spy.leaveError(injection.call, injection.nth, injection.code);
        } else {
            spy.failCall(injection.call, injection.nth, injection.gives == Gives::One ? 1 : 0, injection.code);
        }
    }

    // What the action must do with the injections.
    struct Outcome {
        std::optional<std::string> made;  // the judged calls it makes; unchecked when absent
        std::vector<int32_t> reports;
        std::optional<Leaves> leaves;  // unchecked when absent
        int survivors = 0;
        bool wineCodes = false;  // reports of Windows' own failures: at least one, whatever its code
    };

    // Runs the action on a new store with the injections and checks the outcome, the store, and
    // what stays alive after the object's end.
    void run(const ActionCall& action,
             const std::vector<Injection>& injections,
             const Outcome& outcome,
             const std::function<void()>& prepare = {}) {
        StoreInvariants store;
        GdiLedger gdi;
        std::set<HMENU> madeMenus;
        {
            HostedObject obj;
            makeStore(obj);
            ASSERT_THAT(reportedErrors(obj), ::testing::IsEmpty()) << "the store was made without errors";
            const std::string before = picture(obj);
            takeRecords(store, gdi, madeMenus);
            obj.clearTriggers();

            if (prepare) {
                prepare();
            }
            for (const Injection& injection : injections) {
                inject(injection);
            }
            obj.callAction(action.title, action.args);

            EXPECT_EQ(spy.pendingFailures(), 0u) << "the action never made the call";
            spy.clearFailures();
            if (outcome.made) {
                EXPECT_THAT(judgedCallsMade(words(action.judgedCalls)),
                            ::testing::ElementsAreArray(words(*outcome.made)))
                    << "where the action stops";
            }
            if (outcome.wineCodes) {
                EXPECT_THAT(reportedErrors(obj), ::testing::Not(::testing::IsEmpty()));
            } else {
                EXPECT_THAT(reportedErrors(obj), ::testing::ElementsAreArray(outcome.reports));
            }
            const HMENU shown = GetMenu(host.window());
            EXPECT_TRUE(!shown || IsMenu(shown)) << "the window shows a destroyed menu bar";
            EXPECT_TRUE(store.hold(obj, spy));
            expectShownObjectsLive();
            const std::string after = picture(obj);
            if (outcome.leaves == kNothing) {
                EXPECT_EQ(after, before) << "the failed action changed nothing";
            } else if (outcome.leaves == kChange) {
                EXPECT_NE(after, before) << "the change made before the failure stays";
            }
            takeRecords(store, gdi, madeMenus);
        }
        takeRecords(store, gdi, madeMenus);
        std::vector<HMENU> alive;
        std::copy_if(madeMenus.begin(), madeMenus.end(), std::back_inserter(alive),
                     [](HMENU menu) { return IsMenu(menu); });
        EXPECT_EQ(static_cast<int>(alive.size()), outcome.survivors) << "menus the object made, alive after its end";
        // What the surviving menus show stays allocated with them, and nothing else.
        const std::set<uint32_t> shown = shownBy(alive);
        const size_t keptForSurvivors = static_cast<size_t>(std::count_if(
            shown.begin(), shown.end(), [&gdi](uint32_t handle) { return gdi.isLive(handleOf(handle)); }));
        EXPECT_EQ(keptForSurvivors, shown.size()) << "a surviving menu shows a released brush or bitmap";
        EXPECT_EQ(gdi.live(), keptForSurvivors) << "brushes and bitmaps the object made, alive after its end";
        for (HMENU menu : alive) {
            if (IsMenu(menu)) {  // destroying one may have destroyed its submenus
                DestroyMenu(menu);
            }
        }
        for (uint32_t handle : shown) {
            DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(handle)));
        }
        patternBitmaps.clear();
    }

    const ActionCall& actionOf(const std::vector<ActionCall>& calls, const std::string& key) {
        for (const ActionCall& call : calls) {
            const std::string name = *call.road ? std::string(call.title) + " / " + call.road : call.title;
            if (name == key) {
                return call;
            }
        }
        throw host::HostError("no action call " + key);
    }

    void TearDown() override {
        SetMenu(host.window(), nullptr);
        if (IsMenu(appBar)) {
            DestroyMenu(appBar);
        }
        GetSystemMenu(host.window(), TRUE);
        HostTest::TearDown();
    }

    BitmapFiles files{"tarnwick-fault-sweep"};
    std::map<uint32_t, uint32_t> patternBitmaps;  // pattern brush -> its bitmap, as the DLL made them
    HMENU file = nullptr;
    HMENU recent = nullptr;
    HMENU bar = nullptr;
    HMENU appBar = nullptr;
};

TEST_F(FaultSweepTest, EveryJudgedCallThatFailsIsReportedWithItsCode) {
    const std::vector<ActionCall> calls = actionCalls();

    // A call site: the action, the call and which of the action's judged calls of that name it is.
    std::map<std::tuple<std::string, std::string, int>, int> rowsOfSite;
    std::vector<std::pair<std::tuple<std::string, std::string, int>, Judged>> sitesInOrder;
    for (size_t row = 0; row < std::size(kSites); ++row) {
        const Site& site = kSites[row];
        const ActionCall* action = &actionOf(calls, site.action);
        SCOPED_TRACE(std::string(site.action) + ": " + site.call + " #" + std::to_string(site.nth) + " fails");
        const DWORD code = site.gives == Gives::Null ? 0 : codeOfRow(row);
        const DWORD reported = site.gives == Gives::Null ? site.codeForNull : code;
        std::vector<Injection> injections;
        if (site.standIn) {
            injections.push_back({site.standIn, 1, Gives::One, 0});
        }
        injections.push_back({site.call, site.nth, site.gives, code});
        run(*action, injections,
            {site.made, std::vector<int32_t>(site.reports, static_cast<int32_t>(reported)), site.leaves,
             site.survivors});

        const std::vector<std::string> judged = words(action->judgedCalls);
        const int sitesOfCall = static_cast<int>(std::count(judged.begin(), judged.end(), site.call));
        ASSERT_GT(sitesOfCall, 0) << "a judged call of the action";
        const std::tuple<std::string, std::string, int> key{action->title, site.call, std::min(site.nth, sitesOfCall)};
        if (rowsOfSite[key]++ == 0) {
            sitesInOrder.push_back({key, site.judged});
        }
    }

    // Every judged call of every way through an action was swept.
    for (const ActionCall& call : calls) {
        std::map<std::string, int> seen;
        for (const std::string& name : words(call.judgedCalls)) {
            const int occurrence = ++seen[name];
            EXPECT_TRUE(rowsOfSite.count({call.title, name, occurrence}))
                << call.title << ": " << name << " #" << occurrence << " is not swept";
        }
    }

    std::printf("Fault sweep: %zu call sites in %zu rows\n", rowsOfSite.size(), std::size(kSites));
    for (const auto& [site, judged] : sitesInOrder) {
        const auto& [action, call, occurrence] = site;
        const int rows = rowsOfSite[site];
        std::printf("  %-26s %-20s %s %s %d row%s\n", action.c_str(), call.c_str(), occurrence > 1 ? "(2nd)" : "     ",
                    judged == R ? "R" : "T", rows, rows > 1 ? "s" : "");
    }
    std::printf("  judging no Windows call:");
    for (const char* action : kActionsWithoutJudgedCalls) {
        std::printf(" %s;", action);
    }
    std::printf("\n");
}

// A new action is swept as soon as it is registered: every action the editor offers has its calls
// in the sweep, or is listed among the actions that judge no Windows call.
TEST_F(FaultSweepTest, EveryActionTheEditorOffersIsSwept) {
    std::set<std::string> swept;
    for (const ActionCall& call : actionCalls()) {
        if (*call.judgedCalls != '\0') {
            swept.insert(call.title);
        }
    }
    const std::set<std::string> withoutJudgedCalls(std::begin(kActionsWithoutJudgedCalls),
                                                   std::end(kActionsWithoutJudgedCalls));
    const std::vector<host::AceMenuItem> offered = host::readAceMenu(host.library(), host::AceKind::Action);
    ASSERT_FALSE(offered.empty());
    for (const host::AceMenuItem& item : offered) {
        EXPECT_NE(swept.count(item.title) + withoutJudgedCalls.count(item.title), 0u)
            << "\"" << item.title << "\" is neither swept nor listed as judging no Windows call";
    }
}

// A call judged by its result that works but leaves an error has not failed: nothing is
// reported, and the action runs to its end.
TEST_F(FaultSweepTest, AnErrorLeftByAWorkingCallJudgedByItsResultIsNoFailure) {
    const std::vector<ActionCall> calls = actionCalls();
    size_t swept = 0;
    for (size_t row = 0; row < std::size(kSites); ++row) {
        const Site& site = kSites[row];
        // With no menu shown, the real EndMenu fails by itself; a real display would wait for a
        // user (the row where TrackPopupMenuEx returns TRUE and leaves an error stands for it).
        if (site.judged != R || std::string_view(site.call) == "EndMenu" ||
            std::string_view(site.call) == "TrackPopupMenuEx") {
            continue;
        }
        SCOPED_TRACE(std::string(site.action) + ": " + site.call + " #" + std::to_string(site.nth) +
                     " leaves an error");
        run(actionOf(calls, site.action), {{site.call, site.nth, Gives::Real, codeOfRow(row)}}, {});
        ++swept;
    }
    std::printf("Errors left by working calls judged by their result: %zu rows\n", swept);
}

// Where an action goes on after a failure, a second failure is reported too, and lastError ends
// with the second code.
TEST_F(FaultSweepTest, AnActionThatGoesOnReportsASecondFailureAfterTheFirst) {
    struct Row {
        const char* action;
        const char* first;
        const char* made;
    };
    const Row rows[] = {
        {"Add Line Break", "InsertMenuA", "InsertMenuA DrawMenuBar"},
        {"Set Default Item", "SetMenuDefaultItem", "SetMenuDefaultItem DrawMenuBar"},
        {"Solid Color", "SetMenuInfo", "CreateSolidBrush SetMenuInfo DrawMenuBar"},
        {"Set Checkmark Space", "GetMenuInfo", "GetMenuInfo DrawMenuBar"},
        {"Set Checkmark Space", "SetMenuInfo", "GetMenuInfo SetMenuInfo DrawMenuBar"},
        {"Set Maximum Height", "SetMenuInfo", "SetMenuInfo DrawMenuBar"},
        {"Bitmap Pattern", "SetMenuInfo", "LoadImageA CreatePatternBrush SetMenuInfo DrawMenuBar"},
    };
    const std::vector<ActionCall> calls = actionCalls();
    for (size_t row = 0; row < std::size(rows); ++row) {
        SCOPED_TRACE(std::string(rows[row].action) + ": " + rows[row].first + " and DrawMenuBar fail");
        const DWORD first = codeOfRow(2 * row);
        const DWORD second = codeOfRow(2 * row + 1);
        run(actionOf(calls, rows[row].action),
            {{rows[row].first, 1, Gives::Zero, first}, {"DrawMenuBar", 1, Gives::Zero, second}},
            {rows[row].made, {static_cast<int32_t>(first), static_cast<int32_t>(second)}, kNothing});
    }
}

// A stored record whose menu was destroyed behind the store's back is found as usual, and the
// Windows call on it fails with Windows' own code.
TEST_F(FaultSweepTest, ActionsOnAStoredMenuDestroyedBehindTheStoresBackReportWindowsOwnFailure) {
    struct Row {
        const char* action;
        const char* destroyed;  // File (and with it Recent) or Bar
        int survivors;          // menus the object made that outlive it
        bool reported = true;
    };
    const Row rows[] = {
        {"Delete Menu", "File", 0},
        // A menu that is gone is passed over in both destroying modes: Bar is destroyed, and
        // nothing failed.
        {"Delete All Menus / mode 0", "File", 0, false},
        {"Delete All Menus / mode 1", "File", 0, false},
        {"Add Item", "File", 0},
        {"Display Popup Menu", "File", 0},
        {"Add Submenu", "File", 0},
        {"Add Separator", "File", 0},
        {"Add Line Break", "File", 0},
        {"Delete Item", "File", 0},
        {"Set Default Item", "File", 0},
        {"Solid Color", "File", 0},
        {"Set Auto-Dismiss", "File", 0},
        {"Set Modality", "File", 0},
        {"Set Checkmark Space", "File", 0},
        {"Set Maximum Height", "File", 0},
        {"Set Text", "File", 0},
        {"Set ID", "File", 0},
        {"Set Enabled", "File", 0},
        {"Set Check", "File", 0},
        {"Set Radio Check", "File", 0},
        {"Set Highlight", "File", 0},
        {"From OS Icon", "File", 0},
        {"From Bitmap/Bank / file", "File", 0},
        {"From Bitmap/Bank / bank slot", "File", 0},
        {"Remove Item Icon", "File", 0},
        {"Set Check Icons", "File", 0},
        {"Bitmap Pattern", "File", 0},
        {"Assign Menu Bar", "Bar", 0},
    };
    const std::vector<ActionCall> calls = actionCalls();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " on a stored menu whose " + row.destroyed + " was destroyed");
        Outcome outcome;
        outcome.survivors = row.survivors;
        outcome.wineCodes = row.reported;
        const bool file = std::string_view(row.destroyed) == "File";
        run(actionOf(calls, row.action), {}, outcome, [this, file] { DestroyMenu(file ? this->file : bar); });
    }
}

// The object's end destroys its own menus without a word; one that cannot be destroyed outlives
// it, and whatever it shows stays allocated with it.
TEST_F(FaultSweepTest, AMenuThatTheObjectsEndCannotDestroyKeepsWhatItShows) {
    const std::string icon = files.bmp("end-icon.bmp");
    const std::string check = files.bmp("end-check.bmp");
    GdiLedger gdi;
    {
        HostedObject obj;
        makeStore(obj);
        obj.act("Solid Color", "File", "", 0x00FF00, 1);
        obj.act("Bitmap Pattern", "Bar", "", icon, 0);
        obj.act("From Bitmap/Bank", icon, 20, 0, "File", "Recent", 0);
        obj.act("From Bitmap/Bank", "1", 10, 0, "File", "", 0);
        obj.act("Set Check Icons", check, check, 11, 0, "File", "", 0);
        ASSERT_THAT(reportedErrors(obj), ::testing::IsEmpty());
        gdi.take(spy);
        spy.clear();
        spy.failCall("DestroyMenu", 1, FALSE, codeOfRow(0));  // File, the first menu the object made
        obj.destroy();
        EXPECT_EQ(spy.pendingFailures(), 0u);
        EXPECT_THAT(reportedErrors(obj), ::testing::IsEmpty()) << "the end reports nothing";
    }
    gdi.take(spy);
    ASSERT_TRUE(IsMenu(file));
    EXPECT_FALSE(IsMenu(bar));
    expectShownObjectsLive();
    DestroyMenu(file);
}

// Conditions and expressions report nothing: a Windows call that fails gives their failure value
// (false, -1 or the empty text), although the menu or item would give another answer.
TEST_F(FaultSweepTest, AFailingCallOfAQueryGivesItsFailureValueAndReportsNothing) {
    struct Row {
        host::AceKind kind;
        const char* ace;
        std::vector<Value> args;
        const char* call;
        int nth;
        uint32_t gives;  // the failing call's result
        Value answer;    // the query's failure value
    };
    using host::AceKind;
    const uint32_t kMinusOne = 0xFFFFFFFFu;
    const Row rows[] = {
        {AceKind::Condition, "Menu Auto-Dismisses", {"File"}, "GetMenuInfo", 1, 0, 0},
        {AceKind::Condition, "Menu is Modeless", {"File"}, "GetMenuInfo", 1, 0, 0},
        {AceKind::Condition, "Item is Enabled", {10, 0, "File", ""}, "GetMenuItemInfoA", 1, 0, 0},
        {AceKind::Condition, "Item is Checked", {10, 0, "File", ""}, "GetMenuItemInfoA", 1, 0, 0},
        {AceKind::Condition, "Item Icon", {11, 0, "File", ""}, "GetMenuItemInfoA", 1, 0, 0},
        {AceKind::Condition, "Checked Icon", {10, 0, "File", ""}, "GetMenuItemInfoA", 1, 0, 0},
        {AceKind::Condition, "Unchecked Icon", {10, 0, "File", ""}, "GetMenuItemInfoA", 1, 0, 0},
        {AceKind::Expression, "MaxHeight(", {"File", ""}, "GetMenuInfo", 1, 0, -1},
        {AceKind::Expression, "CheckSpace(", {"File", ""}, "GetMenuInfo", 1, 0, -1},
        {AceKind::Expression, "IDToPos(", {"File", "", 11}, "GetMenuItemCount", 1, kMinusOne, -1},
        {AceKind::Expression, "IDToPos(", {"File", "", 11}, "GetMenuItemInfoA", 2, 0, -1},  // where 11 is
        {AceKind::Expression, "PosToID(", {"File", "", 0}, "GetMenuItemInfoA", 1, 0, -1},
        {AceKind::Expression, "ItemText$(", {"File", "", 10, 0}, "GetMenuStringA", 1, 0, ""},
        {AceKind::Expression, "ItemKeyAccelText$(", {"File", "", 10, 0}, "GetMenuStringA", 1, 0, ""},
        {AceKind::Expression, "ItemType(", {"File", "", 12, 0}, "GetMenuItemInfoA", 1, 0, -1},
        {AceKind::Expression, "ItemSubmenu$(", {"File", "", 12, 0}, "GetMenuItemInfoA", 1, 0, ""},
        {AceKind::Expression, "LastError$(", {}, "FormatMessageA", 1, 0, ""},
    };
    const std::string check = files.bmp("query-check.bmp");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.ace) + ": " + row.call + " #" + std::to_string(row.nth) + " fails");
        StoreInvariants store;
        HostedObject obj;
        makeStore(obj);
        // Every query below would give another answer.
        obj.act("Set Auto-Dismiss", "File", 1);
        obj.act("Set Modality", "File", 1);
        obj.act("Set Maximum Height", "File", "", 300, 0);
        obj.act("Set Text", 10, 0, "Open", "Ctrl+O", "File", "");
        obj.act("Set Check", 10, 0, 1, "File", "");
        obj.act("Set Check Icons", check, check, 10, 0, "File", "", 0);
        obj.act("Delete Menu", "Nope", 0);  // lastError 2, which has a text
        store.take(spy);
        obj.clearTriggers();

        const auto ask = [&] {
            return row.kind == AceKind::Condition ? Value(obj.callCondition(row.ace, row.args) ? 1 : 0)
                                                  : obj.callExpression(row.ace, row.args);
        };
        EXPECT_NE(ask(), row.answer) << "the answer when the call works";
        spy.failCall(row.call, row.nth, row.gives, codeOfRow(0));
        const Value answer = ask();
        EXPECT_EQ(spy.pendingFailures(), 0u) << "the query never made the call";
        spy.clearFailures();
        EXPECT_EQ(answer, row.answer);
        EXPECT_THAT(obj.triggeredConditions(), ::testing::IsEmpty());
        EXPECT_TRUE(store.hold(obj, spy));
        spy.clear();
    }
}

// Calls whose failure the actions do not judge: nothing is reported, the action goes on, and the
// store keeps its rules.
TEST_F(FaultSweepTest, AFailingCallThatIsNotJudgedIsNotReported) {
    struct Row {
        const char* action;
        const char* call;
        int nth;
        const char* standIn;
    };
    const Row rows[] = {
        {"Display Popup Menu / at the cursor", "GetCursorPos", 1, "TrackPopupMenuEx"},
        {"Display Popup Menu", "SetForegroundWindow", 1, "TrackPopupMenuEx"},
        {"Load Menu Bar", "GetMenuItemCount", 1, nullptr},
        {"Load Menu Bar", "GetSubMenu", 1, nullptr},
        {"Assign Menu Bar", "DestroyMenu", 1, nullptr},  // the application's bar is not destroyed
        {"Remove Menu Bar", "DestroyMenu", 1, nullptr},
        {"Revert Window Menu", "GetSystemMenu", 1, nullptr},
        {"From OS Icon", "GetMenuItemInfoA", 1, nullptr},  // what the item showed is read first
        {"Remove Item Icon", "GetMenuItemInfoA", 1, nullptr},
        {"Delete Item", "GetMenuItemInfoA", 1, nullptr},
        {"Solid Color", "GetMenuInfo", 1, nullptr},  // the background shown before is read first
    };
    const std::vector<ActionCall> calls = actionCalls();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + ": " + row.call + " #" + std::to_string(row.nth) + " fails");
        std::vector<Injection> injections;
        if (row.standIn) {
            injections.push_back({row.standIn, 1, Gives::One, 0});
        }
        injections.push_back({row.call, row.nth, Gives::Zero, codeOfRow(0)});
        run(actionOf(calls, row.action), injections, {});
    }
}

// A menu deleted while the window's menu loop shows it is destroyed back in the host's message
// loop, from a thread timer. When SetTimer fails (the thread has no room for another timer), the
// destruction is made at the next message the DLL sees, at a display's return or at the object's
// end: it never waits for ever.
TEST_F(FaultSweepTest, AWaitingDestructionWithoutItsTimerIsStillMade) {
    enum class Then { AnotherMessage, ADisplayReturns, TheObjectEnds };
    const std::pair<const char*, Then> rows[] = {
        {"the next message", Then::AnotherMessage},
        {"a display's return", Then::ADisplayReturns},
        {"the object's end", Then::TheObjectEnds},
    };
    for (const auto& [row, then] : rows) {
        SCOPED_TRACE(row);
        auto obj = std::make_unique<HostedObject>(host);
        const HMENU file = makePopup(*obj, spy, "File");
        obj->act("Add Item", 10, "Open", "File", "", -1, 1, "");
        obj->act("Create Popup Menu", "Other");
        obj->act("Add Item", 20, "Twenty", "Other", "", -1, 1, "");
        host.forwardToWindowProc(WM_ENTERMENULOOP, FALSE, 0);
        host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        obj->act("Delete Menu", "File", 0);
        spy.clear();
        spy.failCall("SetTimer", 1, 0, ERROR_NOT_ENOUGH_QUOTA);
        host.forwardToWindowProc(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        host.forwardToWindowProc(WM_EXITMENULOOP, FALSE, 0);
        ASSERT_EQ(spy.count("SetTimer"), 1u);
        EXPECT_TRUE(IsMenu(file)) << "destroyed inside the menu loop's last message";
        EXPECT_THAT(reportedErrors(*obj), ::testing::IsEmpty()) << "the object's own timer reports nothing";
        switch (then) {
            case Then::AnotherMessage:
                host.forwardToWindowProc(WM_MOUSEMOVE, 0, 0);
                break;
            case Then::ADisplayReturns:
                spy.failCall("TrackPopupMenuEx", 1, TRUE, 0);  // a display that Windows does not show
                obj->act("Display Popup Menu", "Other", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
                break;
            case Then::TheObjectEnds:
                obj.reset();
                break;
        }
        EXPECT_FALSE(IsMenu(file));
    }
}

}  // namespace
}  // namespace tarnwick::test
