// Why an expression of the object that a pointer step aims with gave -1, as far as the object can
// tell: a menu name that no stored menu has (with the closest stored names), a submenu that the
// menu does not have, or else an item that is not there or a menu that is not on the screen.
#pragma once

#include "hosted_object.h"

#include <string>
#include <vector>

namespace tarnwick::play {

// From the arguments the expression was given: "no stored menu is named "ctx"; did you mean
// "Ctx"? Names are case-sensitive."; empty for an expression that names no menu.
std::string whyMinusOne(const std::vector<host::Value>& args, host::HostedObject& object);

}  // namespace tarnwick::play
