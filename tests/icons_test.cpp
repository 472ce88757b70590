// Item icons and the icon bank: From OS Icon, From Bitmap/Bank (file or slot, read as a decimal
// number), Remove Item Icon, Set Check Icons, and Add to / Remove from / Clear Bank; the loads'
// flags and failures, and the bitmaps released or left behind.
#include "support/bitmap_files.h"
#include "support/failed_change.h"
#include "support/gdi_ledger.h"
#include "support/menu_driver.h"
#include "support/store_invariants.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// The tests pass this name to conditionIndex() and compare the index they get back with the
// conditions the object triggered.
constexpr const char* kOnError = "On Error";

// The spy records results and arguments as 32-bit words. The word is widened to uintptr_t first,
// so that the cast to a handle starts from an integer as wide as a pointer.
template <typename Handle>
Handle handleOf(uint32_t word) {
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(word));
}

// Reads the item's icon and both check marks back from Windows itself, not from the object's own
// records. The lookup is by identifier, so callers pass an identifier even after an action that
// addressed the item by position. If the lookup fails, the test is marked failed and the zeroed
// structure gives null bitmaps.
MENUITEMINFOA bitmapsOf(HMENU menu, UINT id) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
    EXPECT_TRUE(GetMenuItemInfoA(menu, id, FALSE, &info));
    return info;
}

// GetObjectType returns 0 for a handle that has been deleted, so the tests use this both ways:
// true for a bitmap that must still exist, false for one that must have been released.
bool isBitmap(HBITMAP bitmap) {
    return GetObjectType(bitmap) == OBJ_BITMAP;
}

// The store every test starts with:
//   M (popup): 10 "Open", 11 "Save", 20 opening S; S: 30 "Inner"
class IconsTest : public HostTest {
  protected:
    // Builds the store through the object's own actions, so the names "M" and "S" work in later
    // actions, while the raw handles let a test ask Windows about the same menus.
    void SetUp() override {
        HostTest::SetUp();
        obj.act("Create Popup Menu", "M");
        // lastResult() gives the latest call, so each handle has to be read before the next menu
        // is created: "Add Submenu" makes S with the same function.
        m = lastResult<HMENU>("CreatePopupMenu");
        obj.act("Add Item", 10, "Open", "M", "", -1, 1, "");
        obj.act("Add Item", 11, "Save", "M", "", -1, 1, "");
        obj.act("Add Submenu", 20, "S", "Sub", "M", "", -1, 1);
        s = lastResult<HMENU>("CreatePopupMenu");
        obj.act("Add Item", 30, "Inner", "M", "S", -1, 1, "");
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) {
            bmps.push_back(files.bmp(name));
        }
        ASSERT_TRUE(obj.triggers().empty());
        // Every count in a test body starts from here; without this the calls that built the menus
        // would be counted too.
        spy.clear();
    }

    // Gives the result of the latest recorded call to the function, or a null handle when there
    // has been none since the spy was last cleared.
    template <typename Handle>
    Handle lastResult(const char* function) {
        const auto calls = spy.calls(function);
        return calls.empty() ? Handle{} : handleOf<Handle>(calls.back().result);
    }

    // Fills the bank with the four fixtures; gives their bitmaps, slot 1 first.
    std::vector<HBITMAP> fillBank() {
        // Element i is slot i + 1 only if the bank was empty beforehand, which is why a test that
        // refills the bank clears it first.
        std::vector<HBITMAP> bank;
        for (const std::string& path : bmps) {
            obj.act("Add to Bank", path, 0);
            bank.push_back(lastResult<HBITMAP>("LoadImageA"));
        }
        EXPECT_TRUE(obj.triggers().empty());
        // The four loads are wiped from the record, so a later count of LoadImageA or a new
        // GdiLedger does not include the bank's own bitmaps.
        spy.clear();
        return bank;
    }

    // The bank's bitmaps, read back slot by slot through item 11's icon.
    std::vector<HBITMAP> bankContents(int slots) {
        // This has a side effect: item 11 is left showing the last slot read. A slot number past
        // the end reads the last slot again, so asking for one slot too many shows whether the
        // bank has grown.
        std::vector<HBITMAP> bank;
        for (int slot = 1; slot <= slots; ++slot) {
            obj.act("From Bitmap/Bank", std::to_string(slot), 11, 0, "M", "", 0);
            bank.push_back(bitmapsOf(m, 11).hbmpItem);
        }
        return bank;
    }

    // The one SetMenuItemInfoA the last action made.
    CallRecord passed() {
        // Counts every SetMenuItemInfoA since the spy was last cleared, so a test clears the spy
        // before an action that follows another write.
        const auto calls = spy.calls("SetMenuItemInfoA");
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? CallRecord{} : calls.back();
    }

    HostedObject obj;
    HMENU m = nullptr;
    HMENU s = nullptr;
    BitmapFiles files{"tarnwick-icons"};
    // The paths of the fixtures in the order of their names: bmps[0] is a.bmp and bmps[3] is
    // d.bmp.
    std::vector<std::string> bmps;
};

