// Conditions that test the store, a menu's style and an item's state: the routines of
// state_conditions.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <string_view>

namespace tarnwick {

bool menuExists(RunData& rd, std::string_view name);
bool submenuExists(RunData& rd, std::string_view menuName, std::string_view submenuName);
bool menuIsPopup(RunData& rd, std::string_view name);
bool menuAutoDismisses(RunData& rd, StoredPopup popup);
bool menuIsModeless(RunData& rd, StoredPopup popup);
bool itemIsEnabled(RunData& rd, ItemAt at, MenuTarget target);
bool itemIsChecked(RunData& rd, ItemAt at, MenuTarget target);
bool itemIcon(RunData& rd, ItemAt at, MenuTarget target);
bool checkedIcon(RunData& rd, ItemAt at, MenuTarget target);
bool uncheckedIcon(RunData& rd, ItemAt at, MenuTarget target);
bool popupIsOpen(RunData& rd, std::string_view name);

}  // namespace tarnwick
