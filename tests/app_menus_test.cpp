// The application window's menus: Load Menu Bar with its breadth-first submenu table, Load
// Window Menu, Assign Menu Bar and Remove Menu Bar with the old bar's disposal, Revert Window
// Menu, and the store purge that follows them. The window's menu bar is built here with the real
// menu functions, as the application would come with it.
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using host::CallRecord;
using host::HostedObject;

// The title under which conditionIndex finds the condition that every reporting row expects to be
// triggered.
constexpr const char* kOnError = "On Error";

// The spy records arguments and results as 32-bit words, so a handle taken from a record is
// widened through uintptr_t first. wordOf goes the other way, for comparing a record with a handle
// the test already holds or for injecting one as a result.
HMENU handleOf(uint32_t word) {
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(word));
}
uint32_t wordOf(HMENU menu) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(menu));
}

// The application's own menu bar:
//   &File: &Open, &Recent Files -> (a.txt, &Older -> (b.txt))
//   &About (no submenu)
//   &Edit: &Undo
//   &Help: &Contents, Save && Exit -> (Really)
struct AppBar {
    // makeAppBar fills these by position, so their order must stay that of its initializer: bar is
    // first because it alone comes from CreateMenu, and the six others are popup menus.
    HMENU bar, file, recent, older, edit, help, saveExit;
};

// Fills the inner menus before linking them to the bar. Once linked, the whole tree hangs from
// m.bar, so a caller that destroys the bar has destroyed all seven menus and needs to remember
// only that one handle.
AppBar makeAppBar() {
    AppBar m{CreateMenu(),      CreatePopupMenu(), CreatePopupMenu(), CreatePopupMenu(),
             CreatePopupMenu(), CreatePopupMenu(), CreatePopupMenu()};
    // With MF_POPUP the identifier argument carries the submenu's handle, hence the cast. From
    // then on DestroyMenu on the parent destroys the submenu as well.
    const auto popup = [](HMENU parent, HMENU sub, const char* text) {
        AppendMenuA(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
    };
    AppendMenuA(m.older, MF_STRING, 112, "b.txt");
    AppendMenuA(m.recent, MF_STRING, 111, "a.txt");
    popup(m.recent, m.older, "&Older");
    AppendMenuA(m.file, MF_STRING, 101, "&Open");
    popup(m.file, m.recent, "&Recent Files");
    AppendMenuA(m.edit, MF_STRING, 121, "&Undo");
    AppendMenuA(m.help, MF_STRING, 131, "&Contents");
    AppendMenuA(m.saveExit, MF_STRING, 141, "Really");
    popup(m.help, m.saveExit, "Save && Exit");
    // The order of these four calls sets the bar's positions 0 to 3, with the plain item About at
    // 1. The breadth-first expectation rests on it: File, Edit and Help come from this level,
    // Recent Files and Save && Exit from the next, Older from the last.
    popup(m.bar, m.file, "&File");
    AppendMenuA(m.bar, MF_STRING, 150, "&About");
    popup(m.bar, m.edit, "&Edit");
    popup(m.bar, m.help, "&Help");
    return m;
}

class AppMenusTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        window = host.window();
        // Each test starts with a window that has no bar. TheWindowHasNoMenuBar relies on this,
        // and so does every check that GetMenu gives null after a bar was destroyed or removed.
        SetMenu(window, nullptr);
    }
    void TearDown() override {
        // The shown bar is read before it is detached, since afterwards the window could no longer
        // name it. Detaching comes before any destruction, so that the window never keeps a handle
        // to a destroyed bar.
        HMENU shown = GetMenu(window);
        SetMenu(window, nullptr);
        for (HMENU menu : made) {
            // A test may have let the object destroy this menu already, so only a handle that is
            // still a menu is destroyed.
            if (IsMenu(menu)) {
                DestroyMenu(menu);
            }
        }
        // The shown bar is often one of `made` and then gone by now; the second IsMenu keeps it
        // from being destroyed twice. What remains for this branch is a bar that the test never
        // listed.
        if (shown && IsMenu(shown)) {
            DestroyMenu(shown);
        }
        // TRUE discards the window's own copy of the window menu and restores the default, so
        // items added by one test don't reach the next.
        GetSystemMenu(window, TRUE);
        HostTest::TearDown();
    }

    // Attaches a new application menu bar to the window; the test's end destroys what is left.
    AppBar attachAppBar() {
        AppBar m = makeAppBar();
        // Listed before the bar is attached, so it is cleaned up even when SetMenu fails. The
        // submenus need no entry, because destroying the bar takes them along.
        made.push_back(m.bar);
        // An EXPECT and not an ASSERT: a fatal assertion returns without a value, which a function
        // that returns AppBar can't do.
        EXPECT_TRUE(SetMenu(window, m.bar));
        return m;
    }

    // The handle that the object's latest call of a creating function returned, or null when there
    // was no such call. Calls recorded before a spy.clear() are lost, so the handle has to be
    // fetched before the records are cleared.
    HMENU lastMade(const char* function) {
        const auto calls = spy.calls(function);
        return calls.empty() ? nullptr : handleOf(calls.back().result);
    }

    // A stored popup menu whose handle the test destroys behind the store's back: only a purge
    // removes it.
    void addStaleRecord(HostedObject& obj, const char* name) {
        obj.act("Create Popup Menu", name);
        // The record stays in the store with a handle that names no menu any more. Tests then ask
        // "Menu Exists" for it: false shows that a purge ran, true that the routine stopped before
        // its purge.
        ASSERT_TRUE(DestroyMenu(lastMade("CreatePopupMenu")));
    }

    // The call right before each call of `function` cleared the thread error value.
    void expectClearedBefore(const char* function) {
        const std::vector<CallRecord>& calls = spy.calls();
        // Counted so that the closing check can fail when the function was never called; otherwise
        // the loop would pass without having compared anything.
        int seen = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].function != function) {
                continue;
            }
            ++seen;
            // Fatal, because calls[i - 1] below would reach before the first record if this were
            // the very first call.
            ASSERT_GT(i, 0u) << function;
            EXPECT_EQ(calls[i - 1].function, "SetLastError") << function << " #" << seen;
            // The value must be zero right before the call: GetMenu and GetSystemMenu answer null
            // both for a failure and for a missing menu, so an older thread error left in place
            // would be taken for a failure of this call.
            EXPECT_EQ(calls[i - 1].arg(0), 0u) << function << " #" << seen;
        }
        EXPECT_GT(seen, 0) << function << " was not called";
    }

    HWND window = nullptr;
    // Bars that TearDown destroys if they are still menus by then. A bar may be listed here
    // although the object is expected to destroy it.
    std::vector<HMENU> made;
};

