// The highlighted item's help (Tarnwick with extras) on real popups: LastRolloverHelp$ as keys and the
// real pointer (xdotool) move the highlight, in the root and in a submenu, and after the menu
// closed; "Show Help as Tooltips": the tooltip window shown beside the highlighted item with its
// text, hidden as the highlight moves to an item without help and when the menu closes, destroyed
// at the object's end; its making reported and undone when comctl32 or the window fails.
#include "support/menu_checks.h"
#include "support/menu_driver.h"
#include "support/test_host.h"

#include <windows.h>

#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const kFileOutline =
    "&Open... | 10 | Ctrl+O | help=\"Opens a file\"\n"
    "&Save | 11 | Ctrl+S\n"
    "&Recent | 12 | | help=\"Files opened lately\"\n"
    "    a.txt | 20 | | help=\"The first recent file\"\n"
    "    b.txt | 21\n"
    "E&xit | 13 | | help=\"Ends the program\"\n";

BOOL CALLBACK findTooltip(HWND window, LPARAM result) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == TOOLTIPS_CLASSA) {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

// The tooltip window the DLL made on this thread, or null.
HWND tooltipWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findTooltip, reinterpret_cast<LPARAM>(&found));
    return found;
}

// What the tooltip shows while it is on the screen: its text and where it is.
struct ShownTip {
    std::string text;
    RECT rect;
};

std::optional<ShownTip> shownTip(HWND owner) {
    const HWND tip = tooltipWindow();
    if (!tip || !IsWindowVisible(tip)) {
        return std::nullopt;
    }
    char text[256] = {};
    TOOLINFOA tool{};
    tool.cbSize = offsetof(TOOLINFOA, lParam) + sizeof(LPARAM);
    tool.hwnd = owner;
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    ShownTip shown{text, {}};
    GetWindowRect(tip, &shown.rect);
    return shown;
}

// The pointer moved onto the middle of the item at `position` of the shown menu.
MenuDriver::Step pointAt(HMENU menu, UINT position) {
    return [menu, position] {
        RECT item{};
        if (!GetMenuItemRect(nullptr, menu, position, &item)) {
            ADD_FAILURE() << "the item at position " << position << " is not on the screen";
            return;
        }
        runXdotool("mousemove " + std::to_string((item.left + item.right) / 2) + " " +
                   std::to_string((item.top + item.bottom) / 2));
    };
}

class RolloverHelpTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        runXdotool("mousemove 5 5");  // away from where the menu opens
        spy.clear();
        obj.act("Build Menu from Outline", "File", 0, kFileOutline);
        file = reinterpret_cast<HMENU>(static_cast<uintptr_t>(spy.calls("CreatePopupMenu").at(0).result));
        recent = GetSubMenu(file, 2);
    }

    void showDriven(std::vector<MenuDriver::Step> steps) {
        {
            MenuDriver driver(std::move(steps), 120, 8000);
            obj.act("Display Popup Menu", "File", 300, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            EXPECT_FALSE(driver.watchdogFired()) << "the menu was still open; the watchdog closed it";
        }
        host.pumpFor(100);
    }

    MenuDriver::Step noteHelp() {
        return [this] { helps.push_back(obj.exprText("LastRolloverHelp$")); };
    }

    // The tooltip as a step sees it: its text, or "(hidden)".
    MenuDriver::Step noteTip() {
        return [this] {
            const std::optional<ShownTip> shown = shownTip(host.window());
            tips.push_back(shown ? shown->text : "(hidden)");
        };
    }

    // The tooltip is beside the item: right of its rectangle, level with it.
    MenuDriver::Step expectTipBeside(HMENU menu, UINT position) {
        return [this, menu, position] {
            RECT item{};
            GetMenuItemRect(nullptr, menu, position, &item);
            const std::optional<ShownTip> shown = shownTip(host.window());
            ASSERT_TRUE(shown) << "no tooltip beside the item at " << position;
            EXPECT_GE(shown->rect.left, item.right) << "the tooltip covers the item";
            EXPECT_LE(shown->rect.left, item.right + 40) << "the tooltip is far from the item";
            EXPECT_GE(shown->rect.top, item.top - 2);
            EXPECT_LE(shown->rect.top, item.bottom);
        };
    }

    host::HostedObject obj;
    HMENU file = nullptr;
    HMENU recent = nullptr;
    std::vector<std::string> helps;
    std::vector<std::string> tips;
};

