// Changing one item: default item, text, identifier, the three state actions and the radio check,
// checked on the real menu and in the structures passed to USER32.
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The stored popup menu M holds the items 10, 20 and 30.
class ItemStateTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        m = makePopup(obj, spy, "M");
        appendItems(m, {10, 20, 30});
        // Drops what making M recorded, so a test that acts straight away finds only its own calls
        // in the spy.
        spy.clear();
    }

    // Writes the whole state of the item with the identifier `id`, looked up by command (FALSE),
    // so it reaches items of a submenu as well. Callers clear the spy afterwards, or this write
    // would count among those of the action under test.
    void setState(UINT id, UINT state) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        info.fState = state;
        // ASSERT_TRUE leaves only this helper; the calling test still runs on after a failure
        // here.
        ASSERT_TRUE(SetMenuItemInfoA(m, id, FALSE, &info));
    }

    // The MENUITEMINFOA of the action's only SetMenuItemInfoA: cbSize 48 and nothing but `mask`.
    MENUITEMINFOA writtenInfo(UINT mask) {
        // Counts every write since the last `spy.clear()`, so the spy must be cleared right before
        // the action. The checks are EXPECT_EQ because ASSERT_* can't be used in a function that
        // returns a value.
        const std::vector<host::CallRecord> writes = spy.calls("SetMenuItemInfoA");
        EXPECT_EQ(writes.size(), 1u);
        // Guards the access to `writes[0]` below. The zeroed structure lets the caller go on, and
        // ADD_FAILURE has already failed the test even if zero happens to be the value the caller
        // wants.
        if (writes.empty() || !writes[0].itemInfo) {
            ADD_FAILURE() << "no structure written";
            return {};
        }
        MENUITEMINFOA info = *writes[0].itemInfo;
        EXPECT_EQ(info.fMask, mask);
        expectOnlyNamedMembers(info);
        return info;
    }

    host::HostedObject obj;
    HMENU m = nullptr;
};

// On/off/toggle; any other request is off. Disabled means both bits of 0x3; every other bit stays.
TEST_F(ItemStateTest, TheStateActionsSetClearOrToggleTheirBitsAndKeepTheRest) {
    struct Row {
        const char* action;
        UINT before;
        int32_t request;
        UINT after;
    };
    // Set Enabled compares both bits together: 0x1 is not 0x3, so the item counts as enabled,
    // request 1 changes nothing and 0x1 stays. Toggling 0x2 likewise starts from enabled and ends
    // at 0x3. For Set Check and Set Highlight, requests such as 3 or -1 clear the bit just as 0
    // does.
    const Row rows[] = {
        {"Set Enabled", 0, 2, 0x3},
        {"Set Enabled", 0x3, 2, 0},
        {"Set Enabled", 0, 5, 0x3},
        {"Set Enabled", 0x3, 5, 0x3},
        {"Set Enabled", 0x1, 1, 0x1},  // one bit alone counts as enabled
        {"Set Enabled", 0x2, 2, 0x3},
        {"Set Enabled", 0x3, 1, 0},
        {"Set Enabled", MFS_CHECKED, 0, MFS_CHECKED | 0x3},
        {"Set Check", MFS_CHECKED, 1, MFS_CHECKED},
        {"Set Check", MFS_CHECKED, 0, 0},
        {"Set Check", MFS_CHECKED, 3, 0},
        {"Set Check", 0, 2, MFS_CHECKED},
        {"Set Check", 0x3, 1, 0x3 | MFS_CHECKED},
        {"Set Check", MFS_DEFAULT, 1, MFS_DEFAULT | MFS_CHECKED},
        {"Set Highlight", 0, 1, MFS_HILITE},
        {"Set Highlight", MFS_HILITE, 2, 0},
        {"Set Highlight", MFS_HILITE, 1, MFS_HILITE},
        {"Set Highlight", MFS_HILITE | MFS_CHECKED, -1, MFS_CHECKED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " " + std::to_string(row.request) + " on state " +
                     std::to_string(row.before));
        // Each row sets its own starting state, so no row depends on what the one before it left.
        setState(20, row.before);
        spy.clear();
        obj.act(row.action, 20, 0, row.request, "M", "");
        ASSERT_THAT(reportedErrors(obj), IsEmpty());
        // The order matters: the state has to be read before it is written, since the bits to keep
        // come from that read, and the redraw comes last.
        EXPECT_THAT(callsAmong(spy, {"GetMenuItemInfoA", "SetMenuItemInfoA", "DrawMenuBar"}),
                    ElementsAre("GetMenuItemInfoA", "SetMenuItemInfoA", "DrawMenuBar"));
        const host::CallRecord read = spy.calls("GetMenuItemInfoA").at(0);
        ASSERT_TRUE(read.itemInfo);
        // 48 is the size of MENUITEMINFOA with 4-byte pointers, twelve members of 4 bytes, so the
        // literal also pins the 32-bit layout.
        EXPECT_EQ(read.itemInfo->cbSize, 48u);
        EXPECT_EQ(read.itemInfo->fMask, static_cast<UINT>(MIIM_STATE));
        EXPECT_EQ(writtenInfo(MIIM_STATE).fState, row.after) << "written even when unchanged";
        // Position 1 is the item 20, the one addressed by identifier above.
        EXPECT_EQ(itemAt(m, 1).state, row.after);
    }
}