TEST_F(IconsTest, FromOsIconPassesTheValueAsTheItemsBitmap) {
    // The value 8 is handed over unchanged as the bitmap handle, which is the predefined
    // HBMMENU_POPUP_CLOSE, so nothing is loaded. The 0 after the identifier selects lookup by
    // identifier and arrives as the third argument of SetMenuItemInfoA.
    obj.act("From OS Icon", 8, 10, 0, "M", "");
    ASSERT_TRUE(obj.triggers().empty());
    CallRecord call = passed();
    EXPECT_EQ(call.argAs<HMENU>(0), m);
    EXPECT_EQ(call.arg(1), 10u);
    EXPECT_EQ(call.arg(2), 0u);
    const MENUITEMINFOA& info = *call.itemInfo;
    // In a 32-bit build the structure has twelve members of 4 bytes, hbmpItem being the last: 12 *
    // 4 = 48.
    EXPECT_EQ(info.cbSize, 48u);
    // With MIIM_BITMAP alone Windows takes hbmpItem and leaves the item's text, identifier and
    // check marks as they are.
    EXPECT_EQ(info.fMask, static_cast<UINT>(MIIM_BITMAP));
    EXPECT_EQ(info.hbmpItem, HBMMENU_POPUP_CLOSE);
    EXPECT_EQ(info.hbmpChecked, nullptr);
    EXPECT_EQ(info.hbmpUnchecked, nullptr);
    EXPECT_EQ(info.wID, 0u);
    EXPECT_EQ(info.dwTypeData, nullptr);
    EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, HBMMENU_POPUP_CLOSE);
    EXPECT_EQ(spy.count("DrawMenuBar"), 1u);

    // By position, and in a named submenu.
    spy.clear();
    // Position 0 of S is item 30, its one item. The action addresses it by position and the check
    // below reads it back by identifier, so both have to mean the same item.
    obj.act("From OS Icon", 2, 0, 1, "M", "S");
    call = passed();
    EXPECT_EQ(call.argAs<HMENU>(0), s);
    EXPECT_EQ(call.arg(1), 0u);
    EXPECT_EQ(call.arg(2), 1u);
    EXPECT_EQ(bitmapsOf(s, 30).hbmpItem, HBMMENU_MBAR_RESTORE);
}

TEST_F(IconsTest, FromBitmapFileLoadsWithTheTransparencyFlag) {
    // Transparency is on for exactly 1. The rows with 2 and -1 show that other nonzero values
    // count as off.
    const std::vector<std::pair<int32_t, uint32_t>> cases = {
        {0, LR_LOADFROMFILE}, {1, LR_LOADFROMFILE | LR_LOADTRANSPARENT}, {2, LR_LOADFROMFILE}, {-1, LR_LOADFROMFILE}};
    for (const auto& [transparency, flags] : cases) {
        SCOPED_TRACE("transparency " + std::to_string(transparency));
        spy.clear();
        obj.act("From Bitmap/Bank", bmps[0], 10, 0, "M", "", transparency);
        ASSERT_TRUE(obj.triggers().empty());
        const auto loads = spy.calls("LoadImageA");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].arg(0), 0u);
        EXPECT_EQ(loads[0].text, bmps[0]);
        EXPECT_EQ(loads[0].arg(2), static_cast<uint32_t>(IMAGE_BITMAP));
        // A width and height of 0, without LR_DEFAULTSIZE, make LoadImageA keep the size stored in
        // the file.
        EXPECT_EQ(loads[0].arg(3), 0u);
        EXPECT_EQ(loads[0].arg(4), 0u);
        EXPECT_EQ(loads[0].arg(5), flags);
        const HBITMAP bitmap = handleOf<HBITMAP>(loads[0].result);
        EXPECT_TRUE(isBitmap(bitmap));
        EXPECT_EQ(passed().itemInfo->fMask, static_cast<UINT>(MIIM_BITMAP));
        EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, bitmap);
    }
}

// The text is read as optional white space, an optional sign and digits, stopping at the first
// other character. A nonzero number is brought into the range 1 to 4 of the filled bank; zero or
// no number makes the whole text a file path.
TEST_F(IconsTest, ParameterOneIsASlotWhenItBeginsWithANumberOtherThanZero) {
    const std::vector<HBITMAP> bank = fillBank();
    struct Case {
        const char* text;
        int slot;  // 0: a file is loaded
    };
    // "12 icons.bmp" reads as 12 and becomes slot 4, "-3" becomes slot 1, and numbers too large
    // for 32 bits still land on the nearest end. "- 1" has a space between sign and digit, so no
    // number is read and it is taken as a path.
    const std::vector<Case> cases = {
        {"2", 2},     {"1.bmp", 1}, {"01.bmp", 1},      {"12 icons.bmp", 4}, {"-3", 1},    {"99", 4},
        {"  +3x", 3}, {"\t2", 2},   {"99999999999", 4}, {"-99999999999", 1}, {"0.bmp", 0}, {"C:\\icons\\a.bmp", 0},
        {"", 0},      {"+0", 0},    {"x1", 0},          {"- 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // A row that loads a file leaves its "On Error" behind, so the triggers are cleared before
        // each row.
        obj.clearTriggers();
        spy.clear();
        obj.act("From Bitmap/Bank", c.text, 10, 0, "M", "", 0);
        const auto loads = spy.calls("LoadImageA");
        if (c.slot) {
            EXPECT_TRUE(loads.empty());
            EXPECT_TRUE(obj.triggers().empty());
            // Slots count from 1 and the vector from 0.
            EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, bank[c.slot - 1]);
        } else {
            ASSERT_EQ(loads.size(), 1u);
            // The path reaches LoadImageA exactly as given, the empty one included; it is the
            // failing load that raises the error, not a check made before it.
            EXPECT_EQ(loads[0].text, c.text);
            EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)}) << "no such file";
        }
    }
}

// A text that reads as a number stays a slot even when the bank has none: it does not fall back to
// a file called "1".
TEST_F(IconsTest, ASlotOfAnEmptyBankEndsTheActionSilently) {
    obj.act("From OS Icon", 8, 10, 0, "M", "");
    spy.clear();
    obj.act("From Bitmap/Bank", "1", 10, 0, "M", "", 0);
    EXPECT_TRUE(obj.triggers().empty());
    // The counts cannot be negative, so a sum of 0 means that none of the three functions was
    // called.
    EXPECT_EQ(spy.count("LoadImageA") + spy.count("SetMenuItemInfoA") + spy.count("DrawMenuBar"), 0u);
    // The OS icon set beforehand is still there, so the empty slot did not blank the item either.
    EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, HBMMENU_POPUP_CLOSE);
}

