// Menu-wide options: background colour and bitmap pattern, auto-dismiss, modality, checkmark
// space, maximum height and the exclusion rectangle; what they pass to SetMenuInfo, how far
// "apply to submenus" reaches, their failures, and the brushes and bitmaps they leave behind.
#include "support/bitmap_files.h"
#include "support/failed_change.h"
#include "support/gdi_ledger.h"
#include "support/store_invariants.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using host::CallRecord;
using host::HostedObject;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kOnError = "On Error";

// The spy keeps arguments and results as 32-bit words, while Windows calls want handles. These two
// helpers convert between them, going through uintptr_t so that the change of width is explicit.
HMENU handleOf(uint32_t word) {
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(word));
}
uint32_t wordOf(const void* handle) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

// Asks Windows directly what the menu has now, as opposed to passedInfo(), which gives what the
// DLL handed over. GetMenuInfo fills just the members named in the mask; the others stay 0.
MENUINFO infoOf(HMENU menu) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND | MIM_MAXHEIGHT | MIM_STYLE;
    EXPECT_TRUE(GetMenuInfo(menu, &info));
    return info;
}

// Removes the background and the height limit and replaces the whole style, so a caller that wants
// to keep MNS_NOTIFYBYPOS has to pass it. Without MIM_APPLYTOSUBMENUS it touches this one menu,
// not those below it.
void resetInfo(HMENU menu, DWORD style) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND | MIM_MAXHEIGHT | MIM_STYLE;
    info.dwStyle = style;
    ASSERT_TRUE(SetMenuInfo(menu, &info));
}

// The store every test starts with:
//   M (popup, made with MNS_NOTIFYBYPOS): 20 opening S; S: 30 opening T (T nested two deep)
//   Bar (menu bar)
class StylesTest : public HostTest {
  protected:
    // Each handle is picked up right after its action, because lastMade() looks at the latest
    // call. The bar comes from CreateMenu and the others from CreatePopupMenu. The record is
    // cleared last, so that counts in the tests do not include this preparation.
    void SetUp() override {
        HostTest::SetUp();
        obj.act("Create Popup Menu", "M");
        m = lastMade("CreatePopupMenu");
        obj.act("Add Submenu", 20, "S", "Sub", "M", "", -1, 1);
        s = lastMade("CreatePopupMenu");
        obj.act("Add Submenu", 30, "T", "Nested", "M", "S", -1, 1);
        t = lastMade("CreatePopupMenu");
        obj.act("Create Menu Bar", "Bar");
        bar = lastMade("CreateMenu");
        ASSERT_TRUE(obj.triggers().empty());
        spy.clear();
    }

    HMENU lastMade(const char* function) {
        const auto calls = spy.calls(function);
        return calls.empty() ? nullptr : handleOf(calls.back().result);
    }

    // The one SetMenuInfo the last action made.
    MENUINFO passedInfo() {
        // Needs a spy.clear() before the action, or earlier calls would be counted too. With no
        // call at all it fails the expectation and returns an empty structure, so the test goes on
        // instead of dereferencing nothing.
        const auto calls = spy.calls("SetMenuInfo");
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? MENUINFO{} : *calls.back().menuInfo;
    }

    HostedObject obj;
    HMENU m = nullptr;
    HMENU s = nullptr;
    HMENU t = nullptr;
    HMENU bar = nullptr;
    BitmapFiles files{"tarnwick-styles"};
};

// An action with an "apply to submenus" parameter, run on M, and what it leaves on a menu.
struct ApplyCase {
    const char* action;
    DWORD mask;  // without MIM_APPLYTOSUBMENUS
    // The row number lets a run use a value no earlier run used, so a setting left over from
    // before cannot pass for the new one.
    std::function<void(HostedObject&, const std::string& bmp, int32_t apply, int row)> run;
    std::function<bool(const MENUINFO& on, const MENUINFO& target)> sameAsTarget;  // the setting reached `on`
};