TEST_F(ItemStateTest, SetTextReplacesOnlyTheText) {
    // Set once before the loop: both rows must leave the check mark alone, which the state check
    // at the end of each row would not show on an item with state 0.
    setState(20, MFS_CHECKED);
    struct Row {
        const char* text;
        const char* accelerator;
        const char* want;
    };
    // The second row runs on the text the first one left, so it also shows that "\tCtrl+S"
    // disappears. The tab is added only along with an accelerator.
    for (const Row& row : {Row{"Save", "Ctrl+S", "Save\tCtrl+S"}, Row{"Save", "", "Save"}}) {
        SCOPED_TRACE(row.want);
        spy.clear();
        obj.act("Set Text", 20, 0, row.text, row.accelerator, "M", "");
        ASSERT_THAT(reportedErrors(obj), IsEmpty());
        writtenInfo(MIIM_STRING);
        EXPECT_EQ(spy.calls("SetMenuItemInfoA").at(0).text, row.want);
        const MenuItem item = itemAt(m, 1);
        EXPECT_EQ(item.text, row.want);
        EXPECT_EQ(item.id, 20u);
        EXPECT_EQ(item.state, static_cast<UINT>(MFS_CHECKED));
    }
}

TEST_F(ItemStateTest, SetIdGivesTheAbsoluteIdentifier) {
    // The passes build on each other: 9 comes after INT_MIN, so the last pass makes a real change
    // rather than writing the 9 left by the first.
    for (int32_t id : {-9, INT_MIN, 9}) {
        SCOPED_TRACE(id);
        spy.clear();
        // Addressed by position, because the identifier changes with each pass and 20 would no
        // longer name the item after the first.
        obj.act("Set ID", 1, 1, id, "M", "");
        ASSERT_THAT(reportedErrors(obj), IsEmpty());
        // The absolute value of INT_MIN, 2147483648, doesn't fit in int32_t but does in UINT, so
        // 0x80000000 is expected. Both -9 and 9 give 9.
        const UINT want = id == INT_MIN ? 0x80000000u : 9u;
        EXPECT_EQ(writtenInfo(MIIM_ID).wID, want);
        EXPECT_EQ(itemAt(m, 1).id, want);
    }
}

TEST_F(ItemStateTest, SetDefaultItemSetsAndClearsTheDefault) {
    obj.act("Set Default Item", 0, 1, "M", "");
    // The second argument of GetMenuDefaultItem chooses the form of the answer: TRUE gives a
    // position, FALSE an identifier.
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 0u);
    obj.act("Set Default Item", 30, 0, "M", "");
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 30u);
    spy.clear();
    // -1 stands for no item: it must arrive at SetMenuDefaultItem as 0xFFFFFFFF, and
    // GetMenuDefaultItem then answers -1, meaning that there is no default.
    obj.act("Set Default Item", -1, 0, "M", "");
    EXPECT_EQ(spy.calls("SetMenuDefaultItem").at(0).arg(1), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), static_cast<UINT>(-1));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// One Position Method governs the item and both ends of the group.