TEST_F(IconsTest, RemovingASlotMovesTheLaterOnesDown) {
    struct Case {
        int32_t removed;
        std::vector<int> left;  // the original slots that remain, in order
    };
    // The slot to remove is brought into range just as the one to show is: 0 and -5 remove slot 1,
    // and 99 removes slot 4.
    const std::vector<Case> cases = {
        {1, {2, 3, 4}}, {0, {2, 3, 4}}, {-5, {2, 3, 4}}, {99, {1, 2, 3}}, {3, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("remove " + std::to_string(c.removed));
        // Empties what the previous row left, so that fillBank() starts at slot 1 again. Item 11
        // still shows a bitmap from that row, which therefore outlives this step.
        obj.act("Clear Bank");
        const std::vector<HBITMAP> bank = fillBank();
        obj.act("Remove from Bank", c.removed);
        std::vector<HBITMAP> expected;
        for (int slot : c.left) {
            expected.push_back(bank[slot - 1]);
        }
        EXPECT_EQ(bankContents(3), expected);
        // Slot 99 means the last slot. If a fourth slot were left behind the third, its bitmap
        // would appear here instead of the third one expected.
        obj.act("From Bitmap/Bank", "99", 11, 0, "M", "", 0);
        EXPECT_EQ(bitmapsOf(m, 11).hbmpItem, expected.back()) << "three slots left";
    }
    // After the last row the bank holds the original slots 1, 2 and 4, and item 11 shows the
    // fourth. Clearing the bank therefore deletes two bitmaps; removing a slot from the bank that
    // is now empty deletes nothing and raises no error.
    const HBITMAP shown = bitmapsOf(m, 11).hbmpItem;
    spy.clear();
    obj.act("Clear Bank");
    obj.act("Remove from Bank", 1);
    EXPECT_TRUE(obj.triggers().empty());
    EXPECT_EQ(spy.count("DeleteObject"), 2u) << "the two slots that no item shows are released";
    EXPECT_TRUE(isBitmap(shown)) << "item 11 keeps the bitmap of the last slot";
}

// The spy is not cleared after fillBank(), so the DeleteObject calls read at the end cover the
// slot removal and the clearing together.
TEST_F(IconsTest, AnItemKeepsItsBankBitmapAfterItsSlotGoes) {
    const std::vector<HBITMAP> bank = fillBank();
    obj.act("From Bitmap/Bank", "1", 10, 0, "M", "", 0);
    // Once slot 1 is gone, bank[1] moves down to slot 1, but item 30 holds the bitmap and not the
    // slot number, so its icon does not change.
    obj.act("From Bitmap/Bank", "2", 30, 0, "M", "S", 0);
    obj.act("Remove from Bank", 1);
    EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, bank[0]);
    EXPECT_TRUE(isBitmap(bank[0]));
    obj.act("Clear Bank");
    EXPECT_EQ(bitmapsOf(s, 30).hbmpItem, bank[1]);
    EXPECT_TRUE(isBitmap(bank[1]));
    obj.act("From Bitmap/Bank", "1", 10, 0, "M", "", 0);
    EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, bank[0]) << "a cleared bank has no slot to give";
    EXPECT_TRUE(obj.triggers().empty());
    std::vector<HBITMAP> released;
    for (const CallRecord& deletion : spy.calls("DeleteObject")) {
        released.push_back(deletion.argAs<HBITMAP>(0));
    }
    // bank[0] and bank[1] are still on items 10 and 30. The other two go in slot order.
    EXPECT_EQ(released, (std::vector<HBITMAP>{bank[2], bank[3]})) << "only the slots that no item shows";
}

// The bitmap came from a file and was never in the bank, so item 10 is its one holder and taking
// the icon off has to delete it.
TEST_F(IconsTest, RemoveItemIconReleasesTheBitmapNoItemShowsAnyMore) {
    obj.act("From Bitmap/Bank", bmps[0], 10, 0, "M", "", 0);
    // Read before the spy is cleared, because the load's record is the source of the handle.
    const HBITMAP bitmap = lastResult<HBITMAP>("LoadImageA");
    spy.clear();
    obj.act("Remove Item Icon", 10, 0, "M", "");
    ASSERT_TRUE(obj.triggers().empty());
    const CallRecord call = passed();
    EXPECT_EQ(call.itemInfo->fMask, static_cast<UINT>(MIIM_BITMAP));
    // A null hbmpItem together with MIIM_BITMAP is what takes the icon off; without that flag
    // Windows would ignore the member.
    EXPECT_EQ(call.itemInfo->hbmpItem, nullptr);
    EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, nullptr);
    EXPECT_EQ(spy.count("DrawMenuBar"), 1u);
    const auto deletions = spy.calls("DeleteObject");
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_EQ(deletions[0].argAs<HBITMAP>(0), bitmap);
    EXPECT_FALSE(isBitmap(bitmap));
}

TEST_F(IconsTest, SetCheckIconsWritesBothMembers) {
    // Addresses item 11 by its position 1. The last argument turns transparency on and applies to
    // both loads.
    obj.act("Set Check Icons", bmps[0], bmps[1], 1, 1, "M", "", 1);
    ASSERT_TRUE(obj.triggers().empty());
    const auto loads = spy.calls("LoadImageA");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].text, bmps[0]);
    EXPECT_EQ(loads[1].text, bmps[1]);
    for (const CallRecord& load : loads) {
        EXPECT_EQ(load.arg(5), static_cast<uint32_t>(LR_LOADFROMFILE | LR_LOADTRANSPARENT));
    }
    CallRecord call = passed();
    EXPECT_EQ(call.arg(1), 1u);
    EXPECT_EQ(call.arg(2), 1u);
    EXPECT_EQ(call.itemInfo->fMask, static_cast<UINT>(MIIM_CHECKMARKS));
    EXPECT_EQ(call.itemInfo->hbmpItem, nullptr);
    MENUITEMINFOA item = bitmapsOf(m, 11);
    EXPECT_EQ(item.hbmpChecked, handleOf<HBITMAP>(loads[0].result));
    EXPECT_EQ(item.hbmpUnchecked, handleOf<HBITMAP>(loads[1].result));

    // Blank paths load nothing, but each load step still clears the thread error value (as the
    // judged write and the redraw do), and both members are written: Windows' own check mark, and
    // nothing when unchecked.
    spy.clear();
    obj.act("Set Check Icons", "", "", 11, 0, "M", "", 0);
    ASSERT_TRUE(obj.triggers().empty());
    EXPECT_EQ(spy.count("LoadImageA"), 0u);
    size_t clears = 0;
    for (const CallRecord& record : spy.calls("SetLastError")) {
        // Adds 1 for a call that sets the thread error value to 0 and nothing for a call that sets
        // another value.
        clears += record.arg(0) == 0;
    }
    // Two load steps, the write and the redraw give 2 + 1 + 1 = 4, although no image was loaded.
    EXPECT_EQ(clears, 4u);
    call = passed();
    EXPECT_EQ(call.itemInfo->hbmpChecked, nullptr);
    EXPECT_EQ(call.itemInfo->hbmpUnchecked, nullptr);
    item = bitmapsOf(m, 11);
    EXPECT_EQ(item.hbmpChecked, nullptr);
    EXPECT_EQ(item.hbmpUnchecked, nullptr);
    // The loads were copied before the spy was cleared, so the handles of the first pair can still
    // be checked here.
    for (const CallRecord& load : loads) {
        EXPECT_FALSE(isBitmap(handleOf<HBITMAP>(load.result))) << "taken off and shown nowhere else: released";
    }
}

