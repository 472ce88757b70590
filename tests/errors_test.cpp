// Error reporting: lastError, "On Error", "Error Number" and "Error String".
#include "support/bitmap_files.h"
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;

class ErrorsTest : public HostTest {
  protected:
    host::HostedObject obj;
};

TEST_F(ErrorsTest, LastErrorKeepsTheLastReportedCodeThroughLaterSuccesses) {
    EXPECT_EQ(obj.exprInt("LastError("), 0);
    obj.act("Delete Menu", "Nope", 0);
    obj.act("Create Popup Menu", "Main");
    obj.act("Add Item", 1, "Open", "Main", "", -1, 1, "");
    EXPECT_EQ(obj.exprInt("LastError("), 2);
}

TEST_F(ErrorsTest, OnErrorIsTrueForAnyCodeWithMinusOneAndForItsOwnCode) {
    int any = 0;
    int taken = 0;
    obj.onTrigger("On Error", {-1}, [&](host::HostedObject&) { ++any; });
    obj.onTrigger("On Error", {183}, [&](host::HostedObject&) { ++taken; });
    obj.act("Create Popup Menu", "Main");
    obj.act("Create Popup Menu", "Main");
    obj.act("Delete Menu", "Nope", 0);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(183, 2));
    EXPECT_EQ(any, 2);
    EXPECT_EQ(taken, 1);
}

// The store comes before the trigger: a handler reads the new code.
TEST_F(ErrorsTest, AHandlerReadsTheCodeBeingReported) {
    int32_t seen = -1;
    obj.onTrigger("On Error", {-1}, [&](host::HostedObject& o) { seen = o.exprInt("LastError("); });
    obj.act("Create Popup Menu", "");
    EXPECT_EQ(seen, 13);
}

TEST_F(ErrorsTest, TwoFailuresInOneActionTriggerTwiceAndTheSecondCodeStays) {
    obj.act("Create Popup Menu", "Main");
    spy.failCall("InsertMenuA", 1, FALSE, ERROR_INVALID_PARAMETER);
    spy.failCall("DrawMenuBar", 1, FALSE, ERROR_INVALID_WINDOW_HANDLE);
    obj.act("Add Line Break", 5, "Main", "", -1, 1, 0);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_INVALID_PARAMETER, ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(obj.exprInt("LastError("), ERROR_INVALID_WINDOW_HANDLE);
}

// An "On Error" event that fails itself (here it writes to a menu whose name it misspells) would
// run itself again inside its own failure until the stack overflows. A failure inside the object's
// "On Error" event sets the code and raises no further "On Error" of that object; another object's
// failures still raise theirs, and the next failure after the event raises it again.
TEST_F(ErrorsTest, AFailureInsideAnOnErrorEventSetsTheCodeAndRaisesNoFurtherOnError) {
    host::HostedObject other;
    int events = 0;
    int otherEvents = 0;
    std::vector<int32_t> seenAfterTheFailure;
    obj.onTrigger("On Error", {-1}, [&](host::HostedObject& o) {
        ++events;
        o.act("Add Item", 1, "error", "Errorlog", "", -1, 1, "");
        seenAfterTheFailure.push_back(o.exprInt("LastError("));
        other.act("Delete Menu", "Nope", 0);
    });
    other.onTrigger("On Error", {-1}, [&](host::HostedObject& o) {
        ++otherEvents;
        o.act("Delete Menu", "Nope either", 0);
        obj.act("Create Popup Menu", "");
    });
    obj.act("Create Popup Menu", "ErrorLog");
    obj.act("Create Popup Menu", "ErrorLog");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(otherEvents, 1);
    EXPECT_THAT(seenAfterTheFailure, ElementsAre(2));
    EXPECT_THAT(obj.triggeredConditions(), ElementsAre(0));
    EXPECT_THAT(other.triggeredConditions(), ElementsAre(0));
    EXPECT_EQ(obj.exprInt("LastError("), 13);
    EXPECT_EQ(other.exprInt("LastError("), 2);

    obj.act("Delete Menu", "Nope", 0);
    EXPECT_EQ(events, 2);
}