TEST_F(ItemStateTest, SetRadioCheckMarksTheItemWithinTheGroup) {
    struct Row {
        int32_t item;
        int32_t first;
        int32_t last;
        int32_t method;
        UINT flags;
    };
    for (const Row& row :
         {Row{1, 0, 2, 1, MF_BYPOSITION}, Row{20, 10, 30, 0, MF_BYCOMMAND}, Row{20, 10, 30, 2, MF_BYCOMMAND}}) {
        SCOPED_TRACE("method " + std::to_string(row.method));
        // Gives the item 10 a mark to lose. Without it, the last check of the loop would hold even
        // if the group were never cleared.
        setState(10, MFS_CHECKED);
        spy.clear();
        obj.act("Set Radio Check", row.item, row.first, row.last, row.method, "M", "");
        ASSERT_THAT(reportedErrors(obj), IsEmpty());
        const host::CallRecord check = spy.calls("CheckMenuRadioItem").at(0);
        EXPECT_EQ(check.argAs<HMENU>(0), m);
        // The action takes the item before the range, while CheckMenuRadioItem takes first, last
        // and then the item, so the item is expected in argument 3.
        EXPECT_EQ(check.arg(1), static_cast<uint32_t>(row.first));
        EXPECT_EQ(check.arg(2), static_cast<uint32_t>(row.last));
        EXPECT_EQ(check.arg(3), static_cast<uint32_t>(row.item));
        EXPECT_EQ(check.arg(4), row.flags);
        const MenuItem marked = itemAt(m, 1);
        EXPECT_TRUE(marked.type & MFT_RADIOCHECK);
        EXPECT_TRUE(marked.state & MFS_CHECKED);
        EXPECT_FALSE(itemAt(m, 0).state & MFS_CHECKED);
    }
}

