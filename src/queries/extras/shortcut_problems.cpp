// The menu is read as the shortcut index reads it (events/extras/shortcut_choice.cpp): the text after
// an item's first TAB, the items that open submenus passed over, a key's first item in item order
// chosen.
#include "queries/extras/shortcut_problems.h"

#include "contract/host_services.h"
#include "platform/extras/shortcut_text.h"
#include "platform/win32.h"
#include "store/extras/shortcut_menus.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {
namespace {

// An enabled item whose text names a key: the item's text, a TAB, the accelerator text.
struct NamedKey {
    KeyChord chord;
    std::string text;
    size_t tab;
    bool told = false;  // in the line of an earlier item's key

    std::string_view item() const { return std::string_view(text).substr(0, tab); }
    std::string_view accelerator() const { return std::string_view(text).substr(tab + 1); }
};

struct Problems {
    std::string lines;
    std::vector<NamedKey> keys;  // in item order
    std::vector<HMENU> walked;   // a menu opened by two items is read once
};

// One line: the item's text in quotes, then what is wrong.
void addLine(std::string& lines, std::string_view item, std::string_view accelerator, std::string_view what) {
    lines.append(1, '"').append(item).append("\": ").append(accelerator).append(what).append(1, '\n');
}

// Why the shortcuts take no key from the text: a key that types is one with Ctrl in front.
std::string_view unreadable(std::string_view accelerator) {
    if (readShortcut(std::string("Ctrl+").append(accelerator))) {
        return " types; a shortcut needs Ctrl or Alt";
    }
    return " names no key";
}

void readMenu(Problems& problems, HMENU menu, bool enabledAbove) {
    if (std::find(problems.walked.begin(), problems.walked.end(), menu) != problems.walked.end()) {
        return;
    }
    problems.walked.push_back(menu);
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto info = itemInfo(menu, ItemAddress::atPosition(position), MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE);
        if (!info || (info->fType & MFT_SEPARATOR)) {
            continue;
        }
        std::array<char, 1024> buffer;
        const std::string_view text = menuText(menu, ItemAddress::atPosition(position), buffer);
        const size_t tab = text.find('\t');
        const std::string_view item = text.substr(0, tab);
        const std::string_view accelerator = tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
        const bool enabled = enabledAbove && !(info->fState & (MFS_DISABLED | MFS_GRAYED));
        if (info->hSubMenu) {
            if (!accelerator.empty()) {
                addLine(problems.lines, item, accelerator, " is on an item that opens a submenu");
            }
            readMenu(problems, info->hSubMenu, enabled);
        } else if (accelerator.empty()) {
            continue;
        } else if (const std::optional<Shortcut> shortcut = readShortcut(accelerator)) {
            if (enabled) {
                problems.keys.push_back(NamedKey{shortcut->chord, std::string(text), tab});
            }
        } else {
            addLine(problems.lines, item, accelerator, unreadable(accelerator));
        }
    }
}

// "A" and "B" both / "A", "B" and "C" all name KEY: "A" is chosen.
void addConflicts(Problems& problems) {
    std::vector<NamedKey>& keys = problems.keys;
    for (size_t first = 0; first < keys.size(); ++first) {
        if (keys[first].told) {
            continue;
        }
        const auto naming = 1 + static_cast<size_t>(std::count_if(
                                    keys.begin() + static_cast<ptrdiff_t>(first) + 1, keys.end(),
                                    [&](const NamedKey& later) { return later.chord == keys[first].chord; }));
        if (naming < 2) {
            continue;
        }
        std::string& line = problems.lines;
        line.append(1, '"').append(keys[first].item()).append(1, '"');
        for (size_t later = first + 1, written = 1; later < keys.size(); ++later) {
            if (keys[later].chord == keys[first].chord) {
                keys[later].told = true;
                line.append(++written == naming ? " and \"" : ", \"").append(keys[later].item()).append(1, '"');
            }
        }
        line.append(naming == 2 ? " both name " : " all name ").append(keys[first].accelerator());
        line.append(": \"").append(keys[first].item()).append("\" is chosen\n");
    }
}

}  // namespace

const char* shortcutProblems(RunData& rd, StoredMenu& stored) {
    Problems problems;
    readMenu(problems, stored.menu, true);
    addConflicts(problems);
    return copyToStringBuffer(rd, problems.lines);
}

bool shortcutsAreEnabled(RunData& rd, StoredMenu& stored) {
    return shortcutsEnabled(rd, stored.serial);
}

}  // namespace tarnwick