// FormatMessageA allocates the text; it is released at the next evaluation and at the object's end.
TEST_F(ErrorsTest, ErrorStringKeepsOneSystemTextUntilTheNextEvaluationOrTheEnd) {
    obj.act("Delete Menu", "Nope", 0);
    spy.clear();
    const std::string first = obj.exprText("LastError$(");
    EXPECT_EQ(spy.count("LocalFree"), 0u);
    const std::string second = obj.exprText("LastError$(");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    const std::vector<host::CallRecord> formats = spy.calls("FormatMessageA");
    ASSERT_EQ(formats.size(), 2u);
    for (const host::CallRecord& format : formats) {
        EXPECT_EQ(format.arg(0), 0x1300u);  // allocate, ignore inserts, from the system
        EXPECT_EQ(format.arg(1), 0u);
        EXPECT_EQ(format.arg(2), 2u);
        EXPECT_EQ(format.arg(3), 0x400u);
        EXPECT_NE(format.arg(4), 0u);
        EXPECT_EQ(format.arg(5), 0u);
        EXPECT_EQ(format.arg(6), 0u);
    }
    const std::vector<host::CallRecord> releasedBetween = spy.calls("LocalFree");
    ASSERT_EQ(releasedBetween.size(), 1u);
    EXPECT_NE(releasedBetween[0].arg(0), 0u);

    spy.clear();
    obj.destroy();
    const std::vector<host::CallRecord> releasedAtTheEnd = spy.calls("LocalFree");
    ASSERT_EQ(releasedAtTheEnd.size(), 1u);
    EXPECT_NE(releasedAtTheEnd[0].arg(0), 0u);  // the heap may hand out the first address again
}

TEST_F(ErrorsTest, ErrorStringIsEmptyForACodeWithoutSystemText) {
    constexpr DWORD kApplicationCode = 0x20000123;  // the customer bit: never a system message
    obj.act("Create Popup Menu", "Main");
    spy.failCall("DestroyMenu", 1, FALSE, kApplicationCode);
    const HMENU main = lastMade(spy);
    obj.act("Delete Menu", "Main", 0);
    EXPECT_EQ(obj.exprInt("LastError("), static_cast<int32_t>(kApplicationCode));
    EXPECT_EQ(obj.exprText("LastError$("), "");
    DestroyMenu(main);
}