TEST_F(RolloverHelpTest, LastRolloverHelpFollowsTheKeysIntoASubmenuAndIsEmptyOnceTheMenuClosed) {
    obj.act("Set Item Help", "File", "", 11, 0, "Saves the file");
    showDriven({press(VK_DOWN), noteHelp(), press(VK_DOWN), noteHelp(), press(VK_DOWN), noteHelp(), press(VK_RIGHT),
                idle(), noteHelp(), press(VK_DOWN), noteHelp(), press(VK_LEFT), noteHelp(), press(VK_ESCAPE),
                press(VK_ESCAPE)});
    EXPECT_THAT(helps, ElementsAre("Opens a file", "Saves the file", "Files opened lately", "The first recent file", "",
                                   "Files opened lately"));
    EXPECT_EQ(obj.exprText("LastRolloverHelp$"), "");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// "On Item Rollover" runs after the help is noted, so its event reads the item's own help.
TEST_F(RolloverHelpTest, TheRolloverEventReadsTheHelpOfItsItem) {
    std::vector<std::pair<int32_t, std::string>> seen;
    obj.onTrigger("On Item Rollover", {-1, "File"}, [&seen](host::HostedObject& o) {
        seen.emplace_back(o.exprInt("LastRolloverItem"), o.exprText("LastRolloverHelp$"));
    });
    showDriven({press(VK_DOWN), press(VK_DOWN), press(VK_ESCAPE)});
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(10, std::string("Opens a file")));
    EXPECT_EQ(seen[1], std::make_pair(11, std::string("")));
}

