// The figures of the benchmark: each runs the object's side through the emulated host (the
// routine tables, parameters fed by the host's services) and its baseline, the same Windows
// calls made directly, alternately in the same process.
#pragma once

#include "measure.h"

#include <string>
#include <vector>

namespace tarnwick::host {
class EmulatedHost;
}

namespace tarnwick::bench {

struct Settings {
    int rounds = 15;
    // Add Item and Set Check: each call redraws the menu bar, milliseconds under Wine on a busy
    // machine, so a few hundred calls in more rounds give the ratio in seconds.
    int redrawRounds = 7;
    int redrawCalls = 400;
    int calls = 10000;                           // Text of Item
    int menuItems = 100;                         // the items those calls cycle through
    std::vector<int> storeSizes{10, 100, 1000};  // lookups
    int lookups = 10000;                         // Menu Exists calls per batch
    std::vector<int> barSizes{1000, 5000, 20000};
    int messages = 100000;  // WM_MENUSELECT
    int loadRounds = 40;
    int outlineItems = 1000;                        // Build Menu from Outline (Tarnwick with extras)
    std::vector<int> shortcutSizes{10, 100, 1000};  // items of one enabled menu, enabled menus
    int keys = 2000;                                // messages per batch through the shortcut hook
    std::vector<int> stateSizes{1000, 10000};       // Apply Menu State and MenuOutline$

    static Settings quick();  // tiny counts: it builds and runs, the figures mean nothing
    static Settings full();   // 10,000 redrawing calls in 5 rounds: the counts of the longer runs
};

// One line of the table.
struct Row {
    std::string figure;
    long long count = 0;  // operations per batch
    std::string unit;     // what one operation is: "item", "call"
    Rounds rounds;
};

// Bytes per stored menu, from creating `menus` menus with names of `nameLength` characters.
struct MemoryFigure {
    int menus = 0;
    size_t nameLength = 0;
    double dllBytesPerMenu = 0;  // the blocks Tarnwick.dll holds, as it asked for them
    double dllBlocksPerMenu = 0;
    double heapBytesPerMenu = 0;        // msvcrt's heap, busy blocks with their overhead
    double directHeapBytesPerMenu = 0;  // the same menus made with CreatePopupMenu alone
};

// Before the emulated host loads the DLL: LoadLibraryA of Tarnwick.dll against a minimal DLL.
Row loadFigure(const Settings& settings);

// Where the time of Text of Item on the plain host goes, per call: smaller expressions of the
// object and the C runtime's calls it makes, each the median of the rounds.
struct TextOfItemShares {
    double noParameter = 0;  // Error Number, which reads nothing
    double emptyCall = 0;    // an empty expression routine of the benchmark's, called the same way
    double oneName = 0;      // Exclusion Rect Left: one name read, copied and found, less the above
    double countShare = 0;   // Total Items (two names, one GetMenuItemCount) less a direct GetMenuItemCount
    double strlenCall = 0;   // msvcrt, on the benchmark's texts
    double memcpyCall = 0;
    double memcmpCall = 0;
    double memchrCall = 0;
};

struct ItemCallFigures {
    std::vector<Row> rows;  // Set Check, Text of Item, Text of Item's floor, an expression reading nothing
    size_t textOfItemRow = 0;
    TextOfItemShares shares;
};

std::vector<Row> addItemFigure(host::EmulatedHost& host, const Settings& settings);
ItemCallFigures itemCallFigures(host::EmulatedHost& host, const Settings& settings);
// One row per store size, then the floor at the smallest.
std::vector<Row> lookupFigures(host::EmulatedHost& host, const Settings& settings);
// One row per size, against a walk that asks each menu's item count once.
std::vector<Row> loadMenuBarFigures(host::EmulatedHost& host, const Settings& settings);
std::vector<Row> windowProcFigure(host::EmulatedHost& host, const Settings& settings);
#if TARNWICK_EXTRAS
// Messages taken from the queue with the shortcut hook installed, against the floor: a hook that
// only calls CallNextHookEx (whose own row is against no hook). Keys that no item names and a
// message that is no key, with 10 to 1,000 items in one enabled menu and as many enabled menus
// of one item.
std::vector<Row> shortcutHookFigures(host::EmulatedHost& host, const Settings& settings);
// Apply Menu State and MenuOutline$ on menus of 1,000 and 10,000 items, against a by-position
// apply of the same states and a walk that reads what the outline holds.
std::vector<Row> outlineStateFigures(host::EmulatedHost& host, const Settings& settings);
// Build Menu from Outline, and as many Add Item calls, against the direct build of the same menu
// (CreatePopupMenu, InsertMenuItemA for each item, one DrawMenuBar).
std::vector<Row> outlineFigures(host::EmulatedHost& host, const Settings& settings);
#endif
// Last: it patches the DLL's heap imports, which then cost a little on every allocation.
std::vector<MemoryFigure> memoryFigures(host::EmulatedHost& host, const Settings& settings);

}  // namespace tarnwick::bench