// Windows tries every value from first to last in turn and never ends a range that ends at -1.
// The ranges passed run from the first to the last value in them that names an item (a position of
// the menu, or an identifier in it or in a menu below it), one range for each group of identifiers
// that lie close together, so every row ends at once and gives what the whole range gives; a range
// that names no item is passed as one value that names none. Windows changes only the items of the
// menu where it finds the first value of a range.
// M holds 10, 20, 30 and, at position 3, the item 40 that opens S: 50, 60. Far holds 1, the item 2
// that opens FarSub (1500000000), 1000000000 and 2147483647. Every item is checked before each
// row, so the items that end unchecked are those the ranges reached.
TEST_F(ItemStateTest, SetRadioCheckPassesOnlyTheValuesThatNameItems) {
    obj.act("Add Submenu", 40, "S", "Sub", "M", "", -1, 1);
    appendItems(lastMade(spy), {50, 60});
    const HMENU farMenu = makePopup(obj, spy, "Far");
    appendItems(farMenu, {1});
    obj.act("Add Submenu", 2, "FarSub", "Sub", "Far", "", -1, 1);
    appendItems(lastMade(spy), {1500000000});
    appendItems(farMenu, {1000000000, 2147483647});
    struct Row {
        const char* row;
        int32_t method;
        int32_t item;
        int32_t first;
        int32_t last;
        std::vector<std::pair<UINT, UINT>> passed;  // each CheckMenuRadioItem's first and last
        bool marked;                                // else Windows marks nothing, and the failure is reported
        std::vector<UINT> checkedAfter;
        const char* menu = "M";
    };
    const std::vector<UINT> all = {10, 20, 30, 40, 50, 60};
    const std::vector<UINT> allFar = {1, 2, 1000000000, 1500000000, 2147483647};
    const Row rows[] = {
        {"by position, far past the end", 1, 1, 0, 100000000, {{0, 3}}, true, {20, 50, 60}},
        {"by position, to -1", 1, 1, 0, -1, {{0, 3}}, true, {20, 50, 60}},
        {"by position, from 1 to -1", 1, 2, 1, -1, {{1, 3}}, true, {10, 30, 50, 60}},
        {"by position, inside the menu", 1, 1, 0, 2, {{0, 2}}, true, {20, 40, 50, 60}},
        {"by position, the last item", 1, 3, 0, 3, {{0, 3}}, true, {40, 50, 60}},
        {"by position, 0 alone", 1, 0, 0, 0, {{0, 0}}, true, all},
        {"by position, to 2147483647", 1, 1, 0, 2147483647, {{0, 3}}, true, {20, 50, 60}},
        {"by position, the item before the range", 1, 0, 1, -1, {{1, 3}}, false, {10, 50, 60}},
        {"by position, past the end to -1", 1, 1, 5, -1, {{5, 5}}, false, all},
        {"by position, first after last", 1, 1, 2, 0, {{2, 0}}, false, all},
        {"by position, -1 alone", 1, -1, -1, -1, {{0xFFFFFFFE, 0xFFFFFFFE}}, false, all},
        {"by position, from 2147483647 to -1", 1, 1, 2147483647, -1, {{2147483647, 2147483647}}, false, all},
        {"by identifier, inside the menu", 0, 20, 10, 30, {{10, 30}}, true, {20, 40, 50, 60}},
        {"by identifier, from 1 to -1", 0, 20, 1, -1, {{10, 60}}, true, {20, 50, 60}},
        {"by identifier, from 0 to 2147483647", 0, 20, 0, 2147483647, {{10, 60}}, true, {20, 50, 60}},
        {"by identifier, into the submenu", 0, 50, 45, -1, {{50, 60}}, true, {10, 20, 30, 40, 50}},
        {"by identifier, the largest", 0, 60, 60, 60, {{60, 60}}, true, all},
        {"by identifier, no such item to check", 0, 1, 1, -1, {{10, 60}}, false, {50, 60}},
        {"by identifier, the item before the range", 0, 10, 20, 30, {{20, 30}}, false, {10, 40, 50, 60}},
        {"by identifier, 0 alone", 0, 0, 0, 0, {{0, 0}}, false, all},
        {"by identifier, first after last", 0, 30, 30, 2, {{30, 2}}, false, all},
        {"by identifier, past the largest", 0, 61, 61, 2147483647, {{61, 61}}, false, all},
        {"by identifier, 2147483647 alone",
         0,
         2147483647,
         2147483647,
         2147483647,
         {{2147483647, 2147483647}},
         false,
         all},
        {"by identifier, -1 alone", 0, -1, -1, -1, {{0xFFFFFFFE, 0xFFFFFFFE}}, false, all},
        {"far apart, 1 to 1000000000",
         0,
         1000000000,
         1,
         1000000000,
         {{1, 2}, {1000000000, 1000000000}},
         true,
         {1000000000, 1500000000, 2147483647},
         "Far"},
        {"far apart, 1 to 2147483647",
         0,
         1,
         1,
         2147483647,
         {{1, 2}, {1000000000, 1000000000}, {2147483647, 2147483647}},
         true,
         {1, 1500000000},
         "Far"},
        {"far apart, 0 to -1, the last",
         0,
         2147483647,
         0,
         -1,
         {{1, 2}, {1000000000, 1000000000}, {2147483647, 2147483647}},
         true,
         {1500000000, 2147483647},
         "Far"},
        {"far apart, first found in the submenu",
         0,
         1500000000,
         1000000001,
         -1,
         {{1500000000, 1500000000}},
         true,
         allFar,
         "Far"},
        {"far apart, no such item to check",
         0,
         5,
         1,
         -1,
         {{1, 2}, {1000000000, 1000000000}, {2147483647, 2147483647}},
         false,
         {1500000000},
         "Far"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        const bool inFar = std::string(row.menu) == "Far";
        const HMENU menu = inFar ? farMenu : m;
        const std::vector<UINT>& items = inFar ? allFar : all;
        for (UINT id : items) {
            // By identifier, which reaches the submenus' items too.
            ASSERT_TRUE(CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED) != static_cast<DWORD>(-1));
        }
        obj.clearTriggers();
        spy.clear();
        obj.act("Set Radio Check", row.item, row.first, row.last, row.method, row.menu, "");
        std::vector<std::pair<UINT, UINT>> passed;
        bool marked = false;
        DWORD left = 0;
        for (const host::CallRecord& check : spy.calls("CheckMenuRadioItem")) {
            passed.emplace_back(check.arg(1), check.arg(2));
            EXPECT_EQ(check.arg(3), static_cast<uint32_t>(row.item));
            marked = marked || check.result != 0;
            left = check.lastError;
        }
        EXPECT_EQ(passed, row.passed);
        EXPECT_EQ(marked, row.marked);
        if (row.marked) {
            EXPECT_THAT(reportedErrors(obj), IsEmpty());
        } else {
            // When the call leaves no code (Wine's never does here), the item to check is not there.
            const DWORD expected = left != 0 ? left : ERROR_MENU_ITEM_NOT_FOUND;
            EXPECT_THAT(reportedErrors(obj), ElementsAre(static_cast<int32_t>(expected)));
        }
        std::vector<UINT> checkedAfter;
        for (UINT id : items) {
            if (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) {
                checkedAfter.push_back(id);
            }
        }
        EXPECT_EQ(checkedAfter, row.checkedAfter);
    }
}