TEST_F(StylesTest, ApplyToSubmenusExactlyWhenAskedAndToEveryDepth) {
    const std::string bmp = files.bmp("pattern.bmp");
    const auto sameBrush = [](const MENUINFO& on, const MENUINFO& target) { return on.hbrBack == target.hbrBack; };
    const std::vector<ApplyCase> cases = {
        {"Solid Color", MIM_BACKGROUND,
         [](HostedObject& o, const std::string&, int32_t apply, int row) {
             o.act("Solid Color", "M", "", 0x102030 + row, apply);
         },
         sameBrush},
        {"Bitmap Pattern", MIM_BACKGROUND,
         [](HostedObject& o, const std::string& path, int32_t apply, int) {
             o.act("Bitmap Pattern", "M", "", path, apply);
         },
         sameBrush},
        {"Set Checkmark Space", MIM_STYLE,
         [](HostedObject& o, const std::string&, int32_t apply, int) {
             o.act("Set Checkmark Space", "M", "", 1, apply);
         },
         [](const MENUINFO& on, const MENUINFO&) { return (on.dwStyle & MNS_NOCHECK) != 0; }},
        {"Set Maximum Height", MIM_MAXHEIGHT,
         [](HostedObject& o, const std::string&, int32_t apply, int row) {
             o.act("Set Maximum Height", "M", "", 100 + row, apply);
         },
         [](const MENUINFO& on, const MENUINFO& target) { return on.cyMax == target.cyMax; }},
    };
    int row = 0;
    for (const ApplyCase& c : cases) {
        // Only 1 means yes. The values 2 and -1 are there to show that other non-zero numbers do
        // not count as yes.
        for (int32_t apply : {0, 1, 2, -1}) {
            SCOPED_TRACE(std::string(c.action) + ", apply " + std::to_string(apply));
            // S and T must start without the setting. Otherwise the MNS_NOCHECK bit that the run
            // with apply 1 gives them would still be there for 2 and -1, and would look as if
            // those had reached the submenus.
            resetInfo(s, 0);
            resetInfo(t, 0);
            spy.clear();
            // The counter runs on through all sixteen runs: the solid colours are 0x102031 to
            // 0x102034, and the heights, in runs 13 to 16, are 113 to 116.
            c.run(obj, bmp, apply, ++row);
            EXPECT_TRUE(obj.triggers().empty());
            const MENUINFO passed = passedInfo();
            EXPECT_EQ(passed.cbSize, 28u);
            EXPECT_EQ(passed.fMask, apply == 1 ? c.mask | MIM_APPLYTOSUBMENUS : c.mask);
            const MENUINFO target = infoOf(m);
            EXPECT_EQ(c.sameAsTarget(infoOf(s), target), apply == 1);
            EXPECT_EQ(c.sameAsTarget(infoOf(t), target), apply == 1) << "the nested submenu";
            // The menu bar is redrawn once whether or not the submenus were included.
            EXPECT_EQ(spy.count("DrawMenuBar"), 1u);
        }
    }
}

TEST_F(StylesTest, SetMenuInfoGetsOnlyTheNamedMembers) {
    obj.act("Solid Color", "M", "", 0x00123456, 0);
    const auto brushes = spy.calls("CreateSolidBrush");
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0].arg(0), 0x00123456u) << "the colour passed unchanged";
    MENUINFO passed = passedInfo();
    EXPECT_EQ(wordOf(passed.hbrBack), brushes[0].result);
    // Members outside the mask are passed as 0. Windows ignores them, but the zeros show that the
    // DLL does not hand over values it read or left from another call.
    EXPECT_EQ(passed.dwStyle, 0u);
    EXPECT_EQ(passed.cyMax, 0u);
    EXPECT_EQ(wordOf(infoOf(m).hbrBack), brushes[0].result);

    spy.clear();
    obj.act("Set Maximum Height", "M", "", -300, 0);
    passed = passedInfo();
    EXPECT_EQ(passed.cyMax, 300u);
    EXPECT_EQ(passed.dwStyle, 0u);
    EXPECT_EQ(passed.hbrBack, nullptr);
    EXPECT_EQ(infoOf(m).cyMax, 300u);

    spy.clear();
    obj.act("Set Checkmark Space", "M", "", 1, 0);
    passed = passedInfo();
    // The style is written as a whole, so the bit the menu was created with has to come along with
    // the new one. Passing MNS_NOCHECK alone would switch off MNS_NOTIFYBYPOS.
    EXPECT_EQ(passed.dwStyle, static_cast<DWORD>(MNS_NOTIFYBYPOS | MNS_NOCHECK));
    EXPECT_EQ(passed.hbrBack, nullptr);
    EXPECT_EQ(passed.cyMax, 0u);
}

TEST_F(StylesTest, MaximumHeightIsTheAbsoluteValue) {
    // The magnitude of INT_MIN is 2147483648, one more than an int can hold, but it fits the
    // unsigned height as 0x80000000. A height of 0 is passed on as 0, which Windows takes as no
    // limit of its own.
    const std::vector<std::pair<int32_t, UINT>> cases = {{-300, 300}, {0, 0}, {250, 250}, {INT_MIN, 0x80000000u}};
    for (const auto& [height, expected] : cases) {
        spy.clear();
        obj.act("Set Maximum Height", "M", "", height, 0);
        EXPECT_EQ(passedInfo().cyMax, expected) << height;
    }
    EXPECT_TRUE(obj.triggers().empty());
}

TEST_F(StylesTest, SolidColorOnASubmenuColoursThatSubmenuOnly) {
    // Apply to submenus works downwards from the menu that is named: starting at S it reaches T,
    // while M, which contains S, keeps its empty background.
    obj.act("Solid Color", "M", "S", 0x0000FF, 1);
    const HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(spy.calls("CreateSolidBrush")[0].result));
    EXPECT_EQ(spy.calls("SetMenuInfo")[0].argAs<HMENU>(0), s);
    EXPECT_EQ(infoOf(s).hbrBack, brush);
    EXPECT_EQ(infoOf(t).hbrBack, brush);
    EXPECT_EQ(infoOf(m).hbrBack, nullptr);
}

