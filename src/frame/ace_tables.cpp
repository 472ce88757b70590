// The object's vocabulary: one registration per ACE, each kind in one list whose order gives the
// index (and with it the menu id). Titles are those of the editor's menus.
#include "actions/app_menus.h"
#include "actions/icons.h"
#include "actions/item_state.h"
#include "actions/items.h"
#include "actions/menus.h"
#include "actions/popup.h"
#include "actions/styles.h"
#include "events/error_handling.h"
#include "events/expressions.h"
#include "events/menu_events.h"
#include "events/state_conditions.h"
#include "frame/ace_entry.h"

namespace tarnwick {
namespace {

std::vector<AceInfo> conditions() {
    return {
        // 0 On Error
        condition<onError>(kTriggered, "%o: On Error %0", {{kIntegerParam, "Error Code (Use -1 for Any Error)"}}),
        // 1 On Popup Item Selected
        condition<onPopupItemSelected>(kTriggered, "%o: On Item %0 Selected from Menu %1",
                                       {{kIntegerParam, "Item Identifier (Use -1 for Any ID)"},
                                        {kStringParam, "Menu Name (Leave Blank for Any Menu)"}}),
        // 2 (no menu item)
        condition<onPopupCanceled>(kTriggered, "%o: On Popup Menu %0 Canceled",
                                   {{kStringParam, "Menu Name (Leave Blank for Any Menu)"}}),
        // 3 Menu Exists
        condition<menuExists>(kTestsState, "%o: Menu %0 is a Stored Menu", {{kStringParam, "Menu Name"}}),
        // 4 Submenu Exists
        condition<submenuExists>(kTestsState, "%o: Menu %0 has Submenu %1",
                                 {{kStringParam, "Menu Name"}, {kStringParam, "Submenu to Test For"}}),
        // 5 Menu is Popup
        condition<menuIsPopup>(kTestsState, "%o: Menu %0 is a Popup Menu", {{kStringParam, "Menu Name"}}),
        // 6 Menu Auto-Dismisses
        condition<menuAutoDismisses>(kTestsState, "%o: Menu %0 Auto-Dismisses", {{kStringParam, "Menu Name"}}),
        // 7 Menu is Modeless
        condition<menuIsModeless>(kTestsState, "%o: Menu %0 is Modeless", {{kStringParam, "Menu Name"}}),
        // 8 Item is Enabled
        condition<itemIsEnabled>(kTestsState, "%o: Item %0 is Enabled in Menu %2",
                                 {{kIntegerParam, "Item to Test (Next Parameter Determines Meaning)"},
                                  {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                                  {kStringParam, "Menu Containing Item"},
                                  {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 9 Item is Checked
        condition<itemIsChecked>(kTestsState, "%o: Item %0 is Checked in Menu %2",
                                 {{kIntegerParam, "Item to Test (Next Parameter Determines Meaning)"},
                                  {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                                  {kStringParam, "Menu Containing Item"},
                                  {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 10 Item Icon
        condition<itemIcon>(kTestsState, "%o: Item %0 has an Item Icon in Menu %2",
                            {{kIntegerParam, "Item to Test (Next Parameter Determines Meaning)"},
                             {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                             {kStringParam, "Menu Containing Item"},
                             {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 11 Checked Icon
        condition<checkedIcon>(kTestsState, "%o: Item %0 has a Checked Icon in Menu %2",
                               {{kIntegerParam, "Item to Test (Next Parameter Determines Meaning)"},
                                {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                                {kStringParam, "Menu Containing Item"},
                                {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 12 Unchecked Icon
        condition<uncheckedIcon>(kTestsState, "%o: Item %0 has an Unchecked Icon in Menu %2",
                                 {{kIntegerParam, "Item to Test (Next Parameter Determines Meaning)"},
                                  {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                                  {kStringParam, "Menu Containing Item"},
                                  {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 13 On Item Right-Clicked
        condition<onItemRightClicked>(kTriggered, "%o: On Item %0 Right-Clicked in Menu %1",
                                      {{kIntegerParam, "Item Identifier (Use -1 for Any ID)"},
                                       {kStringParam, "Menu Name (Leave Blank for Any Menu)"}}),
        // 14 Popup is Open
        condition<popupIsOpen>(kTestsState, "%o: Popup Menu %0 is Open",
                               {{kStringParam, "Menu Name (Leave Blank for Any Menu)"}}),
        // 15 On Menu Bar Item Selected
        condition<onMenuBarItemSelected>(kTriggered, "%o: On Item %0 Selected From Menu Bar",
                                         {{kIntegerParam, "Item Identifier (Use -1 for Any ID)"}}),
        // 16 On Window Menu Item Selected
        condition<onWindowMenuItemSelected>(kTriggered, "%o: On Item %0 Selected From Window Menu",
                                            {{kIntegerParam, "Item Identifier (Use -1 for Any ID)"}}),
        // 17 On Item Rollover
        condition<onItemRollover>(kTriggered, "%o: On Item %0 Rolled Over in Menu %1",
                                  {{kIntegerParam, "Item Identifier (Use -1 for Any ID)"},
                                   {kStringParam, "Menu Name (Leave Blank for Any Menu)"}}),
    };
}

std::vector<AceInfo> actions() {
    return {
        // 0 Create Popup Menu
        action<createPopupMenu>("Create Popup Menu %0", {{kStringParam, "Name of New Menu"}}),
        // 1 Create Menu Bar
        action<createMenuBar>("Create Menu Bar %0", {{kStringParam, "Name of New Menu"}}),
        // 2 Load Menu Bar
        action<loadMenuBar>("Create Menu %0 From the Application's Menu Bar", {{kStringParam, "Name of New Menu"}}),
        // 3 Load Window Menu
        action<loadWindowMenu>("Create Menu %0 From the Application's Window Menu",
                               {{kStringParam, "Name of New Menu"}}),
        // 4 Delete Menu
        action<deleteMenu>(
            "Delete Menu %0 (Delete in Memory = %1)",
            {{kStringParam, "Name of Menu to Delete"}, {kIntegerParam, "Delete in Memory? (Advanced, Default=0)"}}),
        // 5 Delete All Menus
        action<deleteAllMenus>("Delete all Stored Menus (Delete in Memory = %0)",
                               {{kIntegerParam, "Delete in Memory? (Advanced, Default=0)"}}),
        // 6 Add Item
        action<addItem>("Add New Item with ID %0 and Text %1 to %2 (Submenu %3), at %4",
                        {{kIntegerParam, "Identifier of New Item (Must be 1 or Greater)"},
                         {kStringParam, "Text of New Item"},
                         {kStringParam, "Menu to Add Item To"},
                         {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"},
                         {kIntegerParam, "Position of New Item (To Append, Put -1 Here and 1 for the Next Param)"},
                         {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                         {kStringParam, "Keyboard Accelerator (Leave Blank for None)"}}),
        // 7 Display Popup Menu
        action<displayPopupMenu>("Display Menu %0 at (%1,%2)",
                                 {{kStringParam, "Menu to Display"},
                                  {kIntegerParam, "X Position on Screen (Use -1 for Mouse Position)"},
                                  {kIntegerParam, "Y Position on Screen (Use -1 for Mouse Position)"},
                                  {kIntegerParam, "Horizontal Alignment (0=Left, 1=Center, 2=Right)"},
                                  {kIntegerParam, "Vertical Alignment (0=Top, 1=Middle, 2=Bottom)"},
                                  {kIntegerParam, "Compensation Direction (0=Horz. 1=Vert.)"},
                                  {kIntegerParam, "Horizontal Animation (0=None, 1=LTR, 2=RTL)"},
                                  {kIntegerParam, "Vertical Animation (0=None, 1=TTB, 2=BTT)"},
                                  {kIntegerParam, "Allow Right-Click Select? (0=No, 1=Yes)"},
                                  {kIntegerParam, "Show If Other Menus are Open? (0=No, 1=Yes)"},
                                  {kIntegerParam, "Right-to-Left Layout? (0=No, 1=Yes)"},
                                  {kIntegerParam, "Make Compatible with the System Tray? (0=No, 1=Yes)"}}),
        // 8 Add Submenu
        action<addSubmenu>(
            "Add New Submenu %1 with ID %0 (Text %2) to %3 (Submenu %4)",
            {{kIntegerParam, "Identifier of New Submenu (Must be 1 or Greater)"},
             {kStringParam, "Name of New Submenu"},
             {kStringParam, "Text of New Submenu"},
             {kStringParam, "Menu to Add Submenu To"},
             {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"},
             {kIntegerParam, "Position of New Submenu (To Append, Put -1 Here and 1 for the Next Param)"},
             {kIntegerParam, "Position Method (0=Identifier, 1=Position)"}}),
        // 9 Add Separator
        action<addSeparator>(
            "Add New Separator with ID %0 to %1 (Submenu %2) at %3",
            {{kIntegerParam, "Identifier of New Separator (Must be 1 or Greater)"},
             {kStringParam, "Menu to Add Separator To"},
             {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"},
             {kIntegerParam, "Position of New Separator (To Append, Put -1 Here and 1 for the Next Param)"},
             {kIntegerParam, "Position Method (0=Identifier, 1=Position)"}}),
        // 10 Add Line Break
        action<addLineBreak>(
            "Add New Line Break with ID %0 to %1 (Submenu %2) at %3 (Style %5)",
            {{kIntegerParam, "Identifier of New Line Break (Must be 1 or Greater)"},
             {kStringParam, "Menu to Add Line Break To"},
             {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"},
             {kIntegerParam, "Position of New Line Break (To Append, Put -1 Here and 1 for the Next Param)"},
             {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
             {kIntegerParam, "Style (0=No Bar, 1=Bar)"}}),
        // 11 Delete Item
        action<deleteItem>("Delete Item %0 from %2 (Submenu %3)",
                           {{kIntegerParam, "Item to Delete (Next Parameter Determines Meaning)"},
                            {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                            {kStringParam, "Menu to Delete From"},
                            {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 12 Set Default Item
        action<setDefaultItem>("Set Item %0 as the Default Item of %2 (Submenu %3)",
                               {{kIntegerParam, "Item to Set as Default (Use -1 for No Default Item)"},
                                {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                                {kStringParam, "Menu to Modify"},
                                {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 13 Solid Color
        action<solidColor>("Set Background Color of %0 (Submenu %1) to %2",
                           {{kStringParam, "Menu to Modify"},
                            {kStringParam, "Submenu of Menu"},
                            {kIntegerParam, "Background Color (Use GetRGB() if Necessary)"},
                            {kIntegerParam, "Apply to Submenus? (0=No, 1=Yes)"}}),
        // 14 Set Auto-Dismiss
        action<setAutoDismiss>("Set Auto-Dismiss Option of %0 to %1",
                               {{kStringParam, "Menu to Modify"}, {kIntegerParam, "Use Auto-Dismiss? (0=No, 1=Yes)"}}),
        // 15 Set Modality
        action<setModality>("Set Modality Option of %0 to %1",
                            {{kStringParam, "Menu to Modify"}, {kIntegerParam, "Modeless Menu? (0=No, 1=Yes)"}}),
        // 16 Set Checkmark Space
        action<setCheckmarkSpace>("Set Checkmark Space Option of %0 (Submenu %1) to %2",
                                  {{kStringParam, "Menu to Modify"},
                                   {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"},
                                   {kIntegerParam, "Remove Checkmark Space? (0=Never, 1=Always, 2=Only if has Icon)"},
                                   {kIntegerParam, "Apply to Submenus? (0=No, 1=Yes)"}}),
        // 17 Set Maximum Height
        action<setMaximumHeight>("Set Maximum Height of %0 (Submenu %1) to %2",
                                 {{kStringParam, "Menu to Modify"},
                                  {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"},
                                  {kIntegerParam, "Maximum Height (Use 0 for Screen Height)"},
                                  {kIntegerParam, "Apply to Submenus? (0=No, 1=Yes)"}}),
        // 18 Set Exclusion Rectangle
        action<setExclusionRectangle>("Set Exclusion Rectangle of %0 to (%1, %2) - (%3, %4)",
                                      {{kStringParam, "Menu to Modify"},
                                       {kIntegerParam, "Left Boundry"},
                                       {kIntegerParam, "Top Boundry"},
                                       {kIntegerParam, "Right Boundry"},
                                       {kIntegerParam, "Bottom Boundry"}}),
        // 19 Remove Exclusion Rectangle
        action<removeExclusionRectangle>("Remove Exclusion Rectangle from %0", {{kStringParam, "Menu to Use"}}),
        // 20 Set Text
        action<setText>("Set Text of Item %0 to %2 for %4 (Submenu %5)",
                        {{kIntegerParam, "Item to Modify (Next Parameter Determines Meaning)"},
                         {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                         {kStringParam, "Text"},
                         {kStringParam, "Keyboard Accelerator (Leave Blank for None)"},
                         {kStringParam, "Menu Containing Item"},
                         {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 21 Set ID
        action<setId>("Set Identifier of Item %0 to %2 for %3 (Submenu %4)",
                      {{kIntegerParam, "Item to Modify (Next Parameter Determines Meaning)"},
                       {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                       {kIntegerParam, "New Identifier (Must be 1 or Greater)"},
                       {kStringParam, "Menu Containing Item"},
                       {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 22 Set Enabled
        action<setEnabled>("Set State of Item %0 to %2 for %3 (Submenu %4)",
                           {{kIntegerParam, "Item to Modify (Next Parameter Determines Meaning)"},
                            {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                            {kIntegerParam, "State (0=Disabled, 1=Enabled, 2=Toggle)"},
                            {kStringParam, "Menu Containing Item"},
                            {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 23 Set Check
        action<setCheck>("Set Check of Item %0 to %2 for %3 (Submenu %4)",
                         {{kIntegerParam, "Item to Check (Next Parameter Determines Meaning)"},
                          {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                          {kIntegerParam, "Check (0=Unchecked, 1=Checked, 2=Toggle)"},
                          {kStringParam, "Menu Containing Item"},
                          {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 24 Set Radio Check
        action<setRadioCheck>("Radio Check Item %0 in Group %1 to %2, for %4 (Submenu %5)",
                              {{kIntegerParam, "Item to Check"},
                               {kIntegerParam, "First Item in Radio Group"},
                               {kIntegerParam, "Last Item in Radio Group"},
                               {kIntegerParam, "Position Method for Previous 3 (0=Identifier, 1=Position)"},
                               {kStringParam, "Menu Containing Item"},
                               {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 25 Set Highlight
        action<setHighlight>("Set Highlight of Item %0 to %2 for %3 (Submenu %4)",
                             {{kIntegerParam, "Item to Highlight (Next Parameter Determines Meaning)"},
                              {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                              {kIntegerParam, "Highlight (0=Unhighlighted, 1=Highlighted, 2=Toggle)"},
                              {kStringParam, "Menu Containing Item"},
                              {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 26 From OS Icon
        action<fromOsIcon>("Load OS Icon %0 for Item %1 in %3 (Submenu %4)",
                           {{kIntegerParam, "OS Icon (Use the Object's Expressions)"},
                            {kIntegerParam, "Item to Set Icon of (Next Parameter Determines Meaning)"},
                            {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                            {kStringParam, "Menu Containing Item"},
                            {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 27 From Bitmap/Bank
        action<fromBitmapOrBank>("Load Icon from %0 for Item %1 in %3 (Submenu %4)",
                                 {{kStringParam, "Full Path to Bitmap, or 1-Based Number of Icon Bank Slot"},
                                  {kIntegerParam, "Item to Set Icon of (Next Parameter Determines Meaning)"},
                                  {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                                  {kStringParam, "Menu Containing Item"},
                                  {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"},
                                  {kIntegerParam, "Use 1st Pixel for Transparency? (0=No, 1=Yes)"}}),
        // 28 Remove Item Icon
        action<removeItemIcon>("Remove Icon from Item %0 in %2 (Submenu %3)",
                               {{kIntegerParam, "Item to Remove Icon from (Next Parameter Determines Meaning)"},
                                {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                                {kStringParam, "Menu Containing Item"},
                                {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"}}),
        // 29 Set Check Icons
        action<setCheckIcons>("Load Checkmark Icons for Item %1 in %3 (Submenu %4)",
                              {{kStringParam, "Full Path to \"Checked\" Bitmap (Leave Blank for Default)"},
                               {kStringParam, "Full Path to \"Unchecked\" Bitmap (Leave Blank for None)"},
                               {kIntegerParam, "Item to Set Icon of (Next Parameter Determines Meaning)"},
                               {kIntegerParam, "Position Method (0=Identifier, 1=Position)"},
                               {kStringParam, "Menu Containing Item"},
                               {kStringParam, "Submenu of Menu (Leave Blank for Root Menu)"},
                               {kIntegerParam, "Use 1st Pixel for Transparency? (0=No, 1=Yes)"}}),
        // 30 Close Popup Menu
        action<closePopupMenu>("Close Active Popup Menu(s)", {}),
        // 31 Assign Menu Bar
        action<assignMenuBar>(
            "Assign Menu Bar %0 to the Application Window",
            {{kStringParam, "Menu Bar"}, {kIntegerParam, "Delete Old Menu in Memory? (Advanced, Default=0)"}}),
        // 32 Remove Menu Bar
        action<removeMenuBar>("Remove the Menu Bar from the Application Window",
                              {{kIntegerParam, "Delete Old Menu in Memory? (Advanced, Default=0)"}}),
        // 33 Revert Window Menu
        action<revertWindowMenu>("Revert the Application's Window Menu", {}),
        // 34 Add to Bank
        action<addToBank>("Add Icon %0 to Icon Bank",
                          {{kStringParam, "Full Path to Bitmap File"},
                           {kIntegerParam, "Use 1st Pixel for Transparency? (0=No, 1=Yes)"}}),
        // 35 Remove from Bank
        action<removeFromBank>("Remove Icon %0 from Icon Bank", {{kIntegerParam, "Index of Icon in Bank (1-Based)"}}),
        // 36 Clear Bank
        action<clearBank>("Clear Icon Bank", {}),
        // 37 Bitmap Pattern
        action<bitmapPattern>("Set Background of %0 (Submenu %1) to Pattern %2",
                              {{kStringParam, "Menu to Modify"},
                               {kStringParam, "Submenu of Menu"},
                               {kStringParam, "Full Path to Bitmap File to use as Pattern"},
                               {kIntegerParam, "Apply to Submenus? (0=No, 1=Yes)"}}),
    };
}

std::vector<AceInfo> expressions() {
    return {
        // 0 Error Number
        expression<errorNumber>("LastError(", {}),
        // 1 Error String
        expression<errorString>("LastError$(", {}),
        // 2 Default Item
        expression<defaultItem>("DefaultItem(", {{kExprStringParam, "Menu Name"},
                                                 {kExprStringParam, "Submenu of Menu"},
                                                 {kExprIntegerParam, "Position Method"}}),
        // 3 Maximum Height
        expression<maxHeight>("MaxHeight(", {{kExprStringParam, "Menu Name"}, {kExprStringParam, "Submenu of Menu"}}),
        // 4 Left Side
        expression<excRectLeft>("ExcRectLeft(", {{kExprStringParam, "Menu Name"}}),
        // 5 Top Side
        expression<excRectTop>("ExcRectTop(", {{kExprStringParam, "Menu Name"}}),
        // 6 Right Side
        expression<excRectRight>("ExcRectRight(", {{kExprStringParam, "Menu Name"}}),
        // 7 Bottom Side
        expression<excRectBottom>("ExcRectBottom(", {{kExprStringParam, "Menu Name"}}),
        // 8 Stored Menu at
        expression<storedMenuAt>("StoredMenuAt$(", {{kExprIntegerParam, "Index"}}),
        // 9 Stored Submenu at
        expression<storedSubmenuAt>("StoredSubmenuAt$(",
                                    {{kExprStringParam, "Menu Name"}, {kExprIntegerParam, "Index of Submenu"}}),
        // 10 Total Stored Menus
        expression<totalStoredMenus>("TotalStoredMenus(", {}),
        // 11 Total Menu Items
        expression<totalItems>("TotalItems(", {{kExprStringParam, "Menu Name"}, {kExprStringParam, "Submenu of Menu"}}),
        // 12 Item Grand Total
        expression<grandTotalItems>("GrandTotalItems(", {{kExprStringParam, "Menu Name"}}),
        // 13 Total Submenus
        expression<totalSubmenus>("TotalSubmenus(", {{kExprStringParam, "Menu Name"}}),
        // 14 ID to Position
        expression<idToPos>("IDToPos(", {{kExprStringParam, "Menu Containing the Item"},
                                         {kExprStringParam, "Submenu of Menu"},
                                         {kExprIntegerParam, "Item Identifier"}}),
        // 15 Position to ID
        expression<posToId>("PosToID(", {{kExprStringParam, "Menu Containing the Item"},
                                         {kExprStringParam, "Submenu of Menu"},
                                         {kExprIntegerParam, "0-Based Position"}}),
        // 16 Text of Item
        expression<itemText>("ItemText$(", {{kExprStringParam, "Menu Containing the Item"},
                                            {kExprStringParam, "Submenu of Menu"},
                                            {kExprIntegerParam, "Item"},
                                            {kExprIntegerParam, "Position Method"}}),
        // 17 Item Type
        expression<itemType>("ItemType(", {{kExprStringParam, "Menu Containing the Item"},
                                           {kExprStringParam, "Submenu of Menu"},
                                           {kExprIntegerParam, "Item"},
                                           {kExprIntegerParam, "Position Method"}}),
        // 18 Contained Submenu
        expression<itemSubmenu>("ItemSubmenu$(", {{kExprStringParam, "Menu Containing the Item"},
                                                  {kExprStringParam, "Submenu of Menu"},
                                                  {kExprIntegerParam, "Item"},
                                                  {kExprIntegerParam, "Position Method"}}),
        // 19 Left Side
        expression<itemRectLeft>("ItemRectLeft(", {{kExprStringParam, "Popup Menu Name"},
                                                   {kExprStringParam, "Submenu of Menu"},
                                                   {kExprIntegerParam, "Item Position"}}),
        // 20 Top Side
        expression<itemRectTop>("ItemRectTop(", {{kExprStringParam, "Popup Menu Name"},
                                                 {kExprStringParam, "Submenu of Menu"},
                                                 {kExprIntegerParam, "Item Position"}}),
        // 21 Right Side
        expression<itemRectRight>("ItemRectRight(", {{kExprStringParam, "Popup Menu Name"},
                                                     {kExprStringParam, "Submenu of Menu"},
                                                     {kExprIntegerParam, "Item Position"}}),
        // 22 Bottom Side
        expression<itemRectBottom>("ItemRectBottom(", {{kExprStringParam, "Popup Menu Name"},
                                                       {kExprStringParam, "Submenu of Menu"},
                                                       {kExprIntegerParam, "Item Position"}}),
        // 23 Item at Point
        expression<itemAtPoint>("ItemAtPoint(", {{kExprStringParam, "Popup Menu Name"},
                                                 {kExprStringParam, "Submenu of Menu"},
                                                 {kExprIntegerParam, "X Position (On Screen)"},
                                                 {kExprIntegerParam, "Y Position (On Screen)"}}),
        // 24 Last Popup Menu
        expression<lastPopupMenu>("LastPopupMenu$(", {}),
        // 25 Last Selected Item
        expression<lastPopupItem>("LastPopupItem(", {}),
        // 26 Last Selected Menu Bar Item
        expression<lastMenuBarItem>("LastMenuBarItem(", {}),
        // 27 Last Selected Window Menu Item
        expression<lastWindowMenuItem>("LastWindowMenuItem(", {}),
        // 28 Window Menu Close Button
        expression<osIconWMClose>("OSIconWMClose(", {}),
        // 29 Window Menu Minimize Button
        expression<osIconWMMini>("OSIconWMMini(", {}),
        // 30 Window Menu Maximize Button
        expression<osIconWMMaxi>("OSIconWMMaxi(", {}),
        // 31 Window Menu Restore Button
        expression<osIconWMRest>("OSIconWMRest(", {}),
        // 32 Menu Bar Close Button
        expression<osIconMBClose>("OSIconMBClose(", {}),
        // 33 MB Close Button, Disabled
        expression<osIconMBCloseD>("OSIconMBCloseD(", {}),
        // 34 Menu Bar Minimize Button
        expression<osIconMBMini>("OSIconMBMini(", {}),
        // 35 MB Minimize Button, Disabled
        expression<osIconMBMiniD>("OSIconMBMiniD(", {}),
        // 36 Menu Bar Restore Button
        expression<osIconMBRest>("OSIconMBRest(", {}),
        // 37 Close
        expression<wmIdClose>("WMIDClose(", {}),
        // 38 Minimize
        expression<wmIdMinimize>("WMIDMinimize(", {}),
        // 39 Maximize
        expression<wmIdMaximize>("WMIDMaximize(", {}),
        // 40 Restore
        expression<wmIdRestore>("WMIDRestore(", {}),
        // 41 Move
        expression<wmIdMove>("WMIDMove(", {}),
        // 42 Size
        expression<wmIdSize>("WMIDSize(", {}),
        // 43 Next Window
        expression<wmIdNextWnd>("WMIDNextWnd(", {}),
        // 44 Previous Window
        expression<wmIdPrevWnd>("WMIDPrevWnd(", {}),
        // 45 Start Menu
        expression<wmIdStartMenu>("WMIDStartMenu(", {}),
        // 46 Screensaver
        expression<wmIdScrnSvr>("WMIDScrnSvr(", {}),
        // 47 Checkmark Space
        expression<checkSpace>("CheckSpace(", {{kExprStringParam, "Menu Name"}, {kExprStringParam, "Submenu of Menu"}}),
        // 48 Last Right-Clicked Item
        expression<lastPopupRightClick>("LastPopupRightClick(", {}),
        // 49 Accelerator Text
        expression<itemKeyAccelText>("ItemKeyAccelText$(", {{kExprStringParam, "Menu Containing the Item"},
                                                            {kExprStringParam, "Submenu of Menu"},
                                                            {kExprIntegerParam, "Item"},
                                                            {kExprIntegerParam, "Position Method"}}),
        // 50 Convert Frame to Screen X
        expression<frameToScreenX>("FrameToScreenX(", {{kExprIntegerParam, "X-Coordinate (In Frame)"},
                                                       {kExprIntegerParam, "Type XMouse Here"}}),
        // 51 Convert Frame to Screen Y
        expression<frameToScreenY>("FrameToScreenY(", {{kExprIntegerParam, "Y-Coordinate (In Frame)"},
                                                       {kExprIntegerParam, "Type YMouse Here"}}),
        // 52 Last Rolled-Over Item
        expression<lastRolloverItem>("LastRolloverItem(", {}),
        // 53 Menu of Rolled-Over Item
        expression<lastRolloverMenu>("LastRolloverMenu(", {}),
        // 54 Last Right-Clicked Menu
        expression<lastPopupRCMenu>("LastPopupRCMenu(", {}),
    };
}

}  // namespace

const std::vector<AceInfo>& registry(AceKind kind) {
    static const std::vector<AceInfo> conditionRegistry = conditions();
    static const std::vector<AceInfo> actionRegistry = actions();
    static const std::vector<AceInfo> expressionRegistry = expressions();
    switch (kind) {
        case AceKind::Condition:
            return conditionRegistry;
        case AceKind::Action:
            return actionRegistry;
        default:
            return expressionRegistry;
    }
}

}  // namespace tarnwick