// Loads the bar of makeAppBar and follows it through three views: the names in the submenu table,
// the order in which the menus were counted, and the handles behind the names. Only if all three
// agree does a table index, a name and a real submenu mean the same thing.
TEST_F(AppMenusTest, LoadMenuBarNamesSubmenusBreadthFirst) {
    const AppBar app = attachAppBar();
    HostedObject obj;
    obj.act("Load Menu Bar", "App");

    EXPECT_TRUE(obj.triggers().empty());
    EXPECT_FALSE(obj.cond("Menu is Popup", "App"));
    struct Entry {
        const char* name;
        HMENU menu;
    };
    // Every '&' goes, a doubled one too; the plain item About opens nothing.
    const std::vector<Entry> expected = {{"File", app.file},           {"Edit", app.edit},
                                         {"Help", app.help},           {"Recent Files", app.recent},
                                         {"Save  Exit", app.saveExit}, {"Older", app.older}};
    // Six entries: seven menus were made, and the bar itself is no submenu. Fatal, since the loop
    // below asks for each index up to this size.
    ASSERT_EQ(obj.exprInt("TotalSubmenus", "App"), static_cast<int32_t>(expected.size()));
    // Each menu's items are counted once, the bar first, then its submenus in the table's order.
    std::vector<uint32_t> counted;
    // Collected before the Add Item calls below, so that the list holds what loading counted and
    // nothing that adding items may count.
    for (const CallRecord& call : spy.calls("GetMenuItemCount")) {
        counted.push_back(call.arg(0));
    }
    std::vector<uint32_t> walked{wordOf(app.bar)};
    for (const Entry& e : expected) {
        walked.push_back(wordOf(e.menu));
    }
    EXPECT_EQ(counted, walked);
    // Raised before each use, so the six added items get 901 to 906. Their ids differ, and finding
    // one at the end of a menu proves that this very call reached that menu.
    int id = 900;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Entry& e = expected[i];
        EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "App", static_cast<int32_t>(i)), e.name) << "entry " << i;
        // Each name reaches the window's own submenu: a new item lands at its end.
        obj.act("Add Item", ++id, "Added", "App", e.name, -1, 1, "");
        EXPECT_EQ(GetMenuItemID(e.menu, GetMenuItemCount(e.menu) - 1), static_cast<UINT>(id)) << e.name;
    }
    EXPECT_TRUE(obj.triggers().empty());

    for (const CallRecord& call : spy.calls("GetMenuStringA")) {
        // 256 is the size of the text buffer including its terminating zero, which leaves room for
        // 255 characters of an item's text.
        EXPECT_EQ(call.arg(3), 256u);
        EXPECT_EQ(call.arg(4), static_cast<uint32_t>(MF_BYPOSITION));
    }
    expectClearedBefore("GetMenu");
    SetMenu(window, nullptr);  // the object's end leaves the taken bar alone
    obj.destroy();
    EXPECT_TRUE(IsMenu(app.bar));
}