TEST_F(StylesTest, CheckmarkSpaceBitsAddUpAndZeroClearsBoth) {
    const DWORD both = MNS_NOCHECK | MNS_CHECKORBMP;
    // The order matters, as each step starts from the bits the one before left: 1 sets the first
    // bit, 2 adds the second, 0 clears both, then 2 and 1 build them up the other way round. The
    // final 7 shows that a number without a meaning of its own clears both, as 0 does.
    const std::vector<std::pair<int32_t, DWORD>> steps = {{1, MNS_NOCHECK},    {2, both}, {0, 0},
                                                          {2, MNS_CHECKORBMP}, {1, both}, {7, 0}};
    for (const auto& [choice, bits] : steps) {
        obj.act("Set Checkmark Space", "M", "", choice, 0);
        const DWORD style = infoOf(m).dwStyle;
        EXPECT_EQ(style & both, bits) << "after " << choice;
        EXPECT_TRUE(style & MNS_NOTIFYBYPOS) << "other bits stay, after " << choice;
    }
    EXPECT_TRUE(obj.triggers().empty());
}

TEST_F(StylesTest, AutoDismissAndModalitySetTheirBitOnlyForOne) {
    struct Case {
        const char* action;
        const char* menu;
        HMENU handle;
        DWORD bit;
    };
    // Built inside the test because m and bar get their handles in SetUp().
    const std::vector<Case> cases = {
        {"Set Auto-Dismiss", "M", m, MNS_AUTODISMISS},
        {"Set Modality", "M", m, MNS_MODELESS},
        {"Set Modality", "Bar", bar, MNS_MODELESS},
    };
    // Each value that clears the bit comes after a 1, so the bit is set beforehand and its absence
    // afterwards is the work of that step.
    const std::vector<std::pair<int32_t, bool>> choices = {{1, true}, {2, false}, {1, true}, {0, false}};
    for (const Case& c : cases) {
        for (const auto& [choice, set] : choices) {
            SCOPED_TRACE(std::string(c.action) + " on " + c.menu + " with " + std::to_string(choice));
            spy.clear();
            obj.act(c.action, c.menu, choice);
            EXPECT_TRUE(obj.triggers().empty());
            EXPECT_EQ(passedInfo().fMask, static_cast<DWORD>(MIM_STYLE | MIM_APPLYTOSUBMENUS));
            EXPECT_EQ((infoOf(c.handle).dwStyle & c.bit) != 0, set);
            // T lies two levels below M, so finding the bit there covers the whole depth. Bar has
            // no submenus in this fixture to look at.
            if (c.handle == m) {
                EXPECT_EQ((infoOf(t).dwStyle & c.bit) != 0, set) << "always applied to submenus";
                EXPECT_TRUE(infoOf(m).dwStyle & MNS_NOTIFYBYPOS);
            }
            EXPECT_EQ(spy.count("DrawMenuBar"), 0u);
        }
    }
    spy.clear();
    // Auto-dismiss is refused for a menu bar with error 1, before any call to SetMenuInfo, whereas
    // modality was accepted for the same bar above.
    obj.act("Set Auto-Dismiss", "Bar", 1);
    EXPECT_EQ(obj.exprInt("LastError"), 1);
    EXPECT_EQ(spy.count("SetMenuInfo"), 0u);
}

TEST_F(StylesTest, ExclusionRectangleKeepsAbsoluteSides) {
    // Reads the sides back through the object's expressions, in the order left, top, right, bottom
    // in which the action takes them.
    const auto sides = [this](const char* menu) {
        return std::vector<int32_t>{obj.exprInt("ExcRectLeft", menu), obj.exprInt("ExcRectTop", menu),
                                    obj.exprInt("ExcRectRight", menu), obj.exprInt("ExcRectBottom", menu)};
    };
    obj.act("Set Exclusion Rectangle", "M", -10, 20, 30, -40);
    EXPECT_EQ(sides("M"), (std::vector<int32_t>{10, 20, 30, 40}));
    // The magnitude of the smallest integer does not fit a side: it is held at the largest.
    obj.act("Set Exclusion Rectangle", "M", INT_MIN, 0, INT_MAX, -INT_MAX);
    EXPECT_EQ(sides("M"), (std::vector<int32_t>{INT_MAX, 0, INT_MAX, INT_MAX}));
    obj.act("Remove Exclusion Rectangle", "M");
    // Removing the rectangle does not reset its sides, so the expressions go on giving the last
    // values set.
    EXPECT_EQ(sides("M"), (std::vector<int32_t>{INT_MAX, 0, INT_MAX, INT_MAX})) << "values stay";
    EXPECT_TRUE(obj.triggers().empty());

    obj.act("Set Exclusion Rectangle", "Bar", 1, 2, 3, 4);
    EXPECT_EQ(obj.exprInt("LastError"), 1);
    // The refused action stored nothing, so a menu bar reads as four zeros.
    EXPECT_EQ(sides("Bar"), (std::vector<int32_t>{0, 0, 0, 0}));
    obj.act("Remove Exclusion Rectangle", "Bar");
    // One error event for each of the two refused actions. The expressions read in between on the
    // same bar raise none.
    EXPECT_EQ(obj.triggeredConditions(), (std::vector<int>{conditionIndex(kOnError), conditionIndex(kOnError)}));
    EXPECT_EQ(obj.exprInt("LastError"), 1);
    // The record has not been cleared since SetUp(), so this covers the whole test: the rectangle
    // is kept by the object and neither setting nor removing it goes to these menu functions.
    EXPECT_EQ(spy.count("SetMenuInfo") + spy.count("DrawMenuBar"), 0u);
}