// Runs every action that loads a file against every bad path. Items 10 and 11 start with real
// bitmaps, so a change made in spite of the failure would show up in the comparisons with before10
// and before11.
TEST_F(IconsTest, WhatIsNoBitmapIsReportedAndChangesNothing) {
    const std::vector<HBITMAP> bank = fillBank();
    obj.act("From Bitmap/Bank", "2", 10, 0, "M", "", 0);
    obj.act("Set Check Icons", bmps[0], bmps[1], 11, 0, "M", "", 0);
    const MENUITEMINFOA before10 = bitmapsOf(m, 10);
    const MENUITEMINFOA before11 = bitmapsOf(m, 11);
    // The unchecked row gives a good file for the checked mark, so its first load succeeds and the
    // second fails. That is the row in which a bitmap already made has to be released again.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> actions = {
        {"From Bitmap/Bank", [this](const std::string& p) { obj.act("From Bitmap/Bank", p, 10, 0, "M", "", 0); }},
        {"Set Check Icons, checked",
         [this](const std::string& p) { obj.act("Set Check Icons", p, "", 11, 0, "M", "", 0); }},
        {"Set Check Icons, unchecked",
         [this](const std::string& p) { obj.act("Set Check Icons", bmps[2], p, 11, 0, "M", "", 0); }},
        {"Add to Bank", [this](const std::string& p) { obj.act("Add to Bank", p, 1); }},
    };
    for (const auto& [action, run] : actions) {
        for (const BitmapFiles::BadPath& bad : files.badPaths()) {
            if (bad.path.empty() && std::string(action).starts_with("Set Check Icons")) {
                continue;  // there a blank path asks for no bitmap
            }
            SCOPED_TRACE(std::string(action) + ": " + bad.row);
            obj.clearTriggers();
            spy.clear();
            run(bad.path);
            const auto loads = spy.calls("LoadImageA");
            ASSERT_FALSE(loads.empty());
            // The last load is the one that failed: the second in the unchecked row, the only one
            // in the others.
            const CallRecord& failed = loads.back();
            EXPECT_EQ(failed.result, 0u);
            EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)});
            EXPECT_EQ(obj.exprInt("LastError"), BitmapFiles::reportedForLoad(failed.lastError)) << "what the load left";
            EXPECT_EQ(spy.count("SetMenuItemInfoA") + spy.count("DrawMenuBar"), 0u);
            // A new ledger for each row takes only the calls since spy.clear(), so the bank's
            // bitmaps and those already on the items are not counted as live.
            GdiLedger ledger;
            ledger.take(spy);
            EXPECT_EQ(ledger.live(), 0u) << "a bitmap loaded first is released with the failure";
            EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, before10.hbmpItem);
            EXPECT_EQ(bitmapsOf(m, 11).hbmpChecked, before11.hbmpChecked);
            EXPECT_EQ(bitmapsOf(m, 11).hbmpUnchecked, before11.hbmpUnchecked);
        }
    }
    obj.clearTriggers();
    // Slot 5 does not exist and reads as slot 4, which gives bank[3] twice. Had one of the "Add to
    // Bank" rows stored something, the fifth entry would differ.
    EXPECT_EQ(bankContents(5), (std::vector<HBITMAP>{bank[0], bank[1], bank[2], bank[3], bank[3]}))
        << "no slot was added";
}

// One row of InjectedFailures: the action to run, the Windows call that is made to fail, and what
// has to be true afterwards.
struct FailureCase {
    const char* row;
    std::function<void(HostedObject&, const std::vector<std::string>& bmps)> run;
    const char* inject;
    // Which call to the injected function fails, counted from 1: with 2, the first load of "Set
    // Check Icons" succeeds and the second does not.
    int nth;
    bool itemSet;  // SetMenuItemInfoA reached Windows
    // Counts the attempts, so a redraw that is made to fail still counts as one.
    size_t redraws;
    size_t live;  // bitmaps the action leaves allocated
};