// Three submenus whose texts are the edge cases: a tab with an accelerator after it, 300
// characters, and nothing. Each gets its own table entry, and the cut name works as a key, as the
// Submenu Exists check shows.
TEST_F(AppMenusTest, SubmenuNamesKeepTheirTabAndAreCutAt255Characters) {
    HMENU bar = CreateMenu();
    made.push_back(bar);
    const std::string longText(300, 'x');
    // The popup is made inline and kept in no variable: the bar owns it as soon as it is appended,
    // and TearDown destroys it through the bar.
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Tools\tAlt+T");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), longText.c_str());
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "");
    SetMenu(window, bar);

    HostedObject obj;
    obj.act("Load Menu Bar", "App");
    ASSERT_EQ(obj.exprInt("TotalSubmenus", "App"), 3);
    EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "App", 0), "Tools\tAlt+T");
    EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "App", 1), std::string(255, 'x'));
    EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "App", 2), "");
    EXPECT_TRUE(obj.cond("Submenu Exists", "App", std::string(255, 'x')));
}

// Every row must leave the store as it was, holding only "Taken", and report exactly one error.
// The name rows inject nothing; the others make the window call answer in a chosen way.
TEST_F(AppMenusTest, LoadingRefusesWhatItCannotStore) {
    const AppBar app = attachAppBar();
    // A real window menu handle for the last row, where the call returns a good handle and yet
    // leaves error 5. Loading must trust the error value over the handle and refuse; the GetMenu
    // row does the same with the real bar and 1400.
    HMENU windowMenu = GetSystemMenu(window, FALSE);
    struct Case {
        const char* row;
        const char* action;
        const char* name;
        const char* inject;  // function made to fail, or null
        HMENU injectedResult;
        DWORD injectedError;
        int32_t reported;
    };
    const std::vector<Case> cases = {
        {"menu bar: name taken", "Load Menu Bar", "Taken", nullptr, nullptr, 0, 183},
        {"menu bar: empty name", "Load Menu Bar", "", nullptr, nullptr, 0, 13},
        {"menu bar: thread error", "Load Menu Bar", "App", "GetMenu", app.bar, 1400, 1400},
        {"window menu: name taken", "Load Window Menu", "Taken", nullptr, nullptr, 0, 183},
        {"window menu: empty name", "Load Window Menu", "", nullptr, nullptr, 0, 13},
        {"window menu: none", "Load Window Menu", "Sys", "GetSystemMenu", nullptr, 0, 1},
        {"window menu: thread error", "Load Window Menu", "Sys", "GetSystemMenu", windowMenu, 5, 5},
    };
    for (const Case& c : cases) {
        // A new object for each row, so that the triggers, LastError and the count of one stored
        // menu come from this row alone.
        HostedObject obj;
        obj.act("Create Popup Menu", "Taken");
        if (c.inject) {
            spy.failCall(c.inject, 1, wordOf(c.injectedResult), c.injectedError);
        }
        obj.act(c.action, c.name);
        EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)}) << c.row;
        EXPECT_EQ(obj.exprInt("LastError"), c.reported) << c.row;
        EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 1) << c.row << ": store unchanged";
        // A row that is refused for its name need not reach the window call, so nothing armed may
        // be left over for the next row.
        spy.clearFailures();
    }
}