TEST_F(StylesTest, MenuNotFoundStopsEveryAction) {
    const std::string bmp = files.bmp("pattern.bmp");
    const std::vector<std::function<void()>> actions = {
        [&] { obj.act("Solid Color", "X", "", 0, 0); },
        [&] { obj.act("Solid Color", "M", "X", 0, 0); },
        [&] { obj.act("Bitmap Pattern", "X", "", bmp, 0); },
        [&] { obj.act("Bitmap Pattern", "M", "X", bmp, 0); },
        [&] { obj.act("Set Auto-Dismiss", "X", 1); },
        [&] { obj.act("Set Modality", "X", 1); },
        [&] { obj.act("Set Checkmark Space", "M", "X", 1, 0); },
        [&] { obj.act("Set Maximum Height", "X", "", 1, 0); },
        [&] { obj.act("Set Exclusion Rectangle", "X", 1, 2, 3, 4); },
        [&] { obj.act("Remove Exclusion Rectangle", "X"); },
    };
    for (size_t i = 0; i < actions.size(); ++i) {
        obj.clearTriggers();
        actions[i]();
        EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)}) << "row " << i;
        EXPECT_EQ(obj.exprInt("LastError"), 2) << "row " << i;
    }
    // These counts cover all ten rows together. The menu is looked up before anything is made or
    // loaded, so an action on a missing menu has no brush or bitmap to give back.
    for (const char* call : {"CreateSolidBrush", "LoadImageA", "GetMenuInfo", "SetMenuInfo", "DrawMenuBar"}) {
        EXPECT_EQ(spy.count(call), 0u) << call;
    }
}

// One action with the calls that are made to fail in it, and what must be seen afterwards: how far
// the action went on, which error stands at the end, how many error events came, and what it still
// holds.
struct FailureCase {
    const char* row;
    std::function<void(HostedObject&, const std::string& bmp, int row)> run;
    std::vector<const char*> inject;  // each fails once, with code 1000 + its place in the list
    size_t setMenuInfos;
    size_t redraws;
    int32_t lastError;
    size_t reports;
    size_t live;  // brushes and bitmaps the action leaves allocated
};