TEST_F(IconsTest, InjectedFailures) {
    using Bmps = const std::vector<std::string>&;
    const auto osIcon = [](HostedObject& o, Bmps) { o.act("From OS Icon", 8, 10, 0, "M", ""); };
    const auto fromFile = [](HostedObject& o, Bmps b) { o.act("From Bitmap/Bank", b[0], 10, 0, "M", "", 0); };
    const auto removeIcon = [](HostedObject& o, Bmps) { o.act("Remove Item Icon", 10, 0, "M", ""); };
    const auto checkIcons = [](HostedObject& o, Bmps b) { o.act("Set Check Icons", b[0], b[1], 10, 0, "M", "", 0); };
    const auto addToBank = [](HostedObject& o, Bmps b) { o.act("Add to Bank", b[0], 0); };
    // A failed load or write leaves nothing allocated. A failed redraw comes after the write, so
    // the item keeps its new bitmaps: none of the object's own for an OS icon, one for a file, two
    // for check icons. The rows run on the same item 10, but each counts only the bitmaps it made
    // itself.
    const std::vector<FailureCase> cases = {
        {"OS icon: SetMenuItemInfoA", osIcon, "SetMenuItemInfoA", 1, false, 0, 0},
        {"OS icon: redraw", osIcon, "DrawMenuBar", 1, true, 1, 0},
        {"file: load", fromFile, "LoadImageA", 1, false, 0, 0},
        {"file: SetMenuItemInfoA releases the bitmap", fromFile, "SetMenuItemInfoA", 1, false, 0, 0},
        {"file: redraw, the icon stays", fromFile, "DrawMenuBar", 1, true, 1, 1},
        {"remove icon: SetMenuItemInfoA", removeIcon, "SetMenuItemInfoA", 1, false, 0, 0},
        {"check icons: first load", checkIcons, "LoadImageA", 1, false, 0, 0},
        {"check icons: second load releases the first", checkIcons, "LoadImageA", 2, false, 0, 0},
        {"check icons: SetMenuItemInfoA releases both", checkIcons, "SetMenuItemInfoA", 1, false, 0, 0},
        {"check icons: redraw", checkIcons, "DrawMenuBar", 1, true, 1, 2},
        {"bank: load", addToBank, "LoadImageA", 1, false, 0, 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.row);
        obj.clearTriggers();
        spy.clear();
        spy.failCall(c.inject, c.nth, 0, 1000);
        c.run(obj, bmps);
        // No failure is left waiting, which proves that the action really reached the call that
        // was to fail.
        EXPECT_EQ(spy.pendingFailures(), 0u);
        EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)});
        EXPECT_EQ(obj.exprInt("LastError"), 1000);
        const auto sets = spy.calls("SetMenuItemInfoA");
        // An injected call is still recorded, so the presence of a record is not enough: the write
        // reached Windows only if the last record is not marked as injected.
        EXPECT_EQ(!sets.empty() && !sets.back().injected, c.itemSet);
        EXPECT_EQ(spy.count("DrawMenuBar"), c.redraws);
        GdiLedger ledger;
        ledger.take(spy);
        EXPECT_EQ(ledger.live(), c.live);
        spy.clearFailures();
    }
    obj.clearTriggers();
    obj.act("From Bitmap/Bank", "1", 11, 0, "M", "", 0);
    EXPECT_TRUE(obj.triggers().empty());
    // The last row recorded no write, so this count covers the slot action above: a slot number on
    // an empty bank writes nothing.
    EXPECT_EQ(spy.count("SetMenuItemInfoA"), 0u) << "the failed Add to Bank left the bank empty";
}

// What a failed change made is released before the failure is reported: the "On Error" event
// meets none of it, and the store it sees lists no released bitmap.
TEST_F(IconsTest, AFailedChangeReleasesWhatItMadeBeforeTheReport) {
    const auto fromFile = [&] { obj.act("From Bitmap/Bank", bmps[0], 10, 0, "M", "", 0); };
    const auto checkIcons = [&] { obj.act("Set Check Icons", bmps[0], bmps[1], 10, 0, "M", "", 0); };
    // In the second row the failure hits load 2, when the checked bitmap already exists; in the
    // other two it hits the write, when every bitmap of the action has been loaded.
    expectReleasedBeforeTheReport(obj, spy,
                                  {
                                      {"file: SetMenuItemInfoA", "SetMenuItemInfoA", 1, fromFile, 0},
                                      {"check icons: the second load", "LoadImageA", 2, checkIcons, 0},
                                      {"check icons: SetMenuItemInfoA", "SetMenuItemInfoA", 1, checkIcons, 0},
                                  });
}

// The menu is looked up before a file is opened, so a wrong name costs no load and leaves nothing
// to release. The second row has an existing menu with an unknown submenu and fails in the same
// way.
TEST_F(IconsTest, MenuNotFoundLoadsNothing) {
    const std::vector<std::function<void()>> actions = {
        [&] { obj.act("From OS Icon", 8, 10, 0, "X", ""); },
        [&] { obj.act("From Bitmap/Bank", bmps[0], 10, 0, "M", "X", 0); },
        [&] { obj.act("Remove Item Icon", 10, 0, "X", ""); },
        [&] { obj.act("Set Check Icons", bmps[0], bmps[1], 10, 0, "X", "", 0); },
    };
    for (size_t i = 0; i < actions.size(); ++i) {
        obj.clearTriggers();
        actions[i]();
        EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)}) << "row " << i;
        EXPECT_EQ(obj.exprInt("LastError"), 2) << "row " << i;
    }
    // The spy is not cleared between rows, so one check covers all four actions.
    EXPECT_EQ(spy.count("LoadImageA") + spy.count("SetMenuItemInfoA") + spy.count("DrawMenuBar"), 0u);
}

