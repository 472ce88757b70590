// The object's vocabulary: one registration per ACE, each kind in one constant list whose order
// gives the index (and with it the menu id), and the editor's three menu trees, which name the ACEs.
// A registration gives the title (the text of its item in the editor's menu), the display string
// or keyword, and one title for each host parameter that the routine's signature reads. Tarnwick
// with extras appends its own after the last of each kind (frame/extras/extension_tables.h).
#include "actions/app_menus.h"
#include "actions/icons.h"
#include "actions/item_state.h"
#include "actions/items.h"
#include "actions/menus.h"
#include "actions/popup.h"
#include "actions/styles.h"
#include "events/error_handling.h"
#include "events/menu_events.h"
#include "frame/ace_entry.h"
#include "frame/editor_menus.h"
#include "queries/expressions.h"
#include "queries/state_conditions.h"
// The build's own registrations after the fixed vocabulary: none (frame/fixed/), or Tarnwick with
// extras' (frame/extras/), whichever folder src/CMakeLists.txt puts on the build's include path.
#include "extension_tables.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace tarnwick {
namespace {

// Parameter titles that several ACEs share.
constexpr const char* kAnyItemId = "Item Identifier (Use -1 for Any ID)";
// Tells the user that a blank name matches any menu. The text promises this only in the editor, so
// each routine registered with it has to treat an empty name that way itself. ACEs that need one
// particular menu take kMenuName instead.
constexpr const char* kAnyMenu = "Menu Name (Leave Blank for Any Menu)";
// Gives no hint about blanks, unlike kAnyMenu. It serves both conditions and expressions, so a
// change of wording here shows in both kinds.
constexpr const char* kMenuName = "Menu Name";
// The words "Next Parameter" hold only while kPositionMethod directly follows this title in a
// registration. The item conditions keep that order: item is %0, method is %1 and menu is %2,
// which is why their display strings jump from %0 to %2.
constexpr const char* kItemToTest = "Item to Test (Next Parameter Determines Meaning)";
// Says how the number in a neighbouring item or position parameter is read. With 0, the value 3
// means the item whose identifier is 3; with 1, it means the item at position 3. The ACEs that add
// items also use it for appending, where their position title asks for -1 together with method 1.
constexpr const char* kPositionMethod = "Position Method (0=Identifier, 1=Position)";
// Used by conditions and actions, where the menu comes after the item and its position method. The
// expressions put the menu first and use kMenuContainingTheItem.
constexpr const char* kMenuContainingItem = "Menu Containing Item";
// The blank hint matters because this parameter narrows the menu named just before it: an empty
// name means the menu itself, any other name one of its submenus. In the registrations that use
// it, it directly follows the title of that menu.
constexpr const char* kSubmenuOrRoot = "Submenu of Menu (Leave Blank for Root Menu)";
// Shared by the four actions that bring a stored menu into being: the two that create one and the
// two that load one from the application. The name given here is what later ACEs use to refer to
// that menu.
constexpr const char* kNewMenuName = "Name of New Menu";
// Used where stored menus are deleted. Both display strings show the value, as %1 for one menu and
// as %0 for all menus, so the user can see the choice in the event line.
constexpr const char* kDeleteInMemory = "Delete in Memory? (Advanced, Default=0)";
// Differs from kDeleteInMemory in that it concerns the menu being replaced or taken off the
// window, not a stored menu picked by name. The display strings of the two actions that use it
// leave the value out.
constexpr const char* kDeleteOldMenu = "Delete Old Menu in Memory? (Advanced, Default=0)";
// Names the menu whose settings change. In most of these actions it comes first and is %0; in
// setDefaultItem it follows the item and the position method, so the display string has it as %2.
constexpr const char* kMenuToModify = "Menu to Modify";
// The same role as kSubmenuOrRoot but without the hint about blanks. The expressions use this
// shorter form for their submenu argument, and so do the two background actions, solidColor and
// bitmapPattern.
constexpr const char* kSubmenuOfMenu = "Submenu of Menu";
// Stands last in the registrations that use it, after the value being set. None of their display
// strings refers to it, so the event line reads the same for 0 and for 1.
constexpr const char* kApplyToSubmenus = "Apply to Submenus? (0=No, 1=Yes)";
// Like kItemToTest, it must have kPositionMethod right behind it. In setText the parameters run
// item %0, method %1, text %2, accelerator %3, menu %4 and submenu %5, and the display string
// picks %0, %2, %4 and %5.
constexpr const char* kItemToModify = "Item to Modify (Next Parameter Determines Meaning)";
// Optional text that the display strings of addItem and setText do not show. It is the last
// parameter of addItem but the fourth of setText, so its place has to be taken from the routine's
// signature and not from habit.
constexpr const char* kAccelerator = "Keyboard Accelerator (Leave Blank for None)";
// Here the icon source comes before the item, so the numbers move up by one against the other item
// actions. In fromOsIcon the icon is %0, the item %1, the method %2 and the menu %3;
// kPositionMethod still has to follow the item directly.
constexpr const char* kItemToSetIconOf = "Item to Set Icon of (Next Parameter Determines Meaning)";
// Closes the parameter list of the actions that load icons from bitmaps. The background pattern is
// loaded from a bitmap too, but its registration has no such parameter.
constexpr const char* kTransparency = "Use 1st Pixel for Transparency? (0=No, 1=Yes)";
// The form used by expressions that look at one item. They take the menu first, then the submenu,
// then the item, the reverse of the order in the conditions and actions.
constexpr const char* kMenuContainingTheItem = "Menu Containing the Item";
// Used instead of kMenuName by the expressions that deal in item rectangles and screen points, to
// tell the user that a popup menu is expected.
constexpr const char* kPopupMenuName = "Popup Menu Name";
// Says nothing of how the value is read, because in the expressions that use it
// kPositionMethodOnly is the next argument and settles that.
constexpr const char* kItem = "Item";
// The item rectangle expressions read this as a position and have no method argument, so an
// identifier must first be turned into a position, for instance with IDToPos.
constexpr const char* kItemPosition = "Item Position";
// The expressions' short form of kPositionMethod, without the list of values; the numbers follow
// the same 0 and 1 scheme. In DefaultItem there is no item argument before it, since the item is
// what the expression returns.
constexpr const char* kPositionMethodOnly = "Position Method";

// clang-format off
constexpr AceRegistration kFixedConditions[] = {
    condition<onError>(kTriggered, "On Error", "%o: On Error %0", "Error Code (Use -1 for Any Error)"),
    condition<onPopupItemSelected>(kTriggered, "On Popup Item Selected", "%o: On Item %0 Selected from Menu %1",
        kAnyItemId, kAnyMenu),
    condition<onPopupCanceled>(kTriggered, nullptr, "%o: On Popup Menu %0 Canceled", kAnyMenu),
    condition<menuExists>(kTestsState, "Menu Exists", "%o: Menu %0 is a Stored Menu", kMenuName),
    condition<submenuExists>(kTestsState, "Submenu Exists", "%o: Menu %0 has Submenu %1",
        kMenuName, "Submenu to Test For"),
    condition<menuIsPopup>(kTestsState, "Menu is Popup", "%o: Menu %0 is a Popup Menu", kMenuName),
    condition<menuAutoDismisses>(kTestsState, "Menu Auto-Dismisses", "%o: Menu %0 Auto-Dismisses", kMenuName),
    condition<menuIsModeless>(kTestsState, "Menu is Modeless", "%o: Menu %0 is Modeless", kMenuName),
    condition<itemIsEnabled>(kTestsState, "Item is Enabled", "%o: Item %0 is Enabled in Menu %2",
        kItemToTest, kPositionMethod, kMenuContainingItem, kSubmenuOrRoot),
    condition<itemIsChecked>(kTestsState, "Item is Checked", "%o: Item %0 is Checked in Menu %2",
        kItemToTest, kPositionMethod, kMenuContainingItem, kSubmenuOrRoot),
    condition<itemIcon>(kTestsState, "Item Icon", "%o: Item %0 has an Item Icon in Menu %2",
        kItemToTest, kPositionMethod, kMenuContainingItem, kSubmenuOrRoot),
    condition<checkedIcon>(kTestsState, "Checked Icon", "%o: Item %0 has a Checked Icon in Menu %2",
        kItemToTest, kPositionMethod, kMenuContainingItem, kSubmenuOrRoot),
    condition<uncheckedIcon>(kTestsState, "Unchecked Icon", "%o: Item %0 has an Unchecked Icon in Menu %2",
        kItemToTest, kPositionMethod, kMenuContainingItem, kSubmenuOrRoot),
    condition<onItemRightClicked>(kTriggered, "On Item Right-Clicked", "%o: On Item %0 Right-Clicked in Menu %1",
        kAnyItemId, kAnyMenu),
    condition<popupIsOpen>(kTestsState, "Popup is Open", "%o: Popup Menu %0 is Open", kAnyMenu),
    condition<onMenuBarItemSelected>(kTriggered, "On Menu Bar Item Selected", "%o: On Item %0 Selected From Menu Bar",
        kAnyItemId),
    condition<onWindowMenuItemSelected>(kTriggered, "On Window Menu Item Selected",
        "%o: On Item %0 Selected From Window Menu", kAnyItemId),
    condition<onItemRollover>(kTriggered, "On Item Rollover", "%o: On Item %0 Rolled Over in Menu %1",
        kAnyItemId, kAnyMenu),
};
// clang-format on

// clang-format off
constexpr AceRegistration kFixedActions[] = {
    action<createPopupMenu>("Create Popup Menu", "Create Popup Menu %0", kNewMenuName),
    action<createMenuBar>("Create Menu Bar", "Create Menu Bar %0", kNewMenuName),
    action<loadMenuBar>("Load Menu Bar", "Create Menu %0 From the Application's Menu Bar", kNewMenuName),
    action<loadWindowMenu>("Load Window Menu", "Create Menu %0 From the Application's Window Menu", kNewMenuName),
    action<deleteMenu>("Delete Menu", "Delete Menu %0 (Delete in Memory = %1)",
        "Name of Menu to Delete", kDeleteInMemory),
    action<deleteAllMenus>("Delete All Menus", "Delete all Stored Menus (Delete in Memory = %0)", kDeleteInMemory),
    action<addItem>("Add Item", "Add New Item with ID %0 and Text %1 to %2 (Submenu %3), at %4",
        "Identifier of New Item (Must be 1 or Greater)", "Text of New Item", "Menu to Add Item To", kSubmenuOrRoot,
        "Position of New Item (To Append, Put -1 Here and 1 for the Next Param)", kPositionMethod, kAccelerator),
    action<displayPopupMenu>("Display Popup Menu", "Display Menu %0 at (%1,%2)",
        "Menu to Display", "X Position on Screen (Use -1 for Mouse Position)",
        "Y Position on Screen (Use -1 for Mouse Position)", "Horizontal Alignment (0=Left, 1=Center, 2=Right)",
        "Vertical Alignment (0=Top, 1=Middle, 2=Bottom)", "Compensation Direction (0=Horz. 1=Vert.)",
        "Horizontal Animation (0=None, 1=LTR, 2=RTL)", "Vertical Animation (0=None, 1=TTB, 2=BTT)",
        "Allow Right-Click Select? (0=No, 1=Yes)", "Show If Other Menus are Open? (0=No, 1=Yes)",
        "Right-to-Left Layout? (0=No, 1=Yes)", "Make Compatible with the System Tray? (0=No, 1=Yes)"),
    action<addSubmenu>("Add Submenu", "Add New Submenu %1 with ID %0 (Text %2) to %3 (Submenu %4)",
        "Identifier of New Submenu (Must be 1 or Greater)", "Name of New Submenu", "Text of New Submenu",
        "Menu to Add Submenu To", kSubmenuOrRoot,
        "Position of New Submenu (To Append, Put -1 Here and 1 for the Next Param)", kPositionMethod),
    action<addSeparator>("Add Separator", "Add New Separator with ID %0 to %1 (Submenu %2) at %3",
        "Identifier of New Separator (Must be 1 or Greater)", "Menu to Add Separator To", kSubmenuOrRoot,
        "Position of New Separator (To Append, Put -1 Here and 1 for the Next Param)", kPositionMethod),
    action<addLineBreak>("Add Line Break", "Add New Line Break with ID %0 to %1 (Submenu %2) at %3 (Style %5)",
        "Identifier of New Line Break (Must be 1 or Greater)", "Menu to Add Line Break To", kSubmenuOrRoot,
        "Position of New Line Break (To Append, Put -1 Here and 1 for the Next Param)", kPositionMethod,
        "Style (0=No Bar, 1=Bar)"),
    action<deleteItem>("Delete Item", "Delete Item %0 from %2 (Submenu %3)",
        "Item to Delete (Next Parameter Determines Meaning)", kPositionMethod, "Menu to Delete From", kSubmenuOrRoot),
    action<setDefaultItem>("Set Default Item", "Set Item %0 as the Default Item of %2 (Submenu %3)",
        "Item to Set as Default (Use -1 for No Default Item)", kPositionMethod, kMenuToModify, kSubmenuOrRoot),
    action<solidColor>("Solid Color", "Set Background Color of %0 (Submenu %1) to %2",
        kMenuToModify, kSubmenuOfMenu, "Background Color (Use GetRGB() if Necessary)", kApplyToSubmenus),
    action<setAutoDismiss>("Set Auto-Dismiss", "Set Auto-Dismiss Option of %0 to %1",
        kMenuToModify, "Use Auto-Dismiss? (0=No, 1=Yes)"),
    action<setModality>("Set Modality", "Set Modality Option of %0 to %1",
        kMenuToModify, "Modeless Menu? (0=No, 1=Yes)"),
    action<setCheckmarkSpace>("Set Checkmark Space", "Set Checkmark Space Option of %0 (Submenu %1) to %2",
        kMenuToModify, kSubmenuOrRoot, "Remove Checkmark Space? (0=Never, 1=Always, 2=Only if has Icon)",
        kApplyToSubmenus),
    action<setMaximumHeight>("Set Maximum Height", "Set Maximum Height of %0 (Submenu %1) to %2",
        kMenuToModify, kSubmenuOrRoot, "Maximum Height (Use 0 for Screen Height)", kApplyToSubmenus),
    action<setExclusionRectangle>("Set Exclusion Rectangle", "Set Exclusion Rectangle of %0 to (%1, %2) - (%3, %4)",
        kMenuToModify, "Left Boundry", "Top Boundry", "Right Boundry", "Bottom Boundry"),
    action<removeExclusionRectangle>("Remove Exclusion Rectangle", "Remove Exclusion Rectangle from %0", "Menu to Use"),
    action<setText>("Set Text", "Set Text of Item %0 to %2 for %4 (Submenu %5)",
        kItemToModify, kPositionMethod, "Text", kAccelerator, kMenuContainingItem, kSubmenuOrRoot),
    action<setId>("Set ID", "Set Identifier of Item %0 to %2 for %3 (Submenu %4)",
        kItemToModify, kPositionMethod, "New Identifier (Must be 1 or Greater)", kMenuContainingItem, kSubmenuOrRoot),
    action<setEnabled>("Set Enabled", "Set State of Item %0 to %2 for %3 (Submenu %4)",
        kItemToModify, kPositionMethod, "State (0=Disabled, 1=Enabled, 2=Toggle)", kMenuContainingItem, kSubmenuOrRoot),
    action<setCheck>("Set Check", "Set Check of Item %0 to %2 for %3 (Submenu %4)",
        "Item to Check (Next Parameter Determines Meaning)", kPositionMethod,
        "Check (0=Unchecked, 1=Checked, 2=Toggle)", kMenuContainingItem, kSubmenuOrRoot),
    action<setRadioCheck>("Set Radio Check", "Radio Check Item %0 in Group %1 to %2, for %4 (Submenu %5)",
        "Item to Check", "First Item in Radio Group", "Last Item in Radio Group",
        "Position Method for Previous 3 (0=Identifier, 1=Position)", kMenuContainingItem, kSubmenuOrRoot),
    action<setHighlight>("Set Highlight", "Set Highlight of Item %0 to %2 for %3 (Submenu %4)",
        "Item to Highlight (Next Parameter Determines Meaning)", kPositionMethod,
        "Highlight (0=Unhighlighted, 1=Highlighted, 2=Toggle)", kMenuContainingItem, kSubmenuOrRoot),
    action<fromOsIcon>("From OS Icon", "Load OS Icon %0 for Item %1 in %3 (Submenu %4)",
        "OS Icon (Use the Object's Expressions)", kItemToSetIconOf, kPositionMethod, kMenuContainingItem,
        kSubmenuOrRoot),
    action<fromBitmapOrBank>("From Bitmap/Bank", "Load Icon from %0 for Item %1 in %3 (Submenu %4)",
        "Full Path to Bitmap, or 1-Based Number of Icon Bank Slot", kItemToSetIconOf, kPositionMethod,
        kMenuContainingItem, kSubmenuOrRoot, kTransparency),
    action<removeItemIcon>("Remove Item Icon", "Remove Icon from Item %0 in %2 (Submenu %3)",
        "Item to Remove Icon from (Next Parameter Determines Meaning)", kPositionMethod, kMenuContainingItem,
        kSubmenuOrRoot),
    action<setCheckIcons>("Set Check Icons", "Load Checkmark Icons for Item %1 in %3 (Submenu %4)",
        "Full Path to \"Checked\" Bitmap (Leave Blank for Default)",
        "Full Path to \"Unchecked\" Bitmap (Leave Blank for None)", kItemToSetIconOf, kPositionMethod,
        kMenuContainingItem, kSubmenuOrRoot, kTransparency),
    action<closePopupMenu>("Close Popup Menu", "Close Active Popup Menu(s)"),
    action<assignMenuBar>("Assign Menu Bar", "Assign Menu Bar %0 to the Application Window",
        "Menu Bar", kDeleteOldMenu),
    action<removeMenuBar>("Remove Menu Bar", "Remove the Menu Bar from the Application Window", kDeleteOldMenu),
    action<revertWindowMenu>("Revert Window Menu", "Revert the Application's Window Menu"),
    action<addToBank>("Add to Bank", "Add Icon %0 to Icon Bank", "Full Path to Bitmap File", kTransparency),
    action<removeFromBank>("Remove from Bank", "Remove Icon %0 from Icon Bank", "Index of Icon in Bank (1-Based)"),
    action<clearBank>("Clear Bank", "Clear Icon Bank"),
    action<bitmapPattern>("Bitmap Pattern", "Set Background of %0 (Submenu %1) to Pattern %2",
        kMenuToModify, kSubmenuOfMenu, "Full Path to Bitmap File to use as Pattern", kApplyToSubmenus),
};
// clang-format on

// clang-format off
constexpr AceRegistration kFixedExpressions[] = {
    field<&RunData::lastError>("Error Number", "LastError("),
    expression<errorString>("Error String", "LastError$("),
    expression<defaultItem>("Default Item", "DefaultItem(", kMenuName, kSubmenuOfMenu, kPositionMethodOnly),
    expression<maxHeight>("Maximum Height", "MaxHeight(", kMenuName, kSubmenuOfMenu),
    expression<exclusionRectSide<&RECT::left>>("Left Side", "ExcRectLeft(", kMenuName),
    expression<exclusionRectSide<&RECT::top>>("Top Side", "ExcRectTop(", kMenuName),
    expression<exclusionRectSide<&RECT::right>>("Right Side", "ExcRectRight(", kMenuName),
    expression<exclusionRectSide<&RECT::bottom>>("Bottom Side", "ExcRectBottom(", kMenuName),
    expression<storedMenuAt>("Stored Menu at", "StoredMenuAt$(", "Index"),
    expression<storedSubmenuAt>("Stored Submenu at", "StoredSubmenuAt$(", kMenuName, "Index of Submenu"),
    expression<totalStoredMenus>("Total Stored Menus", "TotalStoredMenus("),
    expression<totalItems>("Total Menu Items", "TotalItems(", kMenuName, kSubmenuOfMenu),
    expression<grandTotalItems>("Item Grand Total", "GrandTotalItems(", kMenuName),
    expression<totalSubmenus>("Total Submenus", "TotalSubmenus(", kMenuName),
    expression<idToPos>("ID to Position", "IDToPos(", kMenuContainingTheItem, kSubmenuOfMenu, "Item Identifier"),
    expression<posToId>("Position to ID", "PosToID(", kMenuContainingTheItem, kSubmenuOfMenu, "0-Based Position"),
    expression<itemText>("Text of Item", "ItemText$(",
        kMenuContainingTheItem, kSubmenuOfMenu, kItem, kPositionMethodOnly),
    expression<itemType>("Item Type", "ItemType(", kMenuContainingTheItem, kSubmenuOfMenu, kItem, kPositionMethodOnly),
    expression<itemSubmenu>("Contained Submenu", "ItemSubmenu$(",
        kMenuContainingTheItem, kSubmenuOfMenu, kItem, kPositionMethodOnly),
    expression<itemRectSideOf<&RECT::left>>("Left Side", "ItemRectLeft(",
        kPopupMenuName, kSubmenuOfMenu, kItemPosition),
    expression<itemRectSideOf<&RECT::top>>("Top Side", "ItemRectTop(", kPopupMenuName, kSubmenuOfMenu, kItemPosition),
    expression<itemRectSideOf<&RECT::right>>("Right Side", "ItemRectRight(",
        kPopupMenuName, kSubmenuOfMenu, kItemPosition),
    expression<itemRectSideOf<&RECT::bottom>>("Bottom Side", "ItemRectBottom(",
        kPopupMenuName, kSubmenuOfMenu, kItemPosition),
    expression<itemAtPoint>("Item at Point", "ItemAtPoint(",
        kPopupMenuName, kSubmenuOfMenu, "X Position (On Screen)", "Y Position (On Screen)"),
    field<&RunData::lastPopupMenu>("Last Popup Menu", "LastPopupMenu$("),
    field<&RunData::lastPopupItem>("Last Selected Item", "LastPopupItem("),
    field<&RunData::lastMenuBarItem>("Last Selected Menu Bar Item", "LastMenuBarItem("),
    field<&RunData::lastWindowMenuItem>("Last Selected Window Menu Item", "LastWindowMenuItem("),
    constant<8>("Window Menu Close Button", "OSIconWMClose("),  // HBMMENU_POPUP_CLOSE
    constant<11>("Window Menu Minimize Button", "OSIconWMMini("),  // HBMMENU_POPUP_MINIMIZE
    constant<10>("Window Menu Maximize Button", "OSIconWMMaxi("),  // HBMMENU_POPUP_MAXIMIZE
    constant<9>("Window Menu Restore Button", "OSIconWMRest("),  // HBMMENU_POPUP_RESTORE
    constant<5>("Menu Bar Close Button", "OSIconMBClose("),  // HBMMENU_MBAR_CLOSE
    constant<6>("MB Close Button, Disabled", "OSIconMBCloseD("),  // HBMMENU_MBAR_CLOSE_D
    constant<3>("Menu Bar Minimize Button", "OSIconMBMini("),  // HBMMENU_MBAR_MINIMIZE
    constant<7>("MB Minimize Button, Disabled", "OSIconMBMiniD("),  // HBMMENU_MBAR_MINIMIZE_D
    constant<2>("Menu Bar Restore Button", "OSIconMBRest("),  // HBMMENU_MBAR_RESTORE
    constant<SC_CLOSE>("Close", "WMIDClose("),
    constant<SC_MINIMIZE>("Minimize", "WMIDMinimize("),
    constant<SC_MAXIMIZE>("Maximize", "WMIDMaximize("),
    constant<SC_RESTORE>("Restore", "WMIDRestore("),
    constant<SC_MOVE>("Move", "WMIDMove("),
    constant<SC_SIZE>("Size", "WMIDSize("),
    constant<SC_NEXTWINDOW>("Next Window", "WMIDNextWnd("),
    constant<SC_PREVWINDOW>("Previous Window", "WMIDPrevWnd("),
    constant<SC_TASKLIST>("Start Menu", "WMIDStartMenu("),
    constant<SC_SCREENSAVE>("Screensaver", "WMIDScrnSvr("),
    expression<checkSpace>("Checkmark Space", "CheckSpace(", kMenuName, kSubmenuOfMenu),
    field<&RunData::lastPopupRightClick>("Last Right-Clicked Item", "LastPopupRightClick("),
    expression<itemKeyAccelText>("Accelerator Text", "ItemKeyAccelText$(",
        kMenuContainingTheItem, kSubmenuOfMenu, kItem, kPositionMethodOnly),
    expression<frameToScreenOn<&POINT::x>>("Convert Frame to Screen X", "FrameToScreenX(",
        "X-Coordinate (In Frame)", "Type XMouse Here"),
    expression<frameToScreenOn<&POINT::y>>("Convert Frame to Screen Y", "FrameToScreenY(",
        "Y-Coordinate (In Frame)", "Type YMouse Here"),
    field<&RunData::lastRolloverItem>("Last Rolled-Over Item", "LastRolloverItem("),
    field<&RunData::lastRolloverMenu>("Menu of Rolled-Over Item", "LastRolloverMenu("),
    field<&RunData::lastPopupRCMenu>("Last Right-Clicked Menu", "LastPopupRCMenu("),
};
// clang-format on

// A kind's whole list: the fixed vocabulary at its indices, then the extras.
template <typename T, size_t N, size_t M>
consteval std::array<T, N + M> joined(const T (&fixed)[N], const std::array<T, M>& added) {
    std::array<T, N + M> all{};
    std::copy(std::begin(fixed), std::end(fixed), all.begin());
    std::copy(added.begin(), added.end(), all.begin() + N);
    return all;
}

constexpr auto kConditionRegistrations = joined(kFixedConditions, extension::kConditions);
constexpr auto kActionRegistrations = joined(kFixedActions, extension::kActions);
constexpr auto kExpressionRegistrations = joined(kFixedExpressions, extension::kExpressions);

// Every parameter title of a kind's registrations, in the order of their index and places.
template <size_t N>
consteval size_t titleCount(const std::array<AceRegistration, N>& registrations) {
    size_t count = 0;
    for (const AceRegistration& registration : registrations) {
        count += registration.ace.paramCount;
    }
    return count;
}

template <size_t T, size_t N>
consteval std::array<const char*, T> titlesOf(const std::array<AceRegistration, N>& registrations) {
    std::array<const char*, T> titles{};
    size_t next = 0;
    for (const AceRegistration& registration : registrations) {
        for (size_t place = 0; place < registration.ace.paramCount; ++place) {
            titles[next++] = registration.paramTitles[place];
        }
    }
    return titles;
}

// The ACEs, each pointing at its own titles in the kind's list.
template <size_t N, size_t T>
consteval std::array<AceDef, N> acesOf(const std::array<AceRegistration, N>& registrations,
                                       const std::array<const char*, T>& titles) {
    std::array<AceDef, N> aces{};
    size_t next = 0;
    for (size_t index = 0; index < N; ++index) {
        aces[index] = registrations[index].ace;
        aces[index].paramTitles = titles.data() + next;
        next += aces[index].paramCount;
    }
    return aces;
}

constexpr auto kConditionTitles = titlesOf<titleCount(kConditionRegistrations)>(kConditionRegistrations);
constexpr auto kActionTitles = titlesOf<titleCount(kActionRegistrations)>(kActionRegistrations);
constexpr auto kExpressionTitles = titlesOf<titleCount(kExpressionRegistrations)>(kExpressionRegistrations);
constexpr auto kConditions = acesOf(kConditionRegistrations, kConditionTitles);
constexpr auto kActions = acesOf(kActionRegistrations, kActionTitles);
constexpr auto kExpressions = acesOf(kExpressionRegistrations, kExpressionTitles);

// The editor's menu trees. An item names its ACE by title, an expression by keyword, since
// several expressions share a title ("Left Side"); its menu id and text come from the registration.
// A name that no ACE has, or that two have, stops the build, and so does a titled ACE left out.
constexpr MenuStep sub(const char* title) {
    // Starts a submenu that holds the steps up to its matching end(). The title is free text and
    // is compared with no ACE, so different trees can reuse one, as with "Stored Menus" and "Popup
    // Menus". Id 0 is a filler; only Item steps carry an id that is looked at.
    return {StepKind::Open, 0, title};
}
// Closes the submenu opened last, so steps nest like brackets. The static_asserts below count Item
// steps alone and say nothing about nesting, so when steps move, each sub() has to keep its own
// end(); the indentation of the trees mirrors the depth.
constexpr MenuStep end() {
    return {StepKind::Close, 0, nullptr};
}
// Belongs to the level that is open at that point. Having no title and id 0, it plays no part in
// the check that matches ACEs with tree items.
constexpr MenuStep separator() {
    return {StepKind::Separator, 0, nullptr};
}

// Turns a name into a finished step while compiling, so no search is left for run time and ids are
// never typed by hand. The id is menuBase plus the place in the table: "Submenu Exists" is entry 4
// of kConditions, so its step gets kConditionMenuBase + 4. Reordering a table therefore renumbers
// the items without any edit to the trees.
consteval MenuStep itemNamed(std::span<const AceDef> aces, uint16_t menuBase, bool byKeyword, std::string_view name) {
    // Serves as a flag that a match has been seen. It points at the local step and is only tested
    // for null, never handed out.
    const MenuStep* found = nullptr;
    MenuStep step{};
    // Runs on after a match instead of stopping, because a second entry with the same name can
    // only be noticed by looking at the rest of the table.
    for (size_t index = 0; index < aces.size(); ++index) {
        // For expressions the display field holds the keyword, such as "MaxHeight(", which makes
        // it usable as a key; for conditions and actions it holds a sentence with placeholders, so
        // they are looked up by title.
        const char* key = byKeyword ? aces[index].display : aces[index].title;
        // The null test has to come first: an ACE may have no title, and comparing a string_view
        // with a null pointer is undefined. Such an entry is passed over and can never be found by
        // title. The comparison is exact, including case, spaces and the opening bracket of a
        // keyword.
        if (key && name == key) {
            if (found) {
                // A throw cannot be part of a constant expression, so reaching it in a consteval
                // function is a compile error at the call, and the text shows up in the
                // diagnostic. Nothing is thrown at run time.
                throw "two ACEs answer to this name";
            }
            // The sum has type size_t, hence the explicit cast to the 16 bits of a menu id. The
            // text is the title even when the search went by keyword: "ExcRectLeft(" yields an
            // item that reads "Left Side".
            step = {StepKind::Item, static_cast<uint16_t>(menuBase + index), aces[index].title};
            found = &step;
        }
    }
    // Can be decided only after the whole table has been seen. It catches a misspelt name in a
    // tree, and also a title changed in the registration but not in the tree.
    if (!found) {
        throw "no ACE answers to this name";
    }
    // Returned by value, so the tree array holds its own copy; the title inside it points to the
    // string literal of the registration, which lasts as long as the program.
    return step;
}

// Binds table and id base together, so that a condition's place can't be combined with another
// kind's base. The names must be unique among conditions only; another kind may use the same
// title.
consteval MenuStep conditionItem(std::string_view title) {
    return itemNamed(kConditions, kConditionMenuBase, false, title);
}
// Takes the title and not the display string: "Delete Menu" is found, while "Delete Menu %0
// (Delete in Memory = %1)" is not.
consteval MenuStep actionItem(std::string_view title) {
    return itemNamed(kActions, kActionMenuBase, false, title);
}
// The keyword must be written as registered, with the bracket and the dollar sign where there is
// one: "LastError(" is entry 0 and "LastError$(" is entry 1. Looking up "Left Side" by title would
// meet both ExcRectLeft and ItemRectLeft and stop the build.
consteval MenuStep expressionItem(std::string_view keyword) {
    return itemNamed(kExpressions, kExpressionMenuBase, true, keyword);
}

// clang-format off
constexpr MenuStep kFixedConditionTree[] = {
    sub("Stored Menus"),
        conditionItem("Menu Exists"),
        conditionItem("Submenu Exists"),
        separator(),
        conditionItem("Menu is Popup"),
        separator(),
        conditionItem("Menu Auto-Dismisses"),
        conditionItem("Menu is Modeless"),
    end(),
    sub("Menu Items"),
        conditionItem("Item is Enabled"),
        conditionItem("Item is Checked"),
        sub("Item has Icon"),
            conditionItem("Item Icon"),
            conditionItem("Checked Icon"),
            conditionItem("Unchecked Icon"),
        end(),
    end(),
    sub("Popup Menus"),
        conditionItem("On Popup Item Selected"),
        conditionItem("On Item Right-Clicked"),
        separator(),
        conditionItem("Popup is Open"),
    end(),
    sub("Application Menus"),
        conditionItem("On Menu Bar Item Selected"),
        conditionItem("On Window Menu Item Selected"),
    end(),
    separator(),
    sub("Miscellaneous"),
        conditionItem("On Item Rollover"),
    end(),
    sub("Error Handling"),
        conditionItem("On Error"),
    end(),
};

constexpr MenuStep kFixedActionTree[] = {
    sub("Create/Delete Menus"),
        actionItem("Create Popup Menu"),
        actionItem("Create Menu Bar"),
        separator(),
        actionItem("Delete Menu"),
        actionItem("Delete All Menus"),
    end(),
    sub("Create/Delete Items"),
        actionItem("Add Item"),
        actionItem("Add Submenu"),
        actionItem("Add Separator"),
        actionItem("Add Line Break"),
        separator(),
        actionItem("Delete Item"),
    end(),
    separator(),
    sub("Manage Stored Menus"),
        actionItem("Set Default Item"),
        sub("Set Background Color"),
            actionItem("Solid Color"),
            actionItem("Bitmap Pattern"),
        end(),
        actionItem("Set Auto-Dismiss"),
        actionItem("Set Modality"),
        actionItem("Set Checkmark Space"),
        actionItem("Set Maximum Height"),
        sub("Exclusion Rectangle"),
            actionItem("Set Exclusion Rectangle"),
            actionItem("Remove Exclusion Rectangle"),
        end(),
    end(),
    sub("Manage Menu Items"),
        actionItem("Set Text"),
        actionItem("Set ID"),
        separator(),
        actionItem("Set Enabled"),
        actionItem("Set Check"),
        actionItem("Set Radio Check"),
        actionItem("Set Highlight"),
        separator(),
        sub("Item Icons"),
            sub("Icon Bank"),
                actionItem("Add to Bank"),
                actionItem("Remove from Bank"),
                actionItem("Clear Bank"),
            end(),
            separator(),
            sub("Set Item Icon"),
                actionItem("From OS Icon"),
                actionItem("From Bitmap/Bank"),
                separator(),
                actionItem("Remove Item Icon"),
            end(),
            actionItem("Set Check Icons"),
        end(),
    end(),
    separator(),
    sub("Popup Menus"),
        actionItem("Display Popup Menu"),
        actionItem("Close Popup Menu"),
    end(),
    sub("Application Menus"),
        actionItem("Load Menu Bar"),
        actionItem("Assign Menu Bar"),
        actionItem("Remove Menu Bar"),
        separator(),
        actionItem("Load Window Menu"),
        actionItem("Revert Window Menu"),
    end(),
    separator(),
};

constexpr MenuStep kFixedExpressionTree[] = {
    sub("Stored Menus"),
        expressionItem("DefaultItem("),
        expressionItem("CheckSpace("),
        expressionItem("MaxHeight("),
        sub("Exclusion Rectangle"),
            expressionItem("ExcRectLeft("),
            expressionItem("ExcRectTop("),
            expressionItem("ExcRectRight("),
            expressionItem("ExcRectBottom("),
        end(),
        separator(),
        expressionItem("StoredMenuAt$("),
        expressionItem("StoredSubmenuAt$("),
        separator(),
        expressionItem("TotalStoredMenus("),
        expressionItem("TotalItems("),
        expressionItem("GrandTotalItems("),
        expressionItem("TotalSubmenus("),
    end(),
    sub("Menu Items"),
        expressionItem("IDToPos("),
        expressionItem("PosToID("),
        separator(),
        expressionItem("ItemText$("),
        expressionItem("ItemKeyAccelText$("),
        expressionItem("ItemType("),
        expressionItem("ItemSubmenu$("),
        separator(),
        sub("Item Rectangle"),
            expressionItem("ItemRectLeft("),
            expressionItem("ItemRectTop("),
            expressionItem("ItemRectRight("),
            expressionItem("ItemRectBottom("),
        end(),
        expressionItem("ItemAtPoint("),
    end(),
    sub("Popup Menus"),
        expressionItem("LastPopupItem("),
        expressionItem("LastPopupMenu$("),
        separator(),
        expressionItem("LastPopupRightClick("),
        expressionItem("LastPopupRCMenu("),
    end(),
    sub("Application Menus"),
        expressionItem("LastMenuBarItem("),
        expressionItem("LastWindowMenuItem("),
    end(),
    separator(),
    sub("OS Item Icons"),
        expressionItem("OSIconWMClose("),
        expressionItem("OSIconWMMini("),
        expressionItem("OSIconWMMaxi("),
        expressionItem("OSIconWMRest("),
        separator(),
        expressionItem("OSIconMBClose("),
        expressionItem("OSIconMBCloseD("),
        expressionItem("OSIconMBMini("),
        expressionItem("OSIconMBMiniD("),
        expressionItem("OSIconMBRest("),
    end(),
    sub("Window Menu IDs"),
        expressionItem("WMIDClose("),
        expressionItem("WMIDMinimize("),
        expressionItem("WMIDMaximize("),
        expressionItem("WMIDRestore("),
        expressionItem("WMIDMove("),
        expressionItem("WMIDSize("),
        separator(),
        expressionItem("WMIDNextWnd("),
        expressionItem("WMIDPrevWnd("),
        expressionItem("WMIDStartMenu("),
        expressionItem("WMIDScrnSvr("),
    end(),
    separator(),
    sub("Miscellaneous"),
        expressionItem("LastRolloverItem("),
        expressionItem("LastRolloverMenu("),
        separator(),
        expressionItem("FrameToScreenX("),
        expressionItem("FrameToScreenY("),
    end(),
    sub("Error Handling"),
        expressionItem("LastError("),
        expressionItem("LastError$("),
    end(),
    separator(),
};
// clang-format on

// A kind's whole tree: the fixed tree as it is, then, when there are extras, the submenu "Extras"
// with every extra in the order of its index.
template <size_t N, size_t E>
consteval auto withExtrasSubmenu(const MenuStep (&fixed)[N],
                                 const std::array<AceRegistration, E>& added,
                                 size_t firstIndex,
                                 uint16_t menuBase) {
    std::array<MenuStep, N + (E == 0 ? 0 : E + 2)> tree{};
    std::copy(std::begin(fixed), std::end(fixed), tree.begin());
    if constexpr (E != 0) {
        tree[N] = sub("Extras");
        for (size_t k = 0; k < E; ++k) {
            tree[N + 1 + k] = {StepKind::Item, static_cast<uint16_t>(menuBase + firstIndex + k), added[k].ace.title};
        }
        tree[N + E + 1] = end();
    }
    return tree;
}

constexpr auto kConditionTree =
    withExtrasSubmenu(kFixedConditionTree, extension::kConditions, std::size(kFixedConditions), kConditionMenuBase);
constexpr auto kActionTree =
    withExtrasSubmenu(kFixedActionTree, extension::kActions, std::size(kFixedActions), kActionMenuBase);
constexpr auto kExpressionTree =
    withExtrasSubmenu(kFixedExpressionTree, extension::kExpressions, std::size(kFixedExpressions), kExpressionMenuBase);

// Every ACE with a title has one item in its kind's tree; condition 2, which has none, has no item.
// Gives the index of the first ACE that breaks the rule, or the count of ACEs when none does.
consteval size_t firstAceOutOfItsTree(std::span<const AceDef> aces, std::span<const MenuStep> tree, uint16_t menuBase) {
    // Goes through the table in order and scans the whole tree again for each ACE. The repeated
    // work costs compile time only, as the function is consteval.
    for (size_t index = 0; index < aces.size(); ++index) {
        // Counts instead of stopping at the first hit, so that an item listed twice is told apart
        // from one listed once.
        int items = 0;
        for (const MenuStep& step : tree) {
            // The kind is tested as well as the id because the Open, Close and Separator steps all
            // carry id 0 and must not count as an ACE's item. The conditional expression covers
            // the whole comparison, so the step adds either 1 or 0.
            items += step.kind == StepKind::Item && step.id == menuBase + index ? 1 : 0;
        }
        // A titled ACE must have exactly one item and an untitled one none. For condition 2, whose
        // title is null, the expected count is 0; a count of 0 for a titled ACE means it was
        // forgotten, and 2 means it was listed twice.
        if (items != (aces[index].title ? 1 : 0)) {
            return index;
        }
    }
    // The size can't be mistaken for a failure, since valid indices end one below it. The 18
    // conditions have indices 0 to 17, so 18 means that all of them passed.
    return aces.size();
}

// When one of these fails, the compiler shows the index it got: the ACE at that place of its table
// is missing from its tree, listed twice, or has no title and is listed.
static_assert(firstAceOutOfItsTree(kConditions, kConditionTree, kConditionMenuBase) == std::size(kConditions),
              "a condition is missing from the condition tree or listed twice");
// If "Clear Bank" were dropped from the tree, the function would give 36, its index in kActions,
// against the expected 38. A new action thus needs both a registration and a tree item before the
// build passes.
static_assert(firstAceOutOfItsTree(kActions, kActionTree, kActionMenuBase) == std::size(kActions),
              "an action is missing from the action tree or listed twice");
// Listing "CheckSpace(" a second time would give 47 against the expected 55. Only the first
// offender is shown, so after it is put right the next build may name another one.
static_assert(firstAceOutOfItsTree(kExpressions, kExpressionTree, kExpressionMenuBase) == std::size(kExpressions),
              "an expression is missing from the expression tree or listed twice");

}  // namespace

// Gives a view of a table that exists for the whole run, so callers may keep the span and pointers
// into it. The position in the span is the ACE's code, which the editor exports use as the index
// after checking its range. A new ACE therefore belongs at the end of its list; inserting one in
// the middle would shift the code and menu id of each entry after it.
std::span<const AceDef> registry(AceKind kind) {
    // The three arrays have different lengths and so different types; naming the span type gives
    // them a common one. They must be passed in the order condition, action, expression.
    return byKind<std::span<const AceDef>>(kind, kConditions, kActions, kExpressions);
}

// Gives the tree as a flat list in display order, in which nesting is expressed by Open and Close
// steps, so a reader has to go through it from the start and keep track of the open submenus. The
// steps carry finished ids and texts, so the registry is not needed to read them.
std::span<const MenuStep> menuTree(AceKind kind) {
    // The order of the arguments has to match that in registry(); with two trees swapped, the
    // items of one kind's menu would carry ids counted from another kind's base.
    return byKind<std::span<const MenuStep>>(kind, kConditionTree, kActionTree, kExpressionTree);
}

}  // namespace tarnwick
