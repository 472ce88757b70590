// Conditions that test the store, a menu's style and an item's state: the routines of
// state_conditions.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <string>

namespace tarnwick {

bool menuExists(RunData& rd, const std::string& name);
bool submenuExists(RunData& rd, const std::string& menuName, const std::string& submenuName);
bool menuIsPopup(RunData& rd, const std::string& name);
bool menuAutoDismisses(RunData& rd, StoredPopup popup);
bool menuIsModeless(RunData& rd, StoredPopup popup);
bool itemIsEnabled(RunData& rd, ItemAt at, MenuTarget target);
bool itemIsChecked(RunData& rd, ItemAt at, MenuTarget target);
bool itemIcon(RunData& rd, ItemAt at, MenuTarget target);
bool checkedIcon(RunData& rd, ItemAt at, MenuTarget target);
bool uncheckedIcon(RunData& rd, ItemAt at, MenuTarget target);
bool popupIsOpen(RunData& rd, const std::string& name);

}  // namespace tarnwick