TEST_F(StylesTest, FailuresStopOrGoOnAsEachActionSays) {
    const std::string bmp = files.bmp("pattern.bmp");
    // A new colour each row: a colour asked for again would reuse its brush.
    const auto solid = [](HostedObject& o, const std::string&, int row) { o.act("Solid Color", "M", "", row, 0); };
    const auto pattern = [](HostedObject& o, const std::string& path, int) {
        o.act("Bitmap Pattern", "M", "", path, 0);
    };
    const auto height = [](HostedObject& o, const std::string&, int) { o.act("Set Maximum Height", "M", "", 5, 0); };
    const auto space = [](HostedObject& o, const std::string&, int) { o.act("Set Checkmark Space", "M", "", 1, 1); };
    // Takes no "apply to submenus" parameter, and the same goes for modality below. Neither action
    // redraws, which is why their rows expect 0 redraws.
    const auto dismiss = [](HostedObject& o, const std::string&, int) { o.act("Set Auto-Dismiss", "M", 1); };
    const auto modal = [](HostedObject& o, const std::string&, int) { o.act("Set Modality", "Bar", 1); };
    const std::vector<FailureCase> cases = {
        // A solid brush stays for its colour even when no menu took it.
        {"solid: brush", solid, {"CreateSolidBrush"}, 0, 0, 1000, 1, 0},
        {"solid: SetMenuInfo, redraw follows", solid, {"SetMenuInfo"}, 1, 1, 1000, 1, 1},
        {"solid: both fail, the redraw's code last", solid, {"SetMenuInfo", "DrawMenuBar"}, 1, 1, 1001, 2, 1},
        {"solid: redraw", solid, {"DrawMenuBar"}, 1, 1, 1000, 1, 1},
        // What no menu took is released at once.
        {"pattern: load", pattern, {"LoadImageA"}, 0, 0, 1000, 1, 0},
        {"pattern: brush", pattern, {"CreatePatternBrush"}, 0, 0, 1000, 1, 0},
        {"pattern: SetMenuInfo, redraw follows", pattern, {"SetMenuInfo"}, 1, 1, 1000, 1, 0},
        {"pattern: redraw", pattern, {"DrawMenuBar"}, 1, 1, 1000, 1, 2},
        {"height: SetMenuInfo, redraw follows", height, {"SetMenuInfo"}, 1, 1, 1000, 1, 0},
        {"height: redraw", height, {"DrawMenuBar"}, 1, 1, 1000, 1, 0},
        {"checkmark space: SetMenuInfo, redraw follows", space, {"SetMenuInfo"}, 1, 1, 1000, 1, 0},
        {"auto-dismiss: SetMenuInfo, no redraw", dismiss, {"SetMenuInfo"}, 1, 0, 1000, 1, 0},
        {"modality: SetMenuInfo, no redraw", modal, {"SetMenuInfo"}, 1, 0, 1000, 1, 0},
        // A style that could not be read is not written from nothing: the failure is reported as a
        // failing write would be, and the action goes on as it does after one.
        {"checkmark space: its read, redraw follows", space, {"GetMenuInfo"}, 0, 1, 1000, 1, 0},
        {"auto-dismiss: its read, no redraw", dismiss, {"GetMenuInfo"}, 0, 0, 1000, 1, 0},
        {"modality: its read, no redraw", modal, {"GetMenuInfo"}, 0, 0, 1000, 1, 0},
    };
    int row = 0;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.row);
        // Counts up before the run, so the solid rows ask for the colours 1 to 4, each for the
        // first time.
        ++row;
        // Gives M a known state, with no background and just MNS_NOTIFYBYPOS, against which the
        // "unchanged" checks at the end compare. It has to come before the failures are set up and
        // the record is cleared.
        resetInfo(m, MNS_NOTIFYBYPOS);
        obj.clearTriggers();
        spy.clear();
        for (size_t i = 0; i < c.inject.size(); ++i) {
            // Different codes tell which failure was reported last. In the row where both calls
            // fail, SetMenuInfo gives 1000 and DrawMenuBar 1001; both are reported, and LastError
            // ends at 1001.
            spy.failCall(c.inject[i], 1, 0, static_cast<DWORD>(1000 + i));
        }
        c.run(obj, bmp, row);
        EXPECT_EQ(spy.pendingFailures(), 0u);
        // A new ledger for each row, filled from a record that was cleared before the action. A
        // pattern that was taken counts as 2, its brush and its bitmap; a solid colour counts as
        // 1.
        GdiLedger ledger;
        ledger.take(spy);
        EXPECT_EQ(ledger.live(), c.live);
        EXPECT_EQ(spy.count("SetMenuInfo"), c.setMenuInfos);
        EXPECT_EQ(spy.count("DrawMenuBar"), c.redraws);
        EXPECT_EQ(obj.triggeredConditions(), std::vector<int>(c.reports, conditionIndex(kOnError)));
        EXPECT_EQ(obj.exprInt("LastError"), c.lastError);
        // The menu must be untouched when SetMenuInfo was never reached or was the call that
        // failed. In the rows where just the redraw fails the menu did take the setting, so they
        // are left out. The std::string makes this a comparison of text, not of pointers.
        if (c.setMenuInfos == 0 || c.inject[0] == std::string("SetMenuInfo")) {
            EXPECT_EQ(infoOf(m).hbrBack, nullptr) << "the background is unchanged";
            EXPECT_EQ(infoOf(m).dwStyle, static_cast<DWORD>(MNS_NOTIFYBYPOS)) << "the style is unchanged";
        }
        // A failure that was not used up would otherwise hit the next row, since the check on
        // pending failures above reports it but does not stop the test.
        spy.clearFailures();
    }
}

// What a failed change made is released before the failure is reported, so the "On Error" event
// meets none of it; a new solid brush stays, listed and alive, for its colour.
TEST_F(StylesTest, AFailedChangeReleasesWhatItMadeBeforeTheReport) {
    const std::string bmp = files.bmp("pattern.bmp");
    const auto pattern = [&] { obj.act("Bitmap Pattern", "M", "", bmp, 1); };
    const auto solid = [&] { obj.act("Solid Color", "M", "", 0x00445566, 1); };
    expectReleasedBeforeTheReport(obj, spy,
                                  {
                                      {"pattern: the brush, after its bitmap", "CreatePatternBrush", 1, pattern, 0},
                                      {"pattern: SetMenuInfo", "SetMenuInfo", 1, pattern, 0},
                                      {"solid: SetMenuInfo", "SetMenuInfo", 1, solid, 1},
                                  });
}

TEST_F(StylesTest, BitmapPatternLoadsTheFileAsItsBrush) {
    const std::string bmp = files.bmp("pattern.bmp");
    obj.act("Bitmap Pattern", "M", "", bmp, 0);
    ASSERT_TRUE(obj.triggers().empty());
    const auto loads = spy.calls("LoadImageA");
    ASSERT_EQ(loads.size(), 1u);
    // No module is needed, as the picture comes from a file. A width and height of 0 without
    // LR_DEFAULTSIZE load it in its own size.
    EXPECT_EQ(loads[0].arg(0), 0u);
    EXPECT_EQ(loads[0].text, bmp);
    EXPECT_EQ(loads[0].arg(2), static_cast<uint32_t>(IMAGE_BITMAP));
    EXPECT_EQ(loads[0].arg(3), 0u);
    EXPECT_EQ(loads[0].arg(4), 0u);
    EXPECT_EQ(loads[0].arg(5), static_cast<uint32_t>(LR_LOADFROMFILE));
    const auto brushes = spy.calls("CreatePatternBrush");
    ASSERT_EQ(brushes.size(), 1u);
    // Ties the chain together: the loaded bitmap becomes the pattern brush, and that brush is what
    // M shows in the next check.
    EXPECT_EQ(brushes[0].arg(0), loads[0].result);
    EXPECT_EQ(wordOf(infoOf(m).hbrBack), brushes[0].result);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(loads[0].result))),
              static_cast<DWORD>(OBJ_BITMAP))
        << "the pattern's bitmap stays while the brush can be shown";
}

