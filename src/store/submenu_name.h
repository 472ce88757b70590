// The name a submenu gets from the text of the item that opens it, shared by the store and by the
// outline's reader and writer, which make no Windows call.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// Load Menu Bar's names, and an outline's submenu without name=: the text with every '&' removed and
// nothing else changed (a doubled "&&" loses both).
std::string submenuNameFromText(std::string_view text);

}  // namespace tarnwick