// GetMenu answers null with no thread error here, which is reported as 1, and no record named
// "App" is left behind.
TEST_F(AppMenusTest, TheWindowHasNoMenuBar) {
    HostedObject obj;
    obj.act("Load Menu Bar", "App");
    EXPECT_EQ(obj.exprInt("LastError"), 1);
    EXPECT_FALSE(obj.cond("Menu Exists", "App"));
}

TEST_F(AppMenusTest, WindowMenuIsTheWindowsOwnCopyUntilReverted) {
    HostedObject obj;
    // Stored ahead of the window menu, so that the purge after Revert Window Menu has to deal with
    // two dead records, of which only "Sys" belongs to the window.
    addStaleRecord(obj, "Gone");
    obj.act("Load Window Menu", "Sys");
    ASSERT_TRUE(obj.triggers().empty());
    const auto loads = spy.calls("GetSystemMenu");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].argAs<HWND>(0), window);
    // The second argument is FALSE for loading, which asks for the window's modifiable copy, and
    // TRUE for reverting, which drops that copy.
    EXPECT_EQ(loads[0].arg(1), 0u);
    expectClearedBefore("GetSystemMenu");
    const HMENU sys = handleOf(loads[0].result);
    // With FALSE the window hands out the same copy again, so the stored handle and this one must
    // be equal.
    EXPECT_EQ(sys, GetSystemMenu(window, FALSE));
    EXPECT_TRUE(obj.cond("Menu is Popup", "Sys"));
    EXPECT_EQ(obj.exprInt("TotalSubmenus", "Sys"), 0);

    // Never count the window menu's items: Wine adds one of its own.
    obj.act("Add Item", 777, "Custom", "Sys", "", -1, 1, "");
    EXPECT_EQ(GetMenuItemID(sys, GetMenuItemCount(sys) - 1), 777u);

    obj.act("Assign Menu Bar", "Sys", 0);
    EXPECT_EQ(obj.exprInt("LastError"), 1) << "a popup is no menu bar";
    // The refused assignment left a trigger; it is cleared so that the last check speaks for
    // Revert Window Menu alone.
    obj.clearTriggers();

    spy.clear();
    obj.act("Revert Window Menu");
    const auto reverts = spy.calls("GetSystemMenu");
    ASSERT_EQ(reverts.size(), 1u);
    EXPECT_EQ(reverts[0].arg(1), 1u);
    // Resetting destroys the copy, so the stored handle is dead at once and the purge must drop
    // its record.
    EXPECT_FALSE(IsMenu(sys));
    EXPECT_FALSE(obj.cond("Menu Exists", "Sys"));
    EXPECT_FALSE(obj.cond("Menu Exists", "Gone")) << "the purge walks the whole store";
    EXPECT_TRUE(obj.triggers().empty());
}

// What the window shows before the action. Created and Same are bars the object made; Loaded is
// the application's bar with a record in the store, Application the same bar without one; Same is
// then assigned to the window a second time.
enum class OldBar { None, Created, Loaded, Application, Same };

struct DisposalCase {
    const char* row;
    int action;  // 31 Assign Menu Bar, 32 Remove Menu Bar
    OldBar old;
    int32_t option;
    // The last two are separate outcomes: the application's bar can survive without being stored.
    // For rows without a stored name oldStored isn't checked, and for rows without an old bar
    // neither is.
    bool oldAlive;
    bool oldStored;
};

