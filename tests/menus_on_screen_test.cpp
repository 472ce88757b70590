// Menus on the screen: what the application may destroy while the user has a menu open (a popup
// shown by Display Popup Menu, or the window's menu bar in its menu loop), and the shown state
// that the window's menu messages give. Menus are shown for real and driven with keys from a
// timer; the application's action runs from that timer, as a host's timer event would.
#include "support/bitmap_files.h"
#include "support/menu_checks.h"
#include "support/menu_driver.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::IsEmpty;

constexpr LPARAM kAltHeld = 1 << 29;

// A mnemonic typed with ALT held: the menu bar opens the menu that the letter marks.
MenuDriver::Step altKey(char letter) {
    return [letter] { PostMessageA(testHost().window(), WM_SYSCHAR, static_cast<WPARAM>(letter), 1 | kAltHeld); };
}

// Whether Windows shows the menu now: it knows where its items are only then.
bool shown(HMENU menu) {
    RECT item{};
    return GetMenuItemRect(nullptr, menu, 0, &item) != FALSE;
}

enum class Shown { Popup, MenuBar };

// The stored menu "M" and its two named submenus, one inside the other: "Sub1" opened by item 2
// of M, "Sub2" opened by item 4 of Sub1. Sub2's item 5 shows a bitmap the object loaded, and Sub2
// a background brush the object made (the window menu M, when it is that, shows the brush).
struct Menus {
    HMENU root = nullptr;
    HMENU sub1 = nullptr;
    HMENU sub2 = nullptr;
};

// What the application does from its timer event while the submenu `depth` levels down is open.
enum class Path {
    DeleteItemOpeningIt,
    DeleteMenu,
    DeleteAllOwned,
    DeleteAllStored,
    AssignOverItDestroying,
    AssignOverTheApplicationsBar,
    RemoveItDestroying,
    RemoveTheApplicationsBar,
    ObjectEnd,
    RevertWindowMenu,  // M is the window menu, shown as a popup or by ALT+SPACE
    RevertThenObjectEnd,
};

bool revertsWindowMenu(Path path) {
    return path == Path::RevertWindowMenu || path == Path::RevertThenObjectEnd;
}

struct Row {
    const char* name;
    Path path;
    Shown where;
    int depth;
};

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

class DestroyWhileShownTest : public HostTest, public ::testing::WithParamInterface<Row> {
  protected:
    void TearDown() override {
        SetMenu(host.window(), nullptr);
        HostTest::TearDown();
    }

    // Builds M as the row shows it: a stored popup, or a menu bar on the window (made by the
    // object, or the application's own bar taken into the store by Load Menu Bar).
    Menus build(host::HostedObject& obj, const Row& row) {
        Menus m;
        if (revertsWindowMenu(row.path)) {
            obj.act("Load Window Menu", "M");
            m.root = GetSystemMenu(host.window(), FALSE);
            obj.act("Solid Color", "M", "", 0x123456, 0);
            return m;
        }
        const bool applicationsBar =
            row.path == Path::AssignOverTheApplicationsBar || row.path == Path::RemoveTheApplicationsBar;
        if (row.where == Shown::Popup) {
            m.root = makePopup(obj, spy, "M");
        } else if (applicationsBar) {
            SetMenu(host.window(), CreateMenu());
            obj.act("Load Menu Bar", "M");
            m.root = GetMenu(host.window());
        } else {
            m.root = makeMenuBar(obj, spy, "M");
            obj.act("Assign Menu Bar", "M", 0);
        }
        obj.act("Add Item", 1, "One", "M", "", -1, 1, "");
        obj.act("Add Submenu", 2, "Sub1", "&Sub1", "M", "", -1, 1);
        m.sub1 = lastMade(spy);
        obj.act("Add Item", 3, "Three", "M", "Sub1", -1, 1, "");
        obj.act("Add Submenu", 4, "Sub2", "S&ub2", "M", "Sub1", -1, 1);
        m.sub2 = lastMade(spy);
        obj.act("Add Item", 5, "Five", "M", "Sub2", -1, 1, "");
        obj.act("From Bitmap/Bank", files.bmp("five.bmp", 13, 13, 0x00FF00, 0x00FF00), 5, 0, "M", "Sub2", 0);
        obj.act("Solid Color", "M", "Sub2", 0x123456, 0);
        obj.act("Create Menu Bar", "Other");
        return m;
    }

