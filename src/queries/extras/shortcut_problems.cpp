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

// An enabled item whose text names a key.
struct NamedKey {
    KeyChord chord;
    std::string item;
    std::string accelerator;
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
                problems.keys.push_back(NamedKey{shortcut->chord, std::string(item), std::string(accelerator)});
            }
        } else {
            addLine(problems.lines, item, accelerator, unreadable(accelerator));
        }
    }
}

// "A" and "B" both / "A", "B" and "C" all name KEY: "A" is chosen.
void addConflicts(Problems& problems) {
    std::vector<bool> told(problems.keys.size(), false);
    for (size_t first = 0; first < problems.keys.size(); ++first) {
        if (told[first]) {
            continue;
        }
        std::vector<size_t> naming{first};
        for (size_t later = first + 1; later < problems.keys.size(); ++later) {
            if (!told[later] && problems.keys[later].chord == problems.keys[first].chord) {
                naming.push_back(later);
                told[later] = true;
            }
        }
        if (naming.size() < 2) {
            continue;
        }
        std::string& line = problems.lines;
        for (size_t k = 0; k < naming.size(); ++k) {
            line.append(k == 0                   ? "\""
                        : k + 1 == naming.size() ? " and \""
                                                 : ", \"")
                .append(problems.keys[naming[k]].item)
                .append(1, '"');
        }
        line.append(naming.size() == 2 ? " both name " : " all name ").append(problems.keys[first].accelerator);
        line.append(": \"").append(problems.keys[first].item).append("\" is chosen\n");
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