// One row per action, addressing the item 20 (position 1) with the given Position Method.
struct StateAction {
    const char* name;
    // A callable rather than plain data, because the actions take different arguments between the
    // position method and the menu name.
    std::function<void(host::HostedObject&, const char* menu, int32_t method)> run;
    // DrawMenuBar is left out, as it follows every action; the tests append it themselves.
    std::vector<const char*> calls;  // the menu calls of a successful run, in order
};

const std::vector<StateAction>& stateActions() {
    using host::HostedObject;
    static const std::vector<StateAction> actions = {
        {"Set Default Item",
         [](HostedObject& o, const char* menu, int32_t method) {
             o.act("Set Default Item", method == 1 ? 1 : 20, method, menu, "");
         },
         {"SetMenuDefaultItem"}},
        {"Set Text",
         [](HostedObject& o, const char* menu, int32_t method) {
             o.act("Set Text", method == 1 ? 1 : 20, method, "Text", "", menu, "");
         },
         {"SetMenuItemInfoA"}},
        {"Set ID",
         [](HostedObject& o, const char* menu, int32_t method) {
             // Gives the item the identifier it already has, so that later runs on the same menu
             // still find 20.
             o.act("Set ID", method == 1 ? 1 : 20, method, 20, menu, "");
         },
         {"SetMenuItemInfoA"}},
        {"Set Enabled",
         [](HostedObject& o, const char* menu, int32_t method) {
             o.act("Set Enabled", method == 1 ? 1 : 20, method, 0, menu, "");
         },
         {"GetMenuItemInfoA", "SetMenuItemInfoA"}},
        {"Set Check",
         [](HostedObject& o, const char* menu, int32_t method) {
             o.act("Set Check", method == 1 ? 1 : 20, method, 1, menu, "");
         },
         {"GetMenuItemInfoA", "SetMenuItemInfoA"}},
        {"Set Radio Check",
         [](HostedObject& o, const char* menu, int32_t method) {
             // The range must be in the same units as the item: positions 0 to 2 are the
             // identifiers 10 to 30.
             if (method == 1) {
                 o.act("Set Radio Check", 1, 0, 2, method, menu, "");
             } else {
                 o.act("Set Radio Check", 20, 10, 30, method, menu, "");
             }
         },
         {"CheckMenuRadioItem"}},
        {"Set Highlight",
         [](HostedObject& o, const char* menu, int32_t method) {
             o.act("Set Highlight", method == 1 ? 1 : 20, method, 1, menu, "");
         },
         {"GetMenuItemInfoA", "SetMenuItemInfoA"}},
    };
    return actions;
}

// Other recorded functions are ignored by `itemCalls`, so the expected lists need only name these
// five.
const std::initializer_list<std::string_view> kItemCalls = {"SetMenuDefaultItem", "GetMenuItemInfoA",
                                                            "SetMenuItemInfoA", "CheckMenuRadioItem", "DrawMenuBar"};