// Each row puts an old bar on the window, assigns or removes, and checks what became of it. Option
// 1 destroys, 2 keeps, and 0 goes by origin: a created bar is kept and one that came with the
// window is destroyed. Other values count as 0, as the rows with 7 and -1 show. Assigning the bar
// that is already shown must not destroy it, even with 1.
TEST_F(AppMenusTest, OldBarDisposal) {
    const std::vector<DisposalCase> cases = {
        {"assign over created, 0 keeps", 31, OldBar::Created, 0, true, true},
        {"assign over created, 1 destroys", 31, OldBar::Created, 1, false, false},
        {"assign over created, 2 keeps", 31, OldBar::Created, 2, true, true},
        {"assign over created, 7 as 0", 31, OldBar::Created, 7, true, true},
        {"assign over loaded, 0 destroys", 31, OldBar::Loaded, 0, false, false},
        {"assign over loaded, 1 destroys", 31, OldBar::Loaded, 1, false, false},
        {"assign over loaded, 2 keeps", 31, OldBar::Loaded, 2, true, true},
        {"assign over application's, 0 destroys", 31, OldBar::Application, 0, false, false},
        {"assign over application's, 2 keeps", 31, OldBar::Application, 2, true, false},
        {"assign with no bar before", 31, OldBar::None, 1, false, false},
        {"assign the bar already shown, 1", 31, OldBar::Same, 1, true, true},
        {"remove created, 0 keeps", 32, OldBar::Created, 0, true, true},
        {"remove created, -1 as 0", 32, OldBar::Created, -1, true, true},
        {"remove created, 1 destroys", 32, OldBar::Created, 1, false, false},
        {"remove loaded, 0 destroys", 32, OldBar::Loaded, 0, false, false},
        {"remove loaded, 2 keeps", 32, OldBar::Loaded, 2, true, true},
        {"remove application's, 0 destroys", 32, OldBar::Application, 0, false, false},
        {"remove with no bar", 32, OldBar::None, 1, false, false},
    };
    for (const DisposalCase& c : cases) {
        SCOPED_TRACE(c.row);
        HostedObject obj;
        obj.act("Create Menu Bar", "B");
        // Read before "A" may be created below, since lastMade would then return that bar's
        // handle.
        const HMENU created = lastMade("CreateMenu");
        HMENU old = nullptr;
        const char* oldName = nullptr;
        switch (c.old) {
            case OldBar::None:
                break;
            case OldBar::Created:
            case OldBar::Same:
                obj.act("Create Menu Bar", "A");
                old = lastMade("CreateMenu");
                oldName = "A";
                break;
            case OldBar::Loaded:
            case OldBar::Application:
                old = attachAppBar().bar;
                // A null name marks a bar that has no record; the checks on the store skip it.
                oldName = c.old == OldBar::Loaded ? "App" : nullptr;
                break;
        }
        // The test attaches the bar itself, so the action under test is the first thing the object
        // does to the window's bar. Load Menu Bar comes after it because it reads the bar from the
        // window.
        SetMenu(window, old);
        if (c.old == OldBar::Loaded) {
            obj.act("Load Menu Bar", "App");
        }
        addStaleRecord(obj, "Gone");
        // Drops the records of the set-up, so the counts of DestroyMenu and DrawMenuBar below
        // cover the action alone.
        spy.clear();

        HMENU attached = nullptr;
        if (c.action == 31) {
            const char* assigned = c.old == OldBar::Same ? "A" : "B";
            attached = c.old == OldBar::Same ? old : created;
            obj.act("Assign Menu Bar", assigned, c.option);
        } else {
            obj.act("Remove Menu Bar", c.option);
        }

        EXPECT_TRUE(obj.triggers().empty());
        EXPECT_EQ(GetMenu(window), attached);
        if (old) {
            EXPECT_EQ(IsMenu(old) != FALSE, c.oldAlive);
            // A single DestroyMenu is enough for a bar with submenus, as it takes the whole tree
            // with it.
            EXPECT_EQ(spy.count("DestroyMenu"), c.oldAlive ? 0u : 1u);
        } else {
            EXPECT_EQ(spy.count("DestroyMenu"), 0u);
        }
        if (oldName) {
            EXPECT_EQ(obj.cond("Menu Exists", oldName), c.oldStored);
        }
        EXPECT_FALSE(obj.cond("Menu Exists", "Gone")) << "purged";
        EXPECT_EQ(spy.count("DrawMenuBar"), 0u) << "SetMenu redraws the bar itself";
        expectClearedBefore("GetMenu");
        expectClearedBefore("SetMenu");
        // A bar that stayed stored can be attached again.
        if (oldName && c.oldStored && c.old != OldBar::Same) {
            // Option 2, so that this second assignment destroys nothing, whatever the window shows
            // by now.
            obj.act("Assign Menu Bar", oldName, 2);
            EXPECT_EQ(GetMenu(window), old);
        }
        // Takes the bar off before this row's object ends, so the next row starts from an empty
        // window.
        SetMenu(window, nullptr);
    }
}