// An application that sets an item's bitmaps from files over and over (at every rollover, say)
// keeps only the bitmaps the item shows.
TEST_F(IconsTest, RepeatedLoadsKeepOnlyWhatTheItemShows) {
    // The action under repetition, with a way to read what its item ends up showing. The number of
    // handles returned is also the number of bitmaps each run makes.
    struct Case {
        const char* row;
        std::function<void(HostedObject&, const std::string& path)> run;
        std::function<std::vector<HBITMAP>()> shown;  // what the item shows afterwards
    };
    const std::vector<Case> cases = {
        {"From Bitmap/Bank, by identifier",
         [](HostedObject& o, const std::string& p) { o.act("From Bitmap/Bank", p, 10, 0, "M", "", 0); },
         [this] { return std::vector<HBITMAP>{bitmapsOf(m, 10).hbmpItem}; }},
        {"From Bitmap/Bank in a submenu, by position",
         [](HostedObject& o, const std::string& p) { o.act("From Bitmap/Bank", p, 0, 1, "M", "S", 1); },
         [this] { return std::vector<HBITMAP>{bitmapsOf(s, 30).hbmpItem}; }},
        {"Set Check Icons",
         [](HostedObject& o, const std::string& p) { o.act("Set Check Icons", p, p, 11, 0, "M", "", 0); },
         [this] {
             const MENUITEMINFOA item = bitmapsOf(m, 11);
             return std::vector<HBITMAP>{item.hbmpChecked, item.hbmpUnchecked};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        GdiLedger ledger;
        for (int i = 0; i < 1000; ++i) {
            // Cycles through the fixtures, so each run replaces the bitmap of a different file.
            c.run(obj, bmps[i % bmps.size()]);
            // The ledger takes over the records every 100 runs and the spy is emptied, which keeps
            // the recording short. The last batch is taken at i = 999, so no run is left out.
            if (i % 100 == 99) {
                ledger.take(spy);
                spy.clear();
            }
        }
        ASSERT_TRUE(obj.triggers().empty());
        const std::vector<HBITMAP> shown = c.shown();
        // "Set Check Icons" is given the same path twice and still makes two bitmaps, so its row
        // comes to 2000 while the others come to 1000. All but the ones shown must have been
        // deleted.
        EXPECT_EQ(ledger.made(), 1000 * shown.size());
        EXPECT_EQ(ledger.live(), shown.size());
        for (HBITMAP bitmap : shown) {
            EXPECT_TRUE(ledger.isLive(bitmap));
            EXPECT_TRUE(isBitmap(bitmap));
        }
    }
}

// Filling and emptying the bank over and over keeps no bitmap that nothing shows.
TEST_F(IconsTest, RefillingTheBankKeepsOnlyWhatItAndTheItemsHold) {
    GdiLedger ledger;
    for (int i = 0; i < 500; ++i) {
        obj.act("Add to Bank", bmps[i % bmps.size()], 0);
        obj.act("Add to Bank", bmps[(i + 1) % bmps.size()], 0);
        // An even round adds two slots and removes one, leaving one; the next round brings the
        // bank to three and clears it. The bank therefore never grows with the number of rounds.
        if (i % 2) {
            obj.act("Clear Bank");
        } else {
            obj.act("Remove from Bank", 1);
        }
        if (i % 100 == 99) {
            ledger.take(spy);
            spy.clear();
        }
    }
    ASSERT_TRUE(obj.triggers().empty());
    // 500 rounds with two loads each.
    EXPECT_EQ(ledger.made(), 1000u);
    EXPECT_LE(ledger.live(), 2u) << "at most the slots the bank still holds";
}

// A bitmap taken off an item or out of the bank is released only when the object loaded it, the
// bank does not hold it and no item shows it.
TEST_F(IconsTest, ATakenOffBitmapStaysWhileTheBankHoldsItOrAnItemShowsIt) {
    // The steps build on one another and their order matters: each one takes away one more holder
    // of a bitmap, and the DeleteObject calls show when the last holder has gone.
    const std::vector<HBITMAP> bank = fillBank();
    struct Step {
        const char* row;
        std::function<void()> run;
        // The last step's answer is the bitmap item 10 shows at that moment, which the step then
        // replaces; asked afterwards, it would give the OS icon.
        std::function<std::vector<HBITMAP>()> released;  // asked before the step runs
    };
    const auto none = [] { return std::vector<HBITMAP>{}; };
    const std::vector<Step> steps = {
        {"slot 1 on items 10 and 30, slot 2 on item 11",
         [&] {
             obj.act("From Bitmap/Bank", "1", 10, 0, "M", "", 0);
             obj.act("From Bitmap/Bank", "1", 30, 0, "M", "S", 0);
             obj.act("From Bitmap/Bank", "2", 11, 0, "M", "", 0);
         },
         none},
        {"item 11 changes slots: the bank still holds slot 2",
         [&] {
             // Item 11 gives up slot 2's bitmap here and slot 3's in the next line. Both are still
             // in the bank, so neither is deleted.
             obj.act("From Bitmap/Bank", "3", 11, 0, "M", "", 0);
             obj.act("Remove Item Icon", 11, 0, "M", "");
         },
         none},
        {"emptying the bank: the slots no item shows go", [&] { obj.act("Clear Bank"); },
         [&] {
             // Items 10 and 30 still show bank[0], so it is missing from the list; the other three
             // have no item left.
             return std::vector<HBITMAP>{bank[1], bank[2], bank[3]};
         }},
        {"item 10 gets a file: item 30 still shows slot 1's bitmap",
         [&] { obj.act("From Bitmap/Bank", bmps[0], 10, 0, "M", "", 0); }, none},
        {"item 30 loses it too", [&] { obj.act("Remove Item Icon", 30, 0, "M", "S"); },
         [&] { return std::vector<HBITMAP>{bank[0]}; }},
        {"item 10's file gives way to an OS icon", [&] { obj.act("From OS Icon", 8, 10, 0, "M", ""); },
         [&] { return std::vector<HBITMAP>{bitmapsOf(m, 10).hbmpItem}; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        const std::vector<HBITMAP> expected = step.released();
        spy.clear();
        step.run();
        ASSERT_TRUE(obj.triggers().empty());
        std::vector<HBITMAP> released;
        for (const CallRecord& deletion : spy.calls("DeleteObject")) {
            released.push_back(deletion.argAs<HBITMAP>(0));
        }
        // Compares the whole list, so an extra deletion, a second deletion of the same bitmap or a
        // different order fails too.
        EXPECT_EQ(released, expected);
        for (HBITMAP bitmap : expected) {
            EXPECT_FALSE(isBitmap(bitmap));
        }
    }
    EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, HBMMENU_POPUP_CLOSE);
}

// What the object did not make is never released: the predefined bitmap values and a bitmap the
// application gave the item itself.
TEST_F(IconsTest, WhatTheObjectDidNotMakeIsNeverReleased) {
    const HBITMAP own = CreateBitmap(13, 13, 1, 1, nullptr);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
    info.hbmpItem = own;
    info.hbmpChecked = own;
    // Set directly through Windows and not through an action, so the object has not loaded this
    // bitmap. It serves as both icon and checked mark of item 10.
    ASSERT_TRUE(SetMenuItemInfoA(m, 10, FALSE, &info));
    obj.act("From Bitmap/Bank", bmps[0], 10, 0, "M", "", 0);
    // The load above took the bitmap off as icon, and this takes it off as check mark. Now no item
    // shows it and the bank does not hold it, so it survives only because the object did not make
    // it.
    obj.act("Set Check Icons", "", "", 10, 0, "M", "", 0);
    obj.act("From OS Icon", 8, 11, 0, "M", "");
    // Replaces the predefined value on item 11, which is not a bitmap the object loaded and must
    // not be passed to DeleteObject.
    obj.act("From Bitmap/Bank", bmps[1], 11, 0, "M", "", 0);
    ASSERT_TRUE(obj.triggers().empty());
    EXPECT_EQ(spy.count("DeleteObject"), 0u);
    EXPECT_TRUE(isBitmap(own));
    // The test made this bitmap, so the test has to delete it.
    DeleteObject(own);
}

// The release follows the redraw, whose failure runs the application's events: there an event sets
// the same item's icon again, and each call releases what it took off.
TEST_F(IconsTest, AnEventDuringTheRedrawChangesTheSameItem) {
    obj.act("From Bitmap/Bank", bmps[0], 10, 0, "M", "", 0);
    const HBITMAP first = bitmapsOf(m, 10).hbmpItem;
    obj.onTrigger("On Error", {-1}, [this](HostedObject& o) { o.act("From Bitmap/Bank", bmps[2], 10, 0, "M", "", 0); });
    spy.clear();
    // Only the first redraw fails. The redraw of the action inside the event succeeds, so the
    // event does not trigger itself again.
    spy.failCall("DrawMenuBar", 1, 0, 1000);
    obj.act("From Bitmap/Bank", bmps[1], 10, 0, "M", "", 0);
    EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(kOnError)});
    const auto loads = spy.calls("LoadImageA");
    ASSERT_EQ(loads.size(), 2u);
    const HBITMAP second = handleOf<HBITMAP>(loads[0].result);
    const HBITMAP third = handleOf<HBITMAP>(loads[1].result);
    EXPECT_EQ(bitmapsOf(m, 10).hbmpItem, third);
    std::vector<HBITMAP> released;
    for (const CallRecord& deletion : spy.calls("DeleteObject")) {
        released.push_back(deletion.argAs<HBITMAP>(0));
    }
    // The outer action puts the second bitmap on in place of the first, then its redraw fails. The
    // event puts the third on and releases the second; control returns to the outer action, which
    // then releases the first.
    EXPECT_EQ(released, (std::vector<HBITMAP>{second, first})) << "the event's own release comes first";
    EXPECT_TRUE(isBitmap(third));
}

// Deleting an item takes its bitmaps with it, and an item that opens a submenu everything the
// submenu shows; a bank bitmap stays while the bank holds it.
TEST_F(IconsTest, DeleteItemReleasesWhatOnlyTheItemShowed) {
    // fillBank() clears the spy, so the ledger below starts with the six objects made after it.
    const std::vector<HBITMAP> bank = fillBank();
    obj.act("From Bitmap/Bank", bmps[0], 10, 0, "M", "", 0);
    obj.act("Set Check Icons", bmps[1], bmps[2], 10, 0, "M", "", 0);
    obj.act("From Bitmap/Bank", "1", 11, 0, "M", "", 0);
    obj.act("From Bitmap/Bank", bmps[3], 30, 0, "M", "S", 0);
    obj.act("Bitmap Pattern", "M", "S", bmps[0], 0);
    ASSERT_TRUE(obj.triggers().empty());
    GdiLedger ledger;
    ledger.take(spy);
    ASSERT_EQ(ledger.made(), 6u);  // four files, a pattern brush and its bitmap
    // The handles are read now, because the items cannot be asked once they are deleted.
    const MENUITEMINFOA item10 = bitmapsOf(m, 10);
    const HBITMAP inSubmenu = bitmapsOf(s, 30).hbmpItem;

    struct Step {
        const char* row;
        int32_t item;
        size_t live;  // of the six
        std::vector<HBITMAP> gone;
    };
    // The live count goes 6, 3, 3, 0. Item 10 takes three bitmaps with it, item 11 none of the
    // six, and item 20 takes submenu S with item 30's bitmap, the pattern brush and the brush's
    // bitmap.
    const std::vector<Step> steps = {
        {"item 10 and its three bitmaps", 10, 3, {item10.hbmpItem, item10.hbmpChecked, item10.hbmpUnchecked}},
        {"item 11: its bitmap is in the bank", 11, 3, {}},
        {"item 20 and submenu S: its item's bitmap and its pattern", 20, 0, {inSubmenu}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        spy.clear();
        obj.act("Delete Item", step.item, 0, "M", "");
        ASSERT_TRUE(obj.triggers().empty());
        ledger.take(spy);
        EXPECT_EQ(ledger.live(), step.live);
        for (HBITMAP bitmap : step.gone) {
            EXPECT_FALSE(isBitmap(bitmap));
        }
    }
    // Item 11 showed this bitmap and is gone, but slot 1 still holds it.
    EXPECT_TRUE(isBitmap(bank[0]));
}

// A menu destroyed while the object lives, by a deletion or by the window, releases what only it and
// the menus below it showed: a menu rebuilt with icons over and over keeps no more than one set.
// What the bank holds stays.
TEST_F(IconsTest, DestroyedMenusReleaseWhatOnlyTheyShowed) {
    // A way of destroying a menu, with the menu to decorate first. The two items receive the
    // icons, so that the ledger has something to lose.
    struct Case {
        const char* row;
        const char* menu;  // decorated at items `first` and `second`
        int32_t first;
        int32_t second;
        std::function<void(HostedObject&)> destroy;
    };
    const std::vector<Case> cases = {
        {"Delete Menu", "M", 10, 30, [](HostedObject& o) { o.act("Delete Menu", "M", 0); }},
        {"Delete All Menus, the object's menus", "M", 10, 30, [](HostedObject& o) { o.act("Delete All Menus", 0); }},
        {"Delete All Menus, every stored menu", "M", 10, 30, [](HostedObject& o) { o.act("Delete All Menus", 1); }},
        {"Delete Menu during the menu's display", "M", 10, 30,
         [this](HostedObject& o) {
             // The first step deletes the menu while it is on display; the second calls EndMenu so
             // that the display can finish.
             MenuDriver driver({[&o] { o.act("Delete Menu", "M", 0); }, [] { EndMenu(); }});
             o.act("Display Popup Menu", "M", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
             EXPECT_FALSE(driver.watchdogFired());
             host.pump();
         }},
        {"Remove Menu Bar destroying the bar", "B", 40, 41,
         [](HostedObject& o) {
             // The bar has to be on the window before "Remove Menu Bar" can take it off and
             // destroy it.
             o.act("Assign Menu Bar", "B", 0);
             o.act("Remove Menu Bar", 1);
         }},
        {"Revert Window Menu", "W", SC_CLOSE, SC_MOVE, [](HostedObject& o) { o.act("Revert Window Menu"); }},
        {"Revert Window Menu after the store forgot it", "W", SC_CLOSE, SC_MOVE,
         [](HostedObject& o) {
             // The store no longer lists the window menu when it is reverted, yet the bitmaps put
             // on it still have to be released.
             o.act("Delete All Menus", 2);
             o.act("Revert Window Menu");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each row gets its own object and a full set of menus, since the previous row destroyed
        // some of them.
        HostedObject o;
        o.act("Create Popup Menu", "M");
        o.act("Add Item", 10, "Open", "M", "", -1, 1, "");
        o.act("Add Submenu", 20, "S", "Sub", "M", "", -1, 1);
        o.act("Add Item", 30, "Inner", "M", "S", -1, 1, "");
        o.act("Create Menu Bar", "B");
        o.act("Add Item", 40, "Forty", "B", "", -1, 1, "");
        o.act("Add Item", 41, "Forty-one", "B", "", -1, 1, "");
        o.act("Load Window Menu", "W");
        // Loaded before the spy is cleared, so the bank's bitmap is not among the five objects
        // that have to be gone at the end.
        o.act("Add to Bank", bmps[0], 0);
        spy.clear();
        // An item's bitmap and its check marks, a bank bitmap on another item, a pattern background.
        o.act("From Bitmap/Bank", bmps[1], c.first, 0, c.menu, "", 0);
        o.act("Set Check Icons", bmps[2], bmps[3], c.first, 0, c.menu, "", 0);
        // Item 30 sits in S but is addressed through M without a submenu name: lookup by
        // identifier also searches the menus below.
        o.act("From Bitmap/Bank", "1", c.second, 0, c.menu, "", 0);
        o.act("Bitmap Pattern", c.menu, "", bmps[1], 0);
        ASSERT_TRUE(o.triggers().empty());
        GdiLedger ledger;
        ledger.take(spy);
        ASSERT_EQ(ledger.made(), 5u);  // three files, a pattern brush and its bitmap
        spy.clear();

        c.destroy(o);
        ledger.take(spy);
        EXPECT_TRUE(o.triggers().empty());
        EXPECT_EQ(ledger.live(), 0u) << "what only the destroyed menu showed is still allocated";
        spy.clear();
        // The window outlives the row, so its menu bar is taken off and its window menu set back
        // to the default before the next object is made.
        SetMenu(host.window(), nullptr);
        GetSystemMenu(host.window(), TRUE);
    }
}

// The object loads a menu bar that belongs to the window and also has a menu of its own. At its
// end the window goes on showing the bar, so the bitmaps on it must outlive the object, while the
// rest must go.
TEST_F(IconsTest, TheObjectsEndKeepsOnlyTheBitmapsATakenMenuShows) {
    HMENU appBar = CreateMenu();
    HMENU appFile = CreatePopupMenu();
    AppendMenuA(appFile, MF_STRING, 501, "&New");
    AppendMenuA(appFile, MF_STRING, 502, "&Open");
    AppendMenuA(appBar, MF_POPUP, reinterpret_cast<UINT_PTR>(appFile), "&File");
    SetMenu(host.window(), appBar);
    GdiLedger ledger;
    {
        HostedObject other;
        other.act("Load Menu Bar", "App");
        for (const std::string& path : bmps) {
            other.act("Add to Bank", path, 0);
        }
        other.act("From Bitmap/Bank", "1", 501, 0, "App", "File", 0);         // shown by the window
        other.act("From Bitmap/Bank", bmps[0], 502, 0, "App", "File", 0);     // replaced below
        other.act("From Bitmap/Bank", bmps[1], 502, 0, "App", "File", 0);     // shown by the window
        other.act("Set Check Icons", bmps[2], "", 501, 0, "App", "File", 0);  // shown by the window
        other.act("Create Popup Menu", "Own");
        other.act("Add Item", 1, "Mine", "Own", "", -1, 1, "");
        other.act("From Bitmap/Bank", "2", 1, 0, "Own", "", 0);              // only the object's menu
        other.act("Set Check Icons", bmps[2], bmps[3], 1, 0, "Own", "", 0);  // likewise
        ASSERT_TRUE(other.triggers().empty());
        ledger.take(spy);
        spy.clear();
        ASSERT_EQ(ledger.made(), 9u);  // four bank bitmaps, three files, two check-mark bitmaps
        // Ended explicitly inside the block, so that the deletions are recorded and the ledger can
        // take them in the next line.
        other.destroy();
        ledger.take(spy);
    }
    const MENUITEMINFOA newItem = bitmapsOf(appFile, 501);
    const MENUITEMINFOA openItem = bitmapsOf(appFile, 502);
    for (HBITMAP shown : {newItem.hbmpItem, newItem.hbmpChecked, openItem.hbmpItem}) {
        EXPECT_TRUE(ledger.isLive(shown));
        EXPECT_TRUE(isBitmap(shown));
    }
    // Slot 1's bitmap and the checked mark on item 501, and the second file on item 502.
    EXPECT_EQ(ledger.live(), 3u) << "only what the window's menus show";
    // The file replaced on item 502, bank slots 2 to 4 and the two check marks of the object's own
    // menu: 1 + 3 + 2 = 6.
    EXPECT_EQ(ledger.released(), 6u);

    SetMenu(host.window(), nullptr);
    // Destroys the File submenu with the bar but not the bitmaps on their items, so the test
    // deletes those itself once no menu shows them.
    DestroyMenu(appBar);
    for (HBITMAP shown : {newItem.hbmpItem, newItem.hbmpChecked, openItem.hbmpItem}) {
        DeleteObject(shown);
    }
}

}  // namespace
}  // namespace tarnwick::test