// The item calls made, in order, but the reads of identifiers by which Set Radio Check bounds its
// range.
std::vector<std::string> itemCalls(const host::CallSpy& spy) {
    std::vector<std::string> names;
    for (const host::CallRecord& call : spy.calls()) {
        // Told apart by the exact mask: the reads of the state actions ask for MIIM_STATE and are
        // kept.
        const bool identifierRead =
            call.function == "GetMenuItemInfoA" && call.itemInfo && call.itemInfo->fMask == (MIIM_ID | MIIM_SUBMENU);
        if (!identifierRead && std::find(kItemCalls.begin(), kItemCalls.end(), call.function) != kItemCalls.end()) {
            names.push_back(call.function);
        }
    }
    return names;
}

// Only Position Method 1 is by position; 0, 2 and -1 address by identifier.
TEST_F(ItemStateTest, EveryChangeAddressesByPositionOnlyForMethodOneAndRedraws) {
    for (const StateAction& action : stateActions()) {
        // All runs share one menu that is never rebuilt, so each action must leave the item 20 at
        // position 1 for the next.
        for (int32_t method : {1, 0, 2, -1}) {
            SCOPED_TRACE(std::string(action.name) + ", method " + std::to_string(method));
            spy.clear();
            action.run(obj, "M", method);
            ASSERT_THAT(reportedErrors(obj), IsEmpty());
            std::vector<std::string> want(action.calls.begin(), action.calls.end());
            want.push_back("DrawMenuBar");
            EXPECT_EQ(itemCalls(spy), want);
            EXPECT_EQ(spy.calls("DrawMenuBar").at(0).argAs<HWND>(0), host.window());
            for (const char* function : action.calls) {
                for (const host::CallRecord& call : spy.calls(function)) {
                    // CheckMenuRadioItem holds the range in arguments 1 and 2 and its addressing
                    // in the flags of argument 4. The other three functions have the item in
                    // argument 1 and the by-position flag in argument 2, as checked below.
                    if (call.function == "CheckMenuRadioItem") {
                        EXPECT_EQ(call.arg(4), method == 1 ? MF_BYPOSITION : MF_BYCOMMAND);
                        continue;
                    }
                    EXPECT_EQ(call.arg(1), method == 1 ? 1u : 20u) << function;
                    EXPECT_EQ(call.arg(2), method == 1 ? 1u : 0u) << function;
                }
            }
        }
    }
}

TEST_F(ItemStateTest, AnUnknownMenuOrSubmenuIsReportedWithoutTouchingAnyMenu) {
    for (const StateAction& action : stateActions()) {
        SCOPED_TRACE(action.name);
        // Every action here reports an error, so the list is emptied to let ElementsAre demand
        // exactly one from each.
        obj.clearTriggers();
        spy.clear();
        action.run(obj, "Nope", 0);
        EXPECT_THAT(reportedErrors(obj), ElementsAre(2));
        EXPECT_THAT(itemCalls(spy), IsEmpty());
    }
}

// Each judged call fails in turn: the action stops there, except that Set Default Item redraws
// after its failure; a failed redraw is reported after the change.
TEST_F(ItemStateTest, InjectedFailuresAreReportedWithTheirCodes) {
    for (const StateAction& action : stateActions()) {
        std::vector<const char*> failing = action.calls;
        failing.push_back("DrawMenuBar");
        // Set Check, for example, runs three times: with GetMenuItemInfoA failing, then
        // SetMenuItemInfoA, then DrawMenuBar.
        for (size_t at = 0; at < failing.size(); ++at) {
            SCOPED_TRACE(std::string(action.name) + ", " + failing[at] + " fails");
            obj.clearTriggers();
            spy.clear();
            // Makes the first call of the function return FALSE with this error code; it is set up
            // after the clear and right before the run.
            spy.failCall(failing[at], 1, FALSE, ERROR_INVALID_PARAMETER);
            action.run(obj, "M", 0);

            EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_INVALID_PARAMETER));
            // The calls up to and including the failing one: for Set Check with `at` 1, the read
            // and the write but no redraw.
            std::vector<std::string> want(failing.begin(), failing.begin() + static_cast<std::ptrdiff_t>(at) + 1);
            // The redraw after the failed call succeeds, so the single error expected above is
            // still that of SetMenuDefaultItem.
            if (std::string(action.name) == "Set Default Item" && at == 0) {
                want.push_back("DrawMenuBar");
            }
            EXPECT_EQ(itemCalls(spy), want);
        }
    }
}

}  // namespace
}  // namespace tarnwick::test
