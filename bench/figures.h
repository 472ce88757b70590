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
    int outlineItems = 1000;  // Build Menu from Outline (Tarnwick with extras)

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
    double oneName = 0;      // Exclusion Rect Left: one name read, copied and found, less the above
    double countShare = 0;   // Total Items (two names, one GetMenuItemCount) less a direct GetMenuItemCount
    double strlenCall = 0;   // msvcrt, on the benchmark's texts
    double memcpyCall = 0;
    double memcmpCall = 0;
    double memchrCall = 0;
};

struct ItemCallFigures {
    std::vector<Row> rows;  // Set Check, Text of Item
    TextOfItemShares shares;
};

std::vector<Row> addItemFigure(host::EmulatedHost& host, const Settings& settings);
ItemCallFigures itemCallFigures(host::EmulatedHost& host, const Settings& settings);
std::vector<Row> lookupFigures(host::EmulatedHost& host, const Settings& settings);
// One row per size, against a walk that asks each menu's item count once.
std::vector<Row> loadMenuBarFigures(host::EmulatedHost& host, const Settings& settings);
std::vector<Row> windowProcFigure(host::EmulatedHost& host, const Settings& settings);
#if TARNWICK_EXTRAS
// Messages taken from the queue with the shortcut hook installed (a menu of 20 items enabled)
// against the same without it: a message that is no key, and a key that no item names.
std::vector<Row> shortcutHookFigures(host::EmulatedHost& host, const Settings& settings);
// Build Menu from Outline, and as many Add Item calls, against the direct build of the same menu
// (CreatePopupMenu, InsertMenuItemA for each item, one DrawMenuBar).
std::vector<Row> outlineFigures(host::EmulatedHost& host, const Settings& settings);
#endif
// Last: it patches the DLL's heap imports, which then cost a little on every allocation.
std::vector<MemoryFigure> memoryFigures(host::EmulatedHost& host, const Settings& settings);

}  // namespace tarnwick::bench