// Before a change the object reads what a menu shows, or which identifiers a radio range holds,
// for its own bookkeeping; no action's steps name these reads. Every judged call starts from a
// cleared thread error value, so neither the value the thread had before the action nor one these
// reads left is reported: when the judged call fails without setting a code, as Wine's calls do on
// a missing item or a dead handle, the code reported is the one Windows gives for that failure
// (1456 for an item that is not there, 1401 for a handle that is no menu, which is the one way
// DestroyMenu fails, 87 for a menu that does not take the option). Here every bookkeeping read
// leaves an error of its own and the judged call fails keeping the thread error value.
TEST_F(ErrorsTest, AFailureThatLeavesNoCodeReportsWindowsCodeForItNeverAnOlderOne) {
    constexpr DWORD kBefore = 0x20000042;  // the thread's value before the action
    constexpr DWORD kRead = 0x20000043;    // what each bookkeeping read leaves
    constexpr DWORD kNoItem = ERROR_MENU_ITEM_NOT_FOUND;
    constexpr DWORD kNoMenu = ERROR_INVALID_MENU_HANDLE;
    constexpr DWORD kRefused = ERROR_INVALID_PARAMETER;
    BitmapFiles files("tarnwick-errors");
    const std::string icon = files.bmp("icon.bmp");
    struct Row {
        const char* row;
        const char* action;
        std::vector<host::Value> args;
        const char* read;    // the object's own read before the judged call
        const char* judged;  // the call that fails
        DWORD reported;
    };
    const Row rows[] = {
        {"Delete Item", "Delete Item", {11, 0, "M", ""}, "GetMenuItemInfoA", "DeleteMenu", kNoItem},
        {"Delete Item opening a submenu", "Delete Item", {12, 0, "M", ""}, "GetMenuInfo", "DeleteMenu", kNoItem},
        {"Delete Menu", "Delete Menu", {"M", 0}, "GetMenuInfo", "DestroyMenu", kNoMenu},
        {"Delete All Menus 0", "Delete All Menus", {0}, "GetMenuInfo", "DestroyMenu", kNoMenu},
        {"Delete All Menus 1", "Delete All Menus", {1}, "GetMenuInfo", "DestroyMenu", kNoMenu},
        {"Solid Color", "Solid Color", {"M", "", 0x123456, 0}, "GetMenuInfo", "SetMenuInfo", kRefused},
        {"Solid Color, a colour made before",
         "Solid Color",
         {"M", "", 0x0000FF, 0},
         "GetMenuInfo",
         "SetMenuInfo",
         kRefused},
        {"Solid Color to submenus", "Solid Color", {"M", "", 0x123456, 1}, "GetMenuItemInfoA", "SetMenuInfo", kRefused},
        {"Bitmap Pattern", "Bitmap Pattern", {"M", "", icon, 0}, "GetMenuInfo", "SetMenuInfo", kRefused},
        {"From OS Icon", "From OS Icon", {8, 10, 0, "M", ""}, "GetMenuItemInfoA", "SetMenuItemInfoA", kNoItem},
        {"From Bitmap/Bank, a file",
         "From Bitmap/Bank",
         {icon, 10, 0, "M", "", 0},
         "GetMenuItemInfoA",
         "SetMenuItemInfoA",
         kNoItem},
        {"From Bitmap/Bank, a slot",
         "From Bitmap/Bank",
         {"1", 10, 0, "M", "", 0},
         "GetMenuItemInfoA",
         "SetMenuItemInfoA",
         kNoItem},
        {"Remove Item Icon", "Remove Item Icon", {10, 0, "M", ""}, "GetMenuItemInfoA", "SetMenuItemInfoA", kNoItem},
        {"Set Check Icons",
         "Set Check Icons",
         {icon, icon, 10, 0, "M", "", 0},
         "GetMenuItemInfoA",
         "SetMenuItemInfoA",
         kNoItem},
        {"Set Radio Check by identifier",
         "Set Radio Check",
         {10, 10, 11, 0, "M", ""},
         "GetMenuItemInfoA",
         "CheckMenuRadioItem",
         kNoItem},
        {"Set Radio Check by position",
         "Set Radio Check",
         {0, 0, 1, 1, "M", ""},
         "GetMenuItemCount",
         "CheckMenuRadioItem",
         kNoItem},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        host::HostedObject object;
        object.act("Create Popup Menu", "M");
        object.act("Add Item", 10, "Open", "M", "", -1, 1, "");
        object.act("Add Item", 11, "Save", "M", "", -1, 1, "");
        object.act("Add Submenu", 12, "S", "More", "M", "", -1, 1);
        object.act("Add Item", 20, "a.txt", "M", "S", -1, 1, "");
        object.act("Solid Color", "M", "S", 0x0000FF, 0);
        object.act("Add to Bank", icon, 0);
        ASSERT_THAT(reportedErrors(object), ::testing::IsEmpty());
        object.clearTriggers();

        spy.leaveError(row.read, 1, kRead);
        spy.failCallKeepingError(row.judged, 1, FALSE);
        SetLastError(kBefore);
        object.callAction(row.action, row.args);
        EXPECT_THAT(reportedErrors(object), ElementsAre(static_cast<int32_t>(row.reported)));
    }
}

