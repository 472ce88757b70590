// The editor's three ACE menus: each tree is written once as data, beside the registrations
// (frame/ace_tables.cpp), and handed to the host as a fresh copy.
#pragma once

#include "frame/registry.h"

#include <windows.h>

#include <cstdint>
#include <span>

namespace tarnwick {

enum class StepKind : uint8_t { Open, Close, Item, Separator };

// One step of a tree: open a submenu with a title, close the innermost one, append an ACE's item
// (its menu id and title), or append a separator.
struct MenuStep {
    StepKind kind;
    uint16_t id;
    const char* text;
};

// The kind's tree.
std::span<const MenuStep> menuTree(AceKind kind);

// A new popup menu holding a copy of the kind's tree; the caller owns it. Null when Windows
// fails to make the whole copy (nothing is left behind then).
HMENU newAceMenu(AceKind kind);

}  // namespace tarnwick