// The name is looked up before the routine runs: no record gives 2, a record of the wrong kind
// gives 1. Neither may touch the window, although option 1 would have destroyed the bar it shows.
TEST_F(AppMenusTest, AssignMenuBarNeedsAStoredMenuBar) {
    const AppBar app = attachAppBar();
    HostedObject obj;
    obj.act("Create Popup Menu", "Popup");
    spy.clear();
    obj.act("Assign Menu Bar", "Nothing", 1);
    EXPECT_EQ(obj.exprInt("LastError"), 2);
    obj.act("Assign Menu Bar", "Popup", 1);
    EXPECT_EQ(obj.exprInt("LastError"), 1);
    EXPECT_EQ(obj.triggeredConditions(), (std::vector<int>{conditionIndex(kOnError), conditionIndex(kOnError)}));
    EXPECT_EQ(GetMenu(window), app.bar);
    EXPECT_TRUE(IsMenu(app.bar));
    // The test's own GetMenu just above isn't recorded, so zero means that the object made no such
    // call.
    EXPECT_EQ(spy.count("GetMenu"), 0u);
}

// Fails the first or the second window call of each action. The old bar must stay attached and
// alive despite option 1, and the dead record must stay stored, which shows that neither the
// disposal nor the purge was reached.
TEST_F(AppMenusTest, FailingWindowCallsStopBeforeDisposalAndPurge) {
    struct Case {
        const char* row;
        int action;
        const char* function;
    };
    const std::vector<Case> cases = {
        {"assign: GetMenu", 31, "GetMenu"},
        {"assign: SetMenu", 31, "SetMenu"},
        {"remove: GetMenu", 32, "GetMenu"},
        {"remove: SetMenu", 32, "SetMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const AppBar app = attachAppBar();
        HostedObject obj;
        obj.act("Create Menu Bar", "B");
        addStaleRecord(obj, "Gone");
        spy.clear();
        // GetMenu's result is a valid answer: only the thread error value tells the failure.
        spy.failCall(c.function, 1, c.function == std::string("GetMenu") ? wordOf(app.bar) : 0, 1400);
        if (c.action == 31) {
            obj.act("Assign Menu Bar", "B", 1);
        } else {
            obj.act("Remove Menu Bar", 1);
        }
        EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)});
        EXPECT_EQ(obj.exprInt("LastError"), 1400);
        EXPECT_EQ(GetMenu(window), app.bar);
        EXPECT_TRUE(IsMenu(app.bar)) << "no disposal";
        EXPECT_TRUE(obj.cond("Menu Exists", "Gone")) << "no purge";
        // A failed GetMenu must end the routine before SetMenu, so 0 calls; when SetMenu itself
        // fails there is exactly one and no second try.
        EXPECT_EQ(spy.count("SetMenu"), c.function == std::string("GetMenu") ? 0u : 1u);
        SetMenu(window, nullptr);
    }
}

// Option 0 over a loaded bar asks for its destruction, and the injected failure keeps it alive.
// The purge goes by whether a handle is still a menu, so "App" stays stored while "Gone" leaves.
TEST_F(AppMenusTest, FailingDestroyMenuIsNotReportedAndThePurgeRuns) {
    const AppBar app = attachAppBar();
    HostedObject obj;
    obj.act("Load Menu Bar", "App");
    obj.act("Create Menu Bar", "B");
    addStaleRecord(obj, "Gone");
    spy.failCall("DestroyMenu", 1, 0, 5);
    obj.act("Assign Menu Bar", "B", 0);
    EXPECT_TRUE(obj.triggers().empty());
    EXPECT_TRUE(IsMenu(app.bar));
    EXPECT_TRUE(obj.cond("Menu Exists", "App")) << "still a menu, so still stored";
    EXPECT_FALSE(obj.cond("Menu Exists", "Gone"));
    SetMenu(window, nullptr);
}

