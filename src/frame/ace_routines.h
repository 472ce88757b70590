// Every routine of the object's vocabulary, by family. The registrations in ace_tables.cpp give
// each its index, display string and parameters; each family's source defines its routines.
#pragma once

#include "frame/host_services.h"

#include <cstdint>

namespace tarnwick {

// Errors (store/errors.cpp)
bool onError(RunData& rd, Parameters& in);             // condition 0 On Error
int32_t errorNumber(RunData& rd, Parameters& in);      // expression 0 Error Number
const char* errorString(RunData& rd, Parameters& in);  // expression 1 Error String

// Menu creation and deletion (actions/menus.cpp)
void createPopupMenu(RunData& rd, Parameters& in);  // action 0 Create Popup Menu
void createMenuBar(RunData& rd, Parameters& in);    // action 1 Create Menu Bar
void deleteMenu(RunData& rd, Parameters& in);       // action 4 Delete Menu
void deleteAllMenus(RunData& rd, Parameters& in);   // action 5 Delete All Menus

// The application window's menus (actions/app_menus.cpp)
void loadMenuBar(RunData& rd, Parameters& in);       // action 2 Load Menu Bar
void loadWindowMenu(RunData& rd, Parameters& in);    // action 3 Load Window Menu
void assignMenuBar(RunData& rd, Parameters& in);     // action 31 Assign Menu Bar
void removeMenuBar(RunData& rd, Parameters& in);     // action 32 Remove Menu Bar
void revertWindowMenu(RunData& rd, Parameters& in);  // action 33 Revert Window Menu

// Adding and deleting items (actions/items.cpp)
void addItem(RunData& rd, Parameters& in);       // action 6 Add Item
void addSubmenu(RunData& rd, Parameters& in);    // action 8 Add Submenu
void addSeparator(RunData& rd, Parameters& in);  // action 9 Add Separator
void addLineBreak(RunData& rd, Parameters& in);  // action 10 Add Line Break
void deleteItem(RunData& rd, Parameters& in);    // action 11 Delete Item

// Item state (actions/item_state.cpp)
void setDefaultItem(RunData& rd, Parameters& in);  // action 12 Set Default Item
void setText(RunData& rd, Parameters& in);         // action 20 Set Text
void setId(RunData& rd, Parameters& in);           // action 21 Set ID
void setEnabled(RunData& rd, Parameters& in);      // action 22 Set Enabled
void setCheck(RunData& rd, Parameters& in);        // action 23 Set Check
void setRadioCheck(RunData& rd, Parameters& in);   // action 24 Set Radio Check
void setHighlight(RunData& rd, Parameters& in);    // action 25 Set Highlight

// Menu style options (actions/styles.cpp)
void solidColor(RunData& rd, Parameters& in);                // action 13 Solid Color
void setAutoDismiss(RunData& rd, Parameters& in);            // action 14 Set Auto-Dismiss
void setModality(RunData& rd, Parameters& in);               // action 15 Set Modality
void setCheckmarkSpace(RunData& rd, Parameters& in);         // action 16 Set Checkmark Space
void setMaximumHeight(RunData& rd, Parameters& in);          // action 17 Set Maximum Height
void setExclusionRectangle(RunData& rd, Parameters& in);     // action 18 Set Exclusion Rectangle
void removeExclusionRectangle(RunData& rd, Parameters& in);  // action 19 Remove Exclusion Rectangle
void bitmapPattern(RunData& rd, Parameters& in);             // action 37 Bitmap Pattern

// Item icons and the icon bank (actions/icons.cpp)
void fromOsIcon(RunData& rd, Parameters& in);        // action 26 From OS Icon
void fromBitmapOrBank(RunData& rd, Parameters& in);  // action 27 From Bitmap/Bank
void removeItemIcon(RunData& rd, Parameters& in);    // action 28 Remove Item Icon
void setCheckIcons(RunData& rd, Parameters& in);     // action 29 Set Check Icons
void addToBank(RunData& rd, Parameters& in);         // action 34 Add to Bank
void removeFromBank(RunData& rd, Parameters& in);    // action 35 Remove from Bank
void clearBank(RunData& rd, Parameters& in);         // action 36 Clear Bank

// Popup display (actions/popup.cpp)
void displayPopupMenu(RunData& rd, Parameters& in);  // action 7 Display Popup Menu
void closePopupMenu(RunData& rd, Parameters& in);    // action 30 Close Popup Menu

// Menu events (events/menu_events.cpp)
bool onPopupItemSelected(RunData& rd, Parameters& in);       // condition 1 On Popup Item Selected
bool onPopupCanceled(RunData& rd, Parameters& in);           // condition 2 (no menu item)
bool onItemRightClicked(RunData& rd, Parameters& in);        // condition 13 On Item Right-Clicked
bool onMenuBarItemSelected(RunData& rd, Parameters& in);     // condition 15 On Menu Bar Item Selected
bool onWindowMenuItemSelected(RunData& rd, Parameters& in);  // condition 16 On Window Menu Item Selected
bool onItemRollover(RunData& rd, Parameters& in);            // condition 17 On Item Rollover
const char* lastPopupMenu(RunData& rd, Parameters& in);      // expression 24 Last Popup Menu
int32_t lastPopupItem(RunData& rd, Parameters& in);          // expression 25 Last Selected Item
int32_t lastMenuBarItem(RunData& rd, Parameters& in);        // expression 26 Last Selected Menu Bar Item
int32_t lastWindowMenuItem(RunData& rd, Parameters& in);     // expression 27 Last Selected Window Menu Item
int32_t lastPopupRightClick(RunData& rd, Parameters& in);    // expression 48 Last Right-Clicked Item
int32_t lastRolloverItem(RunData& rd, Parameters& in);       // expression 52 Last Rolled-Over Item
const char* lastRolloverMenu(RunData& rd, Parameters& in);   // expression 53 Menu of Rolled-Over Item
const char* lastPopupRCMenu(RunData& rd, Parameters& in);    // expression 54 Last Right-Clicked Menu

// State conditions (events/state_conditions.cpp)
bool menuExists(RunData& rd, Parameters& in);         // condition 3 Menu Exists
bool submenuExists(RunData& rd, Parameters& in);      // condition 4 Submenu Exists
bool menuIsPopup(RunData& rd, Parameters& in);        // condition 5 Menu is Popup
bool menuAutoDismisses(RunData& rd, Parameters& in);  // condition 6 Menu Auto-Dismisses
bool menuIsModeless(RunData& rd, Parameters& in);     // condition 7 Menu is Modeless
bool itemIsEnabled(RunData& rd, Parameters& in);      // condition 8 Item is Enabled
bool itemIsChecked(RunData& rd, Parameters& in);      // condition 9 Item is Checked
bool itemIcon(RunData& rd, Parameters& in);           // condition 10 Item Icon
bool checkedIcon(RunData& rd, Parameters& in);        // condition 11 Checked Icon
bool uncheckedIcon(RunData& rd, Parameters& in);      // condition 12 Unchecked Icon
bool popupIsOpen(RunData& rd, Parameters& in);        // condition 14 Popup is Open

// Queries (events/expressions.cpp)
int32_t defaultItem(RunData& rd, Parameters& in);           // expression 2 Default Item
int32_t maxHeight(RunData& rd, Parameters& in);             // expression 3 Maximum Height
int32_t excRectLeft(RunData& rd, Parameters& in);           // expression 4 Left Side
int32_t excRectTop(RunData& rd, Parameters& in);            // expression 5 Top Side
int32_t excRectRight(RunData& rd, Parameters& in);          // expression 6 Right Side
int32_t excRectBottom(RunData& rd, Parameters& in);         // expression 7 Bottom Side
const char* storedMenuAt(RunData& rd, Parameters& in);      // expression 8 Stored Menu at
const char* storedSubmenuAt(RunData& rd, Parameters& in);   // expression 9 Stored Submenu at
int32_t totalStoredMenus(RunData& rd, Parameters& in);      // expression 10 Total Stored Menus
int32_t totalItems(RunData& rd, Parameters& in);            // expression 11 Total Menu Items
int32_t grandTotalItems(RunData& rd, Parameters& in);       // expression 12 Item Grand Total
int32_t totalSubmenus(RunData& rd, Parameters& in);         // expression 13 Total Submenus
int32_t idToPos(RunData& rd, Parameters& in);               // expression 14 ID to Position
int32_t posToId(RunData& rd, Parameters& in);               // expression 15 Position to ID
const char* itemText(RunData& rd, Parameters& in);          // expression 16 Text of Item
int32_t itemType(RunData& rd, Parameters& in);              // expression 17 Item Type
const char* itemSubmenu(RunData& rd, Parameters& in);       // expression 18 Contained Submenu
int32_t itemRectLeft(RunData& rd, Parameters& in);          // expression 19 Left Side
int32_t itemRectTop(RunData& rd, Parameters& in);           // expression 20 Top Side
int32_t itemRectRight(RunData& rd, Parameters& in);         // expression 21 Right Side
int32_t itemRectBottom(RunData& rd, Parameters& in);        // expression 22 Bottom Side
int32_t itemAtPoint(RunData& rd, Parameters& in);           // expression 23 Item at Point
int32_t osIconWMClose(RunData& rd, Parameters& in);         // expression 28 Window Menu Close Button
int32_t osIconWMMini(RunData& rd, Parameters& in);          // expression 29 Window Menu Minimize Button
int32_t osIconWMMaxi(RunData& rd, Parameters& in);          // expression 30 Window Menu Maximize Button
int32_t osIconWMRest(RunData& rd, Parameters& in);          // expression 31 Window Menu Restore Button
int32_t osIconMBClose(RunData& rd, Parameters& in);         // expression 32 Menu Bar Close Button
int32_t osIconMBCloseD(RunData& rd, Parameters& in);        // expression 33 MB Close Button, Disabled
int32_t osIconMBMini(RunData& rd, Parameters& in);          // expression 34 Menu Bar Minimize Button
int32_t osIconMBMiniD(RunData& rd, Parameters& in);         // expression 35 MB Minimize Button, Disabled
int32_t osIconMBRest(RunData& rd, Parameters& in);          // expression 36 Menu Bar Restore Button
int32_t wmIdClose(RunData& rd, Parameters& in);             // expression 37 Close
int32_t wmIdMinimize(RunData& rd, Parameters& in);          // expression 38 Minimize
int32_t wmIdMaximize(RunData& rd, Parameters& in);          // expression 39 Maximize
int32_t wmIdRestore(RunData& rd, Parameters& in);           // expression 40 Restore
int32_t wmIdMove(RunData& rd, Parameters& in);              // expression 41 Move
int32_t wmIdSize(RunData& rd, Parameters& in);              // expression 42 Size
int32_t wmIdNextWnd(RunData& rd, Parameters& in);           // expression 43 Next Window
int32_t wmIdPrevWnd(RunData& rd, Parameters& in);           // expression 44 Previous Window
int32_t wmIdStartMenu(RunData& rd, Parameters& in);         // expression 45 Start Menu
int32_t wmIdScrnSvr(RunData& rd, Parameters& in);           // expression 46 Screensaver
int32_t checkSpace(RunData& rd, Parameters& in);            // expression 47 Checkmark Space
const char* itemKeyAccelText(RunData& rd, Parameters& in);  // expression 49 Accelerator Text
int32_t frameToScreenX(RunData& rd, Parameters& in);        // expression 50 Convert Frame to Screen X
int32_t frameToScreenY(RunData& rd, Parameters& in);        // expression 51 Convert Frame to Screen Y

}  // namespace tarnwick