    // The keys that open the submenu `depth` levels down; in both, the first item of an opened
    // submenu is highlighted.
    static std::vector<MenuDriver::Step> opening(const Row& row) {
        std::vector<MenuDriver::Step> steps;
        if (revertsWindowMenu(row.path)) {
            steps = {idle()};
            if (row.where == Shown::MenuBar) {
                steps.push_back(altKey(' '));
            }
            return steps;
        }
        if (row.where == Shown::Popup) {
            steps = {press(VK_DOWN), press(VK_DOWN), press(VK_RIGHT), idle()};
        } else {
            steps = {altKey('s'), idle()};
        }
        if (row.depth == 2) {
            steps.insert(steps.end(), {press(VK_DOWN), press(VK_RIGHT), idle()});
        }
        return steps;
    }

    void act(host::HostedObject& obj, Path path, int depth) {
        switch (path) {
            case Path::DeleteItemOpeningIt:
                if (depth == 1) {
                    obj.act("Delete Item", 2, 0, "M", "");
                } else {
                    obj.act("Delete Item", 4, 0, "M", "Sub1");
                }
                break;
            case Path::DeleteMenu:
                obj.act("Delete Menu", "M", 0);
                break;
            case Path::DeleteAllOwned:
                obj.act("Delete All Menus", 0);
                break;
            case Path::DeleteAllStored:
                obj.act("Delete All Menus", 1);
                break;
            case Path::AssignOverItDestroying:
                obj.act("Assign Menu Bar", "Other", 1);
                break;
            case Path::AssignOverTheApplicationsBar:
                obj.act("Assign Menu Bar", "Other", 0);
                break;
            case Path::RemoveItDestroying:
                obj.act("Remove Menu Bar", 1);
                break;
            case Path::RemoveTheApplicationsBar:
                obj.act("Remove Menu Bar", 0);
                break;
            case Path::ObjectEnd:
                obj.destroy();
                break;
            case Path::RevertWindowMenu:
                obj.act("Revert Window Menu");
                break;
            case Path::RevertThenObjectEnd:
                obj.act("Revert Window Menu");
                obj.destroy();
                break;
        }
    }

    // The menus the path destroys: the submenu it deletes, or M and everything below it.
    static std::vector<HMENU> destroyedBy(const Row& row, const Menus& m) {
        if (revertsWindowMenu(row.path)) {
            return {m.root};
        }
        if (row.path != Path::DeleteItemOpeningIt) {
            return {m.root, m.sub1, m.sub2};
        }
        return row.depth == 1 ? std::vector<HMENU>{m.sub1, m.sub2} : std::vector<HMENU>{m.sub2};
    }

    BitmapFiles files{"menus-on-screen"};
};