// Windows' own failures: after the host's own failed call left 183, an action whose call fails
// reports that call's code, or the one Windows gives when it leaves none (Wine sets none for
// these), never the 183. Closing popups when none is open is no failure.
TEST_F(ErrorsTest, AFailureReportsItsOwnCodeNeverOneTheHostLeft) {
    struct Row {
        const char* row;
        const char* action;
        std::vector<host::Value> args;
        const char* judged;
        bool destroyed;   // M destroyed behind the store's back first
        DWORD whenUnset;  // reported when the call fails and leaves no code; 0: nothing
    };
    const Row rows[] = {
        {"Delete Item of an item that is not there", "Delete Item", {77, 0, "M", ""}, "DeleteMenu", false, 1456},
        {"Set Text", "Set Text", {77, 0, "x", "", "M", ""}, "SetMenuItemInfoA", false, 1456},
        {"Set Default Item", "Set Default Item", {77, 0, "M", ""}, "SetMenuDefaultItem", false, 1456},
        {"Set Radio Check", "Set Radio Check", {77, 77, 77, 0, "M", ""}, "CheckMenuRadioItem", false, 1456},
        {"From OS Icon", "From OS Icon", {8, 77, 0, "M", ""}, "SetMenuItemInfoA", false, 1456},
        {"Delete Item on a dead menu", "Delete Item", {10, 0, "M", ""}, "DeleteMenu", true, 1401},
        {"Set ID on a dead menu", "Set ID", {10, 0, 5, "M", ""}, "SetMenuItemInfoA", true, 1401},
        {"Set Default Item on a dead menu", "Set Default Item", {10, 0, "M", ""}, "SetMenuDefaultItem", true, 1401},
        {"Set Radio Check on a dead menu",
         "Set Radio Check",
         {10, 10, 10, 0, "M", ""},
         "CheckMenuRadioItem",
         true,
         1401},
        {"Add Item to a dead menu", "Add Item", {11, "x", "M", "", -1, 1, ""}, "InsertMenuA", true, 1401},
        {"Add Separator to a dead menu", "Add Separator", {11, "M", "", -1, 1}, "InsertMenuItemA", true, 1401},
        {"Delete Menu of a dead menu", "Delete Menu", {"M", 0}, "DestroyMenu", true, 1401},
        {"Close Popup Menu with none open", "Close Popup Menu", {}, "EndMenu", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        host::HostedObject object;
        object.act("Create Popup Menu", "M");
        const HMENU menu = lastMade(spy);
        object.act("Add Item", 10, "Open", "M", "", -1, 1, "");
        ASSERT_THAT(reportedErrors(object), ::testing::IsEmpty());
        if (row.destroyed) {
            ASSERT_TRUE(DestroyMenu(menu));
        }
        object.clearTriggers();
        spy.clear();
        SetLastError(ERROR_ALREADY_EXISTS);
        object.callAction(row.action, row.args);
        const std::vector<host::CallRecord> calls = spy.calls(row.judged);
        ASSERT_FALSE(calls.empty());
        const host::CallRecord& judged = calls.back();
        // None of these calls fails with 183 itself: a 183 after it is the host's, left untouched.
        const bool setsItsOwn = judged.lastError != 0 && judged.lastError != ERROR_ALREADY_EXISTS;
        std::vector<int32_t> expected;
        if (judged.result == 0 && (setsItsOwn || row.whenUnset != 0)) {
            expected.push_back(static_cast<int32_t>(setsItsOwn ? judged.lastError : row.whenUnset));
        }
        EXPECT_THAT(reportedErrors(object), ::testing::ElementsAreArray(expected));
    }
}

// The object's own checks of whether a handle is still a menu (the purges of the store and of a
// submenu table) leave the thread error value as they found it: Wine's IsMenu leaves 1401 for a
// dead handle, and the host saw it after the action as if a step had failed.
TEST_F(ErrorsTest, TheObjectsOwnMenuChecksKeepTheThreadError) {
    struct Row {
        const char* row;
        std::function<void(host::HostedObject&)> run;  // ends with a purge that meets a dead handle
    };
    const Row rows[] = {
        {"Remove Menu Bar, destroying the stored bar", [](host::HostedObject& o) { o.act("Remove Menu Bar", 1); }},
        {"Assign Menu Bar, destroying the stored bar",
         [](host::HostedObject& o) { o.act("Assign Menu Bar", "Bar", 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        const HMENU appBar = CreateMenu();
        ASSERT_TRUE(AppendMenuA(appBar, MF_STRING, 90, "&Quit"));
        ASSERT_TRUE(SetMenu(host.window(), appBar));
        host::HostedObject object;
        object.act("Load Menu Bar", "App");
        object.act("Create Menu Bar", "Bar");
        ASSERT_THAT(reportedErrors(object), ::testing::IsEmpty());
        spy.clear();
        row.run(object);
        const DWORD left = GetLastError();
        EXPECT_THAT(reportedErrors(object), ::testing::IsEmpty());
        EXPECT_FALSE(IsMenu(appBar));
        EXPECT_EQ(object.exprInt("TotalStoredMenus("), 1) << "the purge dropped the dead bar";
        EXPECT_NE(left, static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
        SetMenu(host.window(), nullptr);
    }
}

}  // namespace
}  // namespace tarnwick::test