TEST_F(StylesTest, BitmapPatternFromWhatIsNoBitmapChangesNothing) {
    // Gives M a background to lose. If it started with none, "unchanged" could not be told from
    // "removed".
    obj.act("Solid Color", "M", "", 0x00FF00, 0);
    const HBRUSH before = infoOf(m).hbrBack;
    for (const BitmapFiles::BadPath& bad : files.badPaths()) {
        SCOPED_TRACE(bad.row);
        obj.clearTriggers();
        spy.clear();
        obj.act("Bitmap Pattern", "M", "", bad.path, 1);
        const auto loads = spy.calls("LoadImageA");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].result, 0u);
        EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)});
        EXPECT_EQ(obj.exprInt("LastError"), BitmapFiles::reportedForLoad(loads[0].lastError)) << "what the load left";
        // The action ends at the failed load: no brush is made from a null bitmap, the menu is not
        // written, and nothing is redrawn.
        EXPECT_EQ(spy.count("CreatePatternBrush") + spy.count("SetMenuInfo") + spy.count("DrawMenuBar"), 0u);
        EXPECT_EQ(infoOf(m).hbrBack, before);
    }
}

// A colour asked for again gets the brush made for it, while it is among the few recent colours
// or a menu shows it; a colour that fades through ten thousand values keeps only those few.
TEST_F(StylesTest, RepeatedColoursReuseTheirBrushesAndNewOnesStayBounded) {
    // The most brushes that may be alive at a time in this test, whichever menus show them.
    constexpr size_t kRecentColours = 8;
    const COLORREF colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    struct Case {
        const char* row;
        std::function<COLORREF(int i)> colour;
        size_t made;
    };
    const std::vector<Case> cases = {
        {"three colours in turn", [&](int i) { return colours[i % 3]; }, 3},
        {"a new colour each call", [](int i) { return static_cast<COLORREF>(0x00101010 + i); }, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // An object of its own, so that it can be destroyed inside the row and the ledger checked
        // for an empty end.
        host::HostedObject object;
        object.act("Create Popup Menu", "P");
        object.act("Add Submenu", 20, "S", "Sub", "P", "", -1, 1);
        spy.clear();
        GdiLedger ledger;
        size_t mostLive = 0;
        for (int i = 0; i < 10000; ++i) {
            // Even calls colour P alone and odd calls P and its submenu, so S often shows an older
            // colour than P and its brush must not be dropped under it.
            object.act("Solid Color", "P", "", static_cast<int32_t>(c.colour(i)), i % 2);
            // Moves the record into the ledger every 500 calls, twenty times in a row, which keeps
            // the record short. The live brushes are measured at these points, so the bound is
            // checked along the way and not just at the end.
            if (i % 500 == 499) {
                ledger.take(spy);
                spy.clear();
                mostLive = std::max(mostLive, ledger.live());
            }
        }
        ledger.take(spy);
        EXPECT_TRUE(object.triggers().empty());
        // Three colours over 10000 calls make 3 brushes, all the rest being reuse. With a new
        // colour each time it is one brush per call.
        EXPECT_EQ(ledger.made(), c.made);
        EXPECT_LE(std::max(mostLive, ledger.live()), kRecentColours);
        spy.clear();
        object.destroy();
        ledger.take(spy);
        EXPECT_EQ(ledger.live(), 0u) << "the object's own menus are gone, and their brushes with them";
    }
}

// A brush given with Apply to Submenus stays while any menu it was given to shows it, also a
// submenu that has left the menu it was set on since (the host took its item out).
TEST_F(StylesTest, ABackgroundStaysWhileASubmenuItWasGivenToShowsIt) {
    const std::string bmp = files.bmp("pattern.bmp");
    struct Case {
        const char* row;
        std::function<void(HostedObject&)> give;     // to M and its submenus S and T
        std::function<void(HostedObject&)> replace;  // M's background, with S no longer below M
    };
    const std::vector<Case> cases = {
        {"a pattern, then a colour", [&](HostedObject& o) { o.act("Bitmap Pattern", "M", "", bmp, 1); },
         [](HostedObject& o) { o.act("Solid Color", "M", "", 0x00223344, 1); }},
        {"a colour, then nine more", [](HostedObject& o) { o.act("Solid Color", "M", "", 0x00010203, 1); },
         [](HostedObject& o) {
             // Nine further colours, 0x010204 to 0x01020C, are more than the eight recent ones
             // that are kept. The first brush therefore drops out of the recent colours and can
             // stay alive only because S and T show it.
             for (int i = 1; i <= 9; ++i) {
                 o.act("Solid Color", "M", "", 0x00010203 + i, 1);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        host::HostedObject object;
        object.act("Create Popup Menu", "M");
        const HMENU top = lastMade("CreatePopupMenu");
        object.act("Add Submenu", 20, "S", "Sub", "M", "", -1, 1);
        const HMENU sub = lastMade("CreatePopupMenu");
        object.act("Add Submenu", 30, "T", "Nested", "M", "S", -1, 1);
        const HMENU nested = lastMade("CreatePopupMenu");
        c.give(object);
        const HBRUSH given = infoOf(sub).hbrBack;
        // Without a brush here the comparisons below would hold trivially, as null equals null.
        ASSERT_NE(given, nullptr);
        // RemoveMenu detaches the submenu and leaves it alive, where DeleteMenu would destroy it.
        // From here on, a setting applied to M and its submenus no longer reaches S and T.
        ASSERT_TRUE(RemoveMenu(top, 20, MF_BYCOMMAND));  // S is kept, no longer in M
        c.replace(object);
        ASSERT_TRUE(object.triggers().empty());
        EXPECT_EQ(infoOf(sub).hbrBack, given);
        EXPECT_EQ(infoOf(nested).hbrBack, given);
        EXPECT_EQ(GetObjectType(given), static_cast<DWORD>(OBJ_BRUSH)) << "the brush S and T show is alive";
        // S is no longer part of M, so it is destroyed on its own. T is still an item of S and
        // goes with it.
        DestroyMenu(sub);
    }
}

// Setting a menu's pattern over and over keeps only the pattern brushes and bitmaps that menus
// show; a solid brush stays for its colour.
TEST_F(StylesTest, RepeatedPatternsKeepOnlyWhatTheMenusShow) {
    const std::string bmp = files.bmp("pattern.bmp");
    struct Case {
        const char* row;
        std::function<void(HostedObject&, const std::string& path, int i)> run;
        size_t live;  // brushes and bitmaps made in the row that the menus still show at its end
    };
    const std::vector<Case> cases = {
        {"Bitmap Pattern on M",
         [](HostedObject& o, const std::string& p, int) { o.act("Bitmap Pattern", "M", "", p, 0); }, 2},
        {"on submenu S alone, then on M and its submenus in turn",
         [](HostedObject& o, const std::string& p, int i) { o.act("Bitmap Pattern", "M", i % 2 ? "" : "S", p, i % 2); },
         2},
        {"Bitmap Pattern and Solid Color in turn",
         [](HostedObject& o, const std::string& p, int i) {
             // The last turn, 999, sets the colour. The pattern from turn 998 is then shown
             // nowhere and is released, which leaves the solid brush as the 1 that is expected.
             if (i % 2) {
                 o.act("Solid Color", "M", "", 0x00ABCDEF, 1);
             } else {
                 o.act("Bitmap Pattern", "M", "", p, 1);
             }
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Starts empty for each row, so what the rows before made and left on the menus is not
        // part of this row's count.
        GdiLedger ledger;
        for (int i = 0; i < 1000; ++i) {
            c.run(obj, bmp, i);
            if (i % 100 == 99) {
                ledger.take(spy);
                spy.clear();
            }
        }
        ASSERT_TRUE(obj.triggers().empty());
        // Guards against a row that passes because it made nothing. The smallest is the mixed row:
        // 500 patterns with a brush and a bitmap each, plus one solid brush used again, make 1001.
        EXPECT_GE(ledger.made(), 1000u);
        EXPECT_EQ(ledger.live(), c.live);
        for (HMENU menu : {m, s, t}) {
            const HBRUSH shown = infoOf(menu).hbrBack;
            // A menu without a background is fine, as S and T are in the first row. For a deleted
            // handle GetObjectType would not answer OBJ_BRUSH.
            EXPECT_TRUE(!shown || GetObjectType(shown) == OBJ_BRUSH) << "every background shown is alive";
        }
    }
}

// A replaced background is released only when no menu shows it any more, and never a solid brush
// or a brush the application made itself.
TEST_F(StylesTest, AReplacedBackgroundStaysWhileAMenuShowsIt) {
    const std::string bmp = files.bmp("pattern.bmp");
    // Made by a direct call, so it is neither in the spy's record nor known to the object, as a
    // brush of the application would be. This is also why the count of CreateSolidBrush at the end
    // is 1.
    const HBRUSH own = CreateSolidBrush(0x00445566);
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    info.hbrBack = own;
    ASSERT_TRUE(SetMenuInfo(m, &info));
    // Finds the brush a menu shows among the recorded pattern brushes and returns it with the
    // bitmap it was made from. The record must therefore not be cleared during this test. A solid
    // brush or none gives an empty list.
    const auto patternOf = [this](HMENU menu) {
        const HBRUSH brush = infoOf(menu).hbrBack;
        for (const CallRecord& made : spy.calls("CreatePatternBrush")) {
            if (made.result == wordOf(brush)) {
                return std::vector<uint32_t>{made.result, made.arg(0)};  // the brush and its bitmap
            }
        }
        return std::vector<uint32_t>{};
    };
    struct Step {
        const char* row;
        std::function<void()> run;
        // After the step the menus already show the new background, and the handles that should
        // have gone could no longer be read from them.
        std::function<std::vector<uint32_t>()> released;  // asked before the step runs
    };
    const auto none = [] { return std::vector<uint32_t>{}; };
    const std::vector<Step> steps = {
        {"a pattern on M and its submenus replaces the application's brush",
         [&] { obj.act("Bitmap Pattern", "M", "", bmp, 1); }, none},
        {"another on S alone: M and T still show the first", [&] { obj.act("Bitmap Pattern", "M", "S", bmp, 0); },
         none},
        {"a colour on M and its submenus: both patterns go", [&] { obj.act("Solid Color", "M", "", 0x00102030, 1); },
         [&] {
             // T shows the same pattern as M, so two patterns are in use: the one on M and T and
             // the one on S. With their bitmaps that makes four handles to be released.
             std::vector<uint32_t> both = patternOf(m);
             const std::vector<uint32_t> second = patternOf(s);
             both.insert(both.end(), second.begin(), second.end());
             return both;
         }},
        {"a pattern on every menu: the solid brush stays for its colour",
         [&] { obj.act("Bitmap Pattern", "M", "", bmp, 1); }, none},
        {"the colour again: the pattern goes, the brush is given again",
         [&] { obj.act("Solid Color", "M", "", 0x00102030, 1); }, [&] { return patternOf(m); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        std::vector<uint32_t> expected = step.released();
        // Marks where this step's calls begin, since the record keeps growing over all the steps.
        const size_t before = spy.calls().size();
        step.run();
        ASSERT_TRUE(obj.triggers().empty());
        std::vector<uint32_t> released;
        for (size_t i = before; i < spy.calls().size(); ++i) {
            if (spy.calls()[i].function == "DeleteObject") {
                released.push_back(spy.calls()[i].arg(0));
            }
        }
        // The order in which the handles are released is not part of the check, so both lists are
        // sorted before they are compared.
        std::sort(released.begin(), released.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(released, expected);
    }
    // Two steps ask for the same colour with a pattern in between, yet one brush was made: it
    // outlived the time in which no menu showed it.
    EXPECT_EQ(spy.count("CreateSolidBrush"), 1u);
    EXPECT_EQ(GetObjectType(own), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(infoOf(t).hbrBack), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(infoOf(t).hbrBack, infoOf(m).hbrBack);
    // The application's brush is its maker's to delete, here the test's, and the checks above
    // showed that it was still alive.
    DeleteObject(own);
}

TEST_F(StylesTest, TheObjectsEndKeepsOnlyWhatATakenMenuShows) {
    HMENU appBar = CreateMenu();
    HMENU appFile = CreatePopupMenu();
    AppendMenuA(appBar, MF_POPUP, reinterpret_cast<UINT_PTR>(appFile), "&File");
    // The window has its own menu before the object exists. The object takes that menu over by
    // loading it, instead of creating it.
    SetMenu(host.window(), appBar);
    const std::string bmp = files.bmp("pattern.bmp");
    GdiLedger ledger;
    {
        HostedObject other;
        other.act("Load Menu Bar", "App");
        // Replaced by the next line, yet kept for its colour while the object lives, so it is
        // released at the object's end and not before.
        other.act("Solid Color", "App", "", 0x000011, 0);    // replaced below: shown nowhere at the end
        other.act("Solid Color", "App", "", 0x000022, 0);    // shown by the window's bar
        other.act("Bitmap Pattern", "App", "File", bmp, 0);  // shown by the window's File menu
        other.act("Create Popup Menu", "Own");
        other.act("Solid Color", "Own", "", 0x000033, 1);  // only the object's own menu
        other.act("Bitmap Pattern", "Own", "", bmp, 0);    // likewise, with its bitmap
        ASSERT_TRUE(other.triggers().empty());
        // Takes in everything made so far and clears the record, so the second take adds just the
        // calls of the object's end.
        ledger.take(spy);
        spy.clear();
        // Three solid brushes, and two patterns with a brush and a bitmap each.
        ASSERT_EQ(ledger.made(), 7u);
        other.destroy();
        ledger.take(spy);
    }
    // Read after the object is gone, which works because the window's menus outlive it and still
    // show their backgrounds.
    const HBRUSH barBrush = infoOf(appBar).hbrBack;
    const HBRUSH fileBrush = infoOf(appFile).hbrBack;
    EXPECT_TRUE(ledger.isLive(barBrush));
    EXPECT_TRUE(ledger.isLive(fileBrush));
    EXPECT_EQ(GetObjectType(barBrush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(ledger.live(), 3u) << "the two brushes the window's menus show, and the pattern's bitmap";
    // The colour that was replaced, the colour set on the object's own menu, and that menu's
    // pattern brush with its bitmap. With the 3 still alive this accounts for all 7.
    EXPECT_EQ(ledger.released(), 4u);

    // The menu is taken off the window before it is destroyed, and destroying the bar also
    // destroys its File menu. The brushes are deleted after that, when no menu shows them any
    // more.
    SetMenu(host.window(), nullptr);
    DestroyMenu(appBar);
    DeleteObject(barBrush);
    DeleteObject(fileBrush);
}

}  // namespace
}  // namespace tarnwick::test