// Taken menus are the window's: Delete Menu and Delete All Menus in mode 1 destroy them, the other
// modes of Delete All Menus only forget them.
TEST_F(AppMenusTest, DeletingTakenMenusDestroysThemAsTheModeSays) {
    struct Case {
        const char* row;
        const char* action;
        int32_t mode;
        bool destroyed;
    };
    const std::vector<Case> cases = {
        {"Delete Menu, 0", "Delete Menu", 0, true},
        {"Delete All Menus, 0", "Delete All Menus", 0, false},
        {"Delete All Menus, 1", "Delete All Menus", 1, true},
        {"Delete All Menus, 2", "Delete All Menus", 2, false},
        {"Delete All Menus, 7 as 0", "Delete All Menus", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const AppBar app = attachAppBar();
        HostedObject obj;
        obj.act("Load Menu Bar", "App");
        obj.act("Load Window Menu", "Sys");
        // Fetched before the deletion: afterwards the same call could make a fresh copy, with a
        // handle that says nothing about the stored one.
        const HMENU sys = GetSystemMenu(window, FALSE);
        if (std::string(c.action) == "Delete Menu") {
            obj.act("Delete Menu", "App", c.mode);
            obj.act("Delete Menu", "Sys", c.mode);
        } else {
            obj.act("Delete All Menus", c.mode);
        }
        EXPECT_TRUE(obj.triggers().empty());
        EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 0);
        EXPECT_EQ(IsMenu(app.bar) == FALSE, c.destroyed);
        EXPECT_EQ(IsMenu(app.file) == FALSE, c.destroyed) << "with its submenus";
        EXPECT_EQ(IsMenu(sys) == FALSE, c.destroyed);
        // Clears the deletion's own DestroyMenu calls, so that the count after destroy() belongs
        // to the object's end.
        spy.clear();
        obj.destroy();
        EXPECT_EQ(spy.count("DestroyMenu"), 0u) << "never the object's to destroy at its end";
        SetMenu(window, nullptr);
        // Some rows destroyed the window menu's copy; the reset gives the next row a window with a
        // working one.
        GetSystemMenu(window, TRUE);
    }
}