TEST_P(DestroyWhileShownTest, TheMenuClosesAndIsDestroyedAfterItsLoop) {
    const Row& row = GetParam();
    auto obj = std::make_unique<host::HostedObject>();
    const Menus m = build(*obj, row);
    const bool windowMenu = revertsWindowMenu(row.path);
    const std::vector<host::CallRecord> loads = spy.calls("LoadImageA");
    const uint32_t five = loads.empty() ? 0 : loads.back().result;
    const uint32_t brush = spy.calls("CreateSolidBrush").back().result;
    const std::vector<HMENU> destroyed = destroyedBy(row, m);
    const HMENU open = windowMenu ? m.root : row.depth == 1 ? m.sub1 : m.sub2;
    obj->clearTriggers();
    spy.clear();

    bool openBefore = false;
    bool aliveAfterTheAction = true;
    bool storedAfterTheAction = true;
    HMENU barInTheLoop = nullptr;
    std::vector<MenuDriver::Step> steps = opening(row);
    steps.push_back([&] {
        openBefore = shown(open);
        act(*obj, row.path, row.depth);
        barInTheLoop = GetMenu(host.window());
        for (HMENU menu : destroyed) {
            aliveAfterTheAction = aliveAfterTheAction && IsMenu(menu);
        }
        const std::string deleted = row.depth == 1 ? "Sub1" : "Sub2";
        storedAfterTheAction = obj->alive() && (row.path == Path::DeleteItemOpeningIt && !windowMenu
                                                    ? obj->cond("Submenu Exists", "M", deleted)
                                                    : obj->cond("Menu Exists", "M"));
    });
    steps.insert(steps.end(), {idle(), idle(), press(VK_ESCAPE), press(VK_ESCAPE), press(VK_ESCAPE)});
    {
        MenuDriver driver(steps);
        if (row.where == Shown::Popup) {
            obj->act("Display Popup Menu", "M", 300, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        }
        while (driver.stepsRun() < steps.size() && !driver.watchdogFired()) {
            host.pumpFor(50);
        }
        EXPECT_FALSE(driver.watchdogFired());
    }
    host.pumpFor(100);

    EXPECT_TRUE(openBefore) << "the submenu was not open when the application acted";
    EXPECT_TRUE(aliveAfterTheAction) << "destroyed while the menu loop still showed it";
    EXPECT_FALSE(storedAfterTheAction) << "the application still sees what it deleted";
    EXPECT_FALSE(shown(open));
    for (HMENU menu : destroyed) {
        EXPECT_FALSE(IsMenu(menu)) << "not destroyed once the menu loop ended";
    }
    if (row.path == Path::DeleteAllOwned || row.path == Path::ObjectEnd) {
        if (row.where == Shown::MenuBar) {
            EXPECT_EQ(barInTheLoop, m.root) << "the bar left the window while its menu loop ran";
        }
        EXPECT_EQ(GetMenu(host.window()), nullptr) << "the window keeps a destroyed bar";
    }
    if (!obj->alive()) {
        size_t releases = 0;
        for (const host::CallRecord& call : spy.calls("DeleteObject")) {
            releases += call.arg(0) == brush ? 1 : 0;
        }
        EXPECT_EQ(releases, 1u) << "the brush that the ended object's waiting menu showed";
    }
    if (!windowMenu) {
        size_t releases = 0;
        for (const host::CallRecord& call : spy.calls("DeleteObject")) {
            releases += call.arg(0) == five ? 1 : 0;
        }
        EXPECT_EQ(releases, 1u) << "the bitmap that only the destroyed menus showed";
    }
    if (obj->alive()) {
        EXPECT_THAT(reportedErrors(*obj), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    DestroyWhileShownTest,
    ::testing::Values(Row{"DeleteItemPopupDepth1", Path::DeleteItemOpeningIt, Shown::Popup, 1},
                      Row{"DeleteItemPopupDepth2", Path::DeleteItemOpeningIt, Shown::Popup, 2},
                      Row{"DeleteItemBarDepth1", Path::DeleteItemOpeningIt, Shown::MenuBar, 1},
                      Row{"DeleteItemBarDepth2", Path::DeleteItemOpeningIt, Shown::MenuBar, 2},
                      Row{"DeleteMenuPopupDepth1", Path::DeleteMenu, Shown::Popup, 1},
                      Row{"DeleteMenuPopupDepth2", Path::DeleteMenu, Shown::Popup, 2},
                      Row{"DeleteAllOwnedPopupDepth2", Path::DeleteAllOwned, Shown::Popup, 2},
                      Row{"DeleteAllStoredPopupDepth2", Path::DeleteAllStored, Shown::Popup, 2},
                      Row{"DeleteMenuBarDepth1", Path::DeleteMenu, Shown::MenuBar, 1},
                      Row{"DeleteMenuBarDepth2", Path::DeleteMenu, Shown::MenuBar, 2},
                      Row{"DeleteAllOwnedBarDepth1", Path::DeleteAllOwned, Shown::MenuBar, 1},
                      Row{"DeleteAllOwnedBarDepth2", Path::DeleteAllOwned, Shown::MenuBar, 2},
                      Row{"DeleteAllStoredBarDepth1", Path::DeleteAllStored, Shown::MenuBar, 1},
                      Row{"DeleteAllStoredBarDepth2", Path::DeleteAllStored, Shown::MenuBar, 2},
                      Row{"AssignDestroyingBarDepth1", Path::AssignOverItDestroying, Shown::MenuBar, 1},
                      Row{"AssignDestroyingBarDepth2", Path::AssignOverItDestroying, Shown::MenuBar, 2},
                      Row{"AssignOverAppBarDepth1", Path::AssignOverTheApplicationsBar, Shown::MenuBar, 1},
                      Row{"AssignOverAppBarDepth2", Path::AssignOverTheApplicationsBar, Shown::MenuBar, 2},
                      Row{"RemoveDestroyingBarDepth1", Path::RemoveItDestroying, Shown::MenuBar, 1},
                      Row{"RemoveDestroyingBarDepth2", Path::RemoveItDestroying, Shown::MenuBar, 2},
                      Row{"RemoveAppBarDepth1", Path::RemoveTheApplicationsBar, Shown::MenuBar, 1},
                      Row{"RemoveAppBarDepth2", Path::RemoveTheApplicationsBar, Shown::MenuBar, 2},
                      Row{"ObjectEndBarDepth1", Path::ObjectEnd, Shown::MenuBar, 1},
                      Row{"ObjectEndBarDepth2", Path::ObjectEnd, Shown::MenuBar, 2},
                      Row{"RevertWindowMenuShownAsPopup", Path::RevertWindowMenu, Shown::Popup, 1},
                      Row{"RevertWindowMenuOpenedByAltSpace", Path::RevertWindowMenu, Shown::MenuBar, 1},
                      Row{"RevertThenObjectEndByAltSpace", Path::RevertThenObjectEnd, Shown::MenuBar, 1}),
    rowName);

// A modeless menu (Set Modality on) stays on the screen after TrackPopupMenuEx has returned on
// Windows; Wine does not implement it and blocks as usual. So its shown state is tested with the
// messages Windows sends to the owner window as the menu opens and closes, passed to WindowProc
// as the host forwards them, with no display running.
class ShownByMessagesTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        build();
    }

    // Two objects: the older one stores "Older", the event target "M" with its submenu "Sub1".
    void build() {
        obj.reset();
        older.reset();
        older = std::make_unique<host::HostedObject>();
        olderMenu = makePopup(*older, spy, "Older");
        obj = std::make_unique<host::HostedObject>();  // the event target
        root = makePopup(*obj, spy, "M");
        obj->act("Add Item", 1, "One", "M", "", -1, 1, "");
        obj->act("Add Submenu", 2, "Sub1", "Sub1", "M", "", -1, 1);
        sub1 = lastMade(spy);
        obj->act("Add Item", 3, "Three", "M", "Sub1", -1, 1, "");
        obj->clearTriggers();
        spy.clear();
    }
    void TearDown() override {
        closeAll();  // nothing stays shown for later tests, whatever failed
        host.pumpFor(20);
        HostTest::TearDown();
    }

    void send(UINT message, WPARAM wParam, LPARAM lParam = 0) { host.forwardToWindowProc(message, wParam, lParam); }
    static WPARAM word(HMENU menu) { return reinterpret_cast<WPARAM>(menu); }

    // The messages of a popup menu opening, and of its submenu opening inside it.
    void open(HMENU menu) {
        send(WM_ENTERMENULOOP, TRUE);
        send(WM_INITMENU, word(menu));
        send(WM_INITMENUPOPUP, word(menu), 0);
    }
    void openSubmenu(HMENU submenu, int position) { send(WM_INITMENUPOPUP, word(submenu), position); }
    void closeSubmenu(HMENU submenu) { send(WM_UNINITMENUPOPUP, word(submenu)); }
    void closeAll() {
        send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        send(WM_EXITMENULOOP, TRUE);
    }

    std::unique_ptr<host::HostedObject> older;
    std::unique_ptr<host::HostedObject> obj;
    HMENU olderMenu = nullptr;
    HMENU root = nullptr;
    HMENU sub1 = nullptr;
};

// "Popup is Open" holds from the message that opens the menu until the one that closes it, for
// every living object, the event target or not.
TEST_F(ShownByMessagesTest, PopupIsOpenFollowsTheMessages) {
    struct Case {
        const char* row;
        std::function<void()> close;
    };
    const std::vector<Case> cases = {
        {"its own WM_UNINITMENUPOPUP", [&] { closeSubmenu(root); }},
        {"the closing WM_MENUSELECT", [&] { send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); }},
        {"WM_EXITMENULOOP", [&] { send(WM_EXITMENULOOP, TRUE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_FALSE(obj->cond("Popup is Open", ""));
        open(root);
        EXPECT_TRUE(obj->cond("Popup is Open", "M"));
        EXPECT_TRUE(obj->cond("Popup is Open", ""));
        EXPECT_FALSE(older->cond("Popup is Open", ""));
        openSubmenu(sub1, 1);
        closeSubmenu(sub1);
        EXPECT_TRUE(obj->cond("Popup is Open", "M")) << "a submenu closing leaves its menu open";
        c.close();
        EXPECT_FALSE(obj->cond("Popup is Open", "M"));
        closeAll();
    }

    open(olderMenu);
    EXPECT_TRUE(older->cond("Popup is Open", "Older")) << "not the event target, and shown all the same";
    EXPECT_FALSE(obj->cond("Popup is Open", ""));
    closeAll();
    EXPECT_FALSE(older->cond("Popup is Open", ""));
}

// The menu messages also come with no menu loop: TranslateAccelerator sends WM_INITMENU and
// WM_INITMENUPOPUP when a key matches a bar item, and applications send WM_INITMENUPOPUP to refresh
// their items. They show nothing, so a deletion is made at once.
TEST_F(ShownByMessagesTest, MenuMessagesWithNoMenuLoopShowNothing) {
    struct Case {
        const char* row;
        std::function<void()> messages;
    };
    const std::vector<Case> cases = {
        {"a matched accelerator",
         [&] {
             send(WM_INITMENU, word(root));
             send(WM_INITMENUPOPUP, word(root), 0);
         }},
        {"WM_INITMENUPOPUP the application sends", [&] { send(WM_INITMENUPOPUP, word(sub1), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        build();
        c.messages();
        EXPECT_FALSE(obj->cond("Popup is Open", ""));
        obj->act("Delete Menu", "M", 0);
        EXPECT_FALSE(IsMenu(root)) << "a deletion waits for a menu loop that never runs";
        EXPECT_FALSE(IsMenu(sub1));
        EXPECT_EQ(spy.count("EndMenu"), 0u);
        EXPECT_THAT(reportedErrors(*obj), IsEmpty());
    }
}

// A menu deleted while the messages say it is shown leaves the store at once, is closed, and is
// destroyed once the messages say the menu loop has ended, back in the host's message loop; for
// the older object too.
TEST_F(ShownByMessagesTest, ADeletionWaitsForTheClosingMessages) {
    struct Case {
        const char* row;
        std::function<void()> destroy;
        std::function<bool()> stored;
        std::function<HMENU()> shown;
        std::function<HMENU()> destroyed;
    };
    const std::vector<Case> cases = {
        {"Delete Menu", [&] { obj->act("Delete Menu", "M", 0); }, [&] { return obj->cond("Menu Exists", "M"); },
         [&] { return root; }, [&] { return root; }},
        {"Delete Item of the open submenu", [&] { obj->act("Delete Item", 2, 0, "M", ""); },
         [&] { return obj->cond("Submenu Exists", "M", "Sub1"); }, [&] { return root; }, [&] { return sub1; }},
        {"the object's end", [&] { obj->destroy(); }, [] { return false; }, [&] { return root; }, [&] { return root; }},
        {"Delete All Menus of the older object", [&] { older->act("Delete All Menus", 0); },
         [&] { return older->cond("Menu Exists", "Older"); }, [&] { return olderMenu; }, [&] { return olderMenu; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        build();
        open(c.shown());
        openSubmenu(sub1, 1);
        c.destroy();
        EXPECT_FALSE(c.stored()) << "the application still sees what it deleted";
        EXPECT_TRUE(IsMenu(c.destroyed())) << "destroyed while the menu is on the screen";
        EXPECT_EQ(spy.count("EndMenu"), 1u) << "the menu is closed";
        closeSubmenu(sub1);
        closeSubmenu(c.shown());
        host.pumpFor(20);
        EXPECT_TRUE(IsMenu(c.destroyed())) << "destroyed before its menu loop ended";
        closeAll();
        host.pumpFor(20);
        EXPECT_FALSE(IsMenu(c.destroyed())) << "not destroyed once its menu loop had ended";
        EXPECT_THAT(reportedErrors(*obj), IsEmpty());
    }
}

}  // namespace
}  // namespace tarnwick::test