// WM_MENUSELECT names an item by the low word of its identifier: of two items with one identifier,
// the highlighted one (MFS_HILITE) is read, not the first.
TEST_F(RolloverHelpTest, OfTwoItemsWithOneIdentifierTheHighlightedOnesHelpIsRead) {
    obj.act("Build Menu from Outline", "Twins", 0,
            "First | 7 | | help=\"The first of two\"\nSecond | 7 | | help=\"The second of two\"\n");
    std::vector<std::string> seen;
    {
        MenuDriver driver(
            {press(VK_DOWN), noteHelp(), press(VK_DOWN), noteHelp(), press(VK_UP), noteHelp(), press(VK_ESCAPE)}, 120,
            8000);
        obj.act("Display Popup Menu", "Twins", 300, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_FALSE(driver.watchdogFired());
    }
    EXPECT_THAT(helps, ElementsAre("The first of two", "The second of two", "The first of two"));
}

TEST_F(RolloverHelpTest, TheTooltipShowsBesideTheItemUnderThePointerAndGoesWithTheHighlightAndTheMenu) {
    obj.act("Show Help as Tooltips", "File", 1);
    ASSERT_TRUE(tooltipWindow()) << "made by the first Show 1";
    EXPECT_FALSE(IsWindowVisible(tooltipWindow()));
    showDriven({pointAt(file, 0),
                idle(),
                noteTip(),
                noteHelp(),
                expectTipBeside(file, 0),
                pointAt(file, 1),
                idle(),
                noteTip(),
                noteHelp(),
                pointAt(file, 3),
                idle(),
                noteTip(),
                expectTipBeside(file, 3),
                pointAt(file, 2),
                idle(),
                idle(),
                idle(),
                idle(),
                idle(),
                pointAt(recent, 0),
                idle(),
                noteTip(),
                noteHelp(),
                expectTipBeside(recent, 0),
                press(VK_ESCAPE),
                press(VK_ESCAPE)});
    EXPECT_THAT(tips, ElementsAre("Opens a file", "(hidden)", "Ends the program", "The first recent file"));
    EXPECT_THAT(helps, ElementsAre("Opens a file", "", "The first recent file"));
    EXPECT_FALSE(IsWindowVisible(tooltipWindow())) << "hidden when the menu closed";
    EXPECT_EQ(obj.exprText("LastRolloverHelp$"), "");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// An object made while the tooltip shows takes the menu events over: the one before follows the
// highlight no more, so its tooltip and its help go, rather than staying on the screen after the
// menu has closed.
TEST_F(RolloverHelpTest, AnObjectMadeWhileTheTooltipShowsTakesItAway) {
    obj.act("Show Help as Tooltips", "File", 1);
    std::unique_ptr<host::HostedObject> later;
    showDriven({pointAt(file, 0), idle(), noteTip(), [&] { later = std::make_unique<host::HostedObject>(host); },
                idle(), noteTip(), press(VK_ESCAPE)});
    EXPECT_THAT(tips, ElementsAre("Opens a file", "(hidden)"));
    EXPECT_FALSE(IsWindowVisible(tooltipWindow())) << "hidden once the menu closed";
    EXPECT_EQ(obj.exprText("LastRolloverHelp$"), "");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// Only the menus that show their help as tooltips show it: not after Show 0, not another menu.
TEST_F(RolloverHelpTest, AMenuThatDoesNotShowItsHelpAsTooltipsShowsNone) {
    obj.act("Build Menu from Outline", "Other", 0, "Other | 1 | | help=\"Its own help\"\n");
    obj.act("Show Help as Tooltips", "Other", 1);
    obj.act("Show Help as Tooltips", "File", 1);
    obj.act("Show Help as Tooltips", "File", 0);
    showDriven({press(VK_DOWN), idle(), noteTip(), noteHelp(), press(VK_ESCAPE)});
    EXPECT_THAT(tips, ElementsAre("(hidden)"));
    EXPECT_THAT(helps, ElementsAre("Opens a file")) << "the help is noted all the same";
    EXPECT_EQ(spy.count("CreateWindowExA"), 1u) << "one window for the object";
}

TEST_F(RolloverHelpTest, TheTooltipWindowGoesAtTheObjectsEnd) {
    {
        host::HostedObject other;
        other.act("Build Menu from Outline", "Edit", 0, "Undo | 5 | | help=\"Takes it back\"\n");
        spy.clear();
        other.act("Show Help as Tooltips", "Edit", 1);
        const auto window = reinterpret_cast<HWND>(static_cast<uintptr_t>(spy.calls("CreateWindowExA").at(0).result));
        ASSERT_TRUE(IsWindow(window));
        EXPECT_EQ(spy.count("LoadLibraryA"), 1u);
        spy.clear();
        other.act("Show Help as Tooltips", "Edit", 1);
        EXPECT_EQ(spy.count("CreateWindowExA"), 0u) << "made once";
        spy.clear();
        // `other` ends here.
        (void)window;
    }
    EXPECT_EQ(spy.count("DestroyWindow"), 1u);
    EXPECT_EQ(spy.count("FreeLibrary"), 1u) << "comctl32 let go with the window";
    EXPECT_FALSE(tooltipWindow());
}

// Each call of the making fails in turn: the failure is reported with its code, what came before is
// undone, and the menu shows no tooltip until a later Show 1 works.
TEST_F(RolloverHelpTest, AFailingMakingIsReportedUndoneAndTriedAgainByTheNextShow) {
    struct Row {
        const char* call;
        std::vector<std::string> undone;
    };
    const Row rows[] = {
        {"LoadLibraryA", {}},
        {"GetProcAddress", {"FreeLibrary"}},
        {"CreateWindowExA", {"FreeLibrary"}},
        {"SendMessageA", {"DestroyWindow", "FreeLibrary"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        obj.clearTriggers();
        spy.clear();
        spy.failCall(row.call, 1, 0, 0x20000123);
        obj.act("Show Help as Tooltips", "File", 1);
        EXPECT_THAT(reportedErrors(obj), ElementsAre(0x20000123));
        EXPECT_THAT(callsAmong(spy, {"DestroyWindow", "FreeLibrary"}), ::testing::ElementsAreArray(row.undone));
        EXPECT_FALSE(tooltipWindow());
    }
    obj.clearTriggers();
    obj.act("Show Help as Tooltips", "File", 1);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    showDriven({press(VK_DOWN), idle(), noteTip(), press(VK_ESCAPE)});
    EXPECT_THAT(tips, ElementsAre("Opens a file"));
}

// The menu bar's drop-downs are the stored bar's submenus: their items' help follows the keys, and
// the tooltip shows beside them, as in a popup.
TEST_F(RolloverHelpTest, TheMenuBarsDropDownsHaveTheirHelpToo) {
    spy.clear();
    obj.act(
        "Build Menu from Outline", "Bar", 1,
        "&File\n    &New | 30 | | help=\"Starts an empty document\"\n    &Quit | 31\n&Edit | | | help=\"Changes the "
        "text\"\n    &Undo | 32 | | help=\"Takes the last change back\"\n");
    const HMENU bar = lastMade(spy, "CreateMenu");
    const HMENU edit = GetSubMenu(bar, 1);
    obj.act("Assign Menu Bar", "Bar", 0);
    obj.act("Show Help as Tooltips", "Bar", 1);
    {
        MenuDriver driver({idle(), noteHelp(), noteTip(), press(VK_DOWN), noteHelp(), press(VK_RIGHT), idle(),
                           noteHelp(), noteTip(), expectTipBeside(edit, 0), press(VK_ESCAPE), press(VK_ESCAPE)},
                          120, 8000);
        PostMessageA(host.window(), WM_SYSCOMMAND, SC_KEYMENU, 'f');
        host.pumpFor(2500);
        EXPECT_FALSE(driver.watchdogFired()) << "the menu was still open; the watchdog closed it";
    }
    EXPECT_THAT(helps, ElementsAre("Starts an empty document", "", "Takes the last change back"));
    EXPECT_THAT(tips, ElementsAre("Starts an empty document", "Takes the last change back"));
    EXPECT_EQ(obj.exprText("LastRolloverHelp$"), "");
    EXPECT_FALSE(IsWindowVisible(tooltipWindow()));
    obj.act("Remove Menu Bar", 0);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

}  // namespace
}  // namespace tarnwick::test