// A created bar that the object destroys itself leaves ownedMenus with it, and Delete All Menus
// passes over an owned menu that is gone however it went: the menus listed after it are destroyed
// all the same, nothing is reported, and the object's end has nothing left to destroy.
TEST_F(AppMenusTest, DeleteAllMenusDestroysEveryOwnedMenuThatIsStillThere) {
    struct Case {
        const char* row;
        // Runs after the bars A, B and C were made and must leave A destroyed and no bar on the
        // window. The handle of A is handed over for the row that destroys it directly.
        std::function<void(HostedObject&, HMENU a)> before;
    };
    const std::vector<Case> cases = {
        {"A destroyed by Assign Menu Bar with option 1",
         [](HostedObject& obj, HMENU) {
             obj.act("Assign Menu Bar", "A", 0);
             obj.act("Assign Menu Bar", "B", 1);
             // Option 2 takes B off and keeps it alive, so Delete All Menus still has B and C to
             // destroy after the missing A.
             obj.act("Remove Menu Bar", 2);
         }},
        {"A destroyed by Remove Menu Bar with option 1",
         [](HostedObject& obj, HMENU) {
             obj.act("Assign Menu Bar", "A", 0);
             obj.act("Remove Menu Bar", 1);
         }},
        {"A destroyed behind the object's back", [](HostedObject&, HMENU a) { ASSERT_TRUE(DestroyMenu(a)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        HostedObject obj;
        std::vector<HMENU> bars;
        for (const char* name : {"A", "B", "C"}) {
            obj.act("Create Menu Bar", name);
            bars.push_back(lastMade("CreateMenu"));
        }
        c.before(obj, bars[0]);
        EXPECT_EQ(GetMenu(window), nullptr);
        obj.act("Delete All Menus", 0);
        EXPECT_TRUE(obj.triggers().empty());
        for (HMENU bar : bars) {
            EXPECT_FALSE(IsMenu(bar)) << bar;
        }
        spy.clear();
        obj.destroy();
        EXPECT_EQ(spy.count("DestroyMenu"), 0u);
    }
}

// Mode 1 passes over a record whose menu is gone already, as mode 0 does: the menus stored after
// it are destroyed all the same and nothing is reported.
TEST_F(AppMenusTest, DeleteAllStoredMenusPassesOverAMenuStoredTwice) {
    struct Case {
        const char* row;
        // Two records then share one handle, so deleting the first kills the menu behind the
        // second before its turn comes.
        std::function<void(HostedObject&)> storeTwice;
        std::function<HMENU()> menu;
    };
    const std::vector<Case> cases = {
        {"the window's bar loaded twice",
         [](HostedObject& obj) {
             obj.act("Load Menu Bar", "App");
             obj.act("Load Menu Bar", "App again");
         },
         [this] { return GetMenu(window); }},
        {"the window menu loaded twice",
         [](HostedObject& obj) {
             obj.act("Load Window Menu", "Sys");
             obj.act("Load Window Menu", "Sys again");
         },
         [this] { return GetSystemMenu(window, FALSE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        attachAppBar();
        HostedObject obj;
        c.storeTwice(obj);
        // Read before the deletion, after which the window can no longer be asked for this handle.
        const HMENU twice = c.menu();
        obj.act("Create Popup Menu", "Later");
        // Stored after the pair, this menu is reached only if the walk goes on past the record
        // whose menu is already gone.
        const HMENU later = lastMade("CreatePopupMenu");
        obj.act("Delete All Menus", 1);
        EXPECT_TRUE(obj.triggers().empty());
        EXPECT_FALSE(IsMenu(twice));
        EXPECT_FALSE(IsMenu(later)) << "the menus after it are destroyed too";
        EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 0);
        SetMenu(window, nullptr);
        GetSystemMenu(window, TRUE);
    }
}

// An owned bar that the window shows is taken off the window before it is destroyed, by the
// object's end and by Delete All Menus in mode 0, so the window keeps no destroyed bar; a refused
// SetMenu keeps the bar alive on the window. Loading a window's menu that is no menu reports it as
// a window without one (error 1) and stores nothing.
TEST_F(AppMenusTest, NoDestroyedBarStaysOnTheWindow) {
    struct Case {
        const char* row;
        std::function<void(HostedObject&)> destroy;
        bool refused;
        DWORD refusedWith;  // the code the refused SetMenu leaves
        // The codes reported by the action, in order. Rows that end the object expect none, and
        // there the list isn't compared, since an ended object can't be asked.
        std::vector<int32_t> reports;
    };
    const auto deleteAll = [](HostedObject& obj) { obj.act("Delete All Menus", 0); };
    const std::vector<Case> cases = {
        {"the object's end", [](HostedObject& obj) { obj.destroy(); }, false, 0, {}},
        {"Delete All Menus, 0", deleteAll, false, 0, {}},
        {"the object's end, SetMenu refused", [](HostedObject& obj) { obj.destroy(); }, true, ERROR_ACCESS_DENIED, {}},
        {"Delete All Menus, 0, SetMenu refused", deleteAll, true, ERROR_ACCESS_DENIED, {ERROR_ACCESS_DENIED}},
        // As Assign Menu Bar reports it: the code Windows gives for a window it refuses.
        {"Delete All Menus, 0, SetMenu refused leaving no code", deleteAll, true, 0, {ERROR_INVALID_WINDOW_HANDLE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        HostedObject obj;
        obj.act("Create Menu Bar", "Bar");
        const HMENU bar = lastMade("CreateMenu");
        obj.act("Assign Menu Bar", "Bar", 0);
        obj.clearTriggers();
        if (c.refused) {
            // Armed after the assignment, so the first SetMenu it meets is the one that takes the
            // bar off for the destruction.
            spy.failCall("SetMenu", 1, FALSE, c.refusedWith);
        }
        c.destroy(obj);
        if (obj.alive()) {
            EXPECT_EQ(reportedErrors(obj), c.reports);
        }
        // The two checks go together: a refusal leaves the bar both shown and alive, and otherwise
        // it is neither. A dead bar that is still shown would fail in every row.
        EXPECT_EQ(GetMenu(window), c.refused ? bar : nullptr);
        EXPECT_EQ(IsMenu(bar) != FALSE, c.refused);
        SetMenu(window, nullptr);
        // Where SetMenu was refused the bar may outlive this row; TearDown destroys it if it is
        // still a menu.
        made.push_back(bar);
    }

    HostedObject obj;
    const HMENU dead = CreateMenu();
    ASSERT_TRUE(SetMenu(window, dead));
    DestroyMenu(dead);
    if (GetMenu(window) == dead) {  // Windows keeps a destroyed bar on the window
        obj.act("Load Menu Bar", "Dead");
        EXPECT_EQ(reportedErrors(obj), std::vector<int32_t>{ERROR_INVALID_FUNCTION});
    }
    // The call succeeds as far as its error value tells, but the handle names no menu, so loading
    // has to check the handle itself.
    spy.failCall("GetSystemMenu", 1, reinterpret_cast<uintptr_t>(dead), 0);
    obj.act("Load Window Menu", "Dead menu");
    EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 0);
    EXPECT_EQ(reportedErrors(obj).back(), ERROR_INVALID_FUNCTION);
    SetMenu(window, nullptr);
}

// Reverting needs no loaded window menu, and the purge that follows runs over an empty store
// without reporting.
TEST_F(AppMenusTest, RevertWithNothingStoredReportsNothing) {
    HostedObject obj;
    obj.act("Revert Window Menu");
    EXPECT_TRUE(obj.triggers().empty());
    EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 0);
}

}  // namespace
}  // namespace tarnwick::test
