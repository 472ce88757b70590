// The call spy: what it records of the DLL's calls, the data it takes from pointer arguments,
// failures it injects and how the DLL sees them, and that it changes nothing else.
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using host::CallRecord;
using host::HostedObject;
using ::testing::ElementsAre;

constexpr size_t kLastErrorAt = 196;  // RunData.lastError

// The spy's own entry for a function, typed as the function itself.
template <typename Function>
Function spyEntry(Function, const char* name) {
    return reinterpret_cast<Function>(const_cast<void*>(testSpy().entry(name)));
}
// Takes the type and the looked-up name from one token, so they cannot disagree. Functions with an
// ANSI form are therefore written with their suffix, as in SPY_ENTRY(AppendMenuA).
#define SPY_ENTRY(function) spyEntry(&::function, #function)

// Filters the record down to the wanted functions and keeps call order and repeats, so a test can
// compare a whole sequence without being upset by other calls made in between.
std::vector<std::string> names(const std::vector<CallRecord>& calls, const std::vector<std::string>& wanted) {
    std::vector<std::string> selected;
    for (const CallRecord& call : calls) {
        if (std::find(wanted.begin(), wanted.end(), call.function) != wanted.end()) {
            selected.push_back(call.function);
        }
    }
    return selected;
}

TEST_F(HostTest, SpySitsOnTheMenuFunctionsTheDllImports) {
    EXPECT_TRUE(spy.installed());
    for (const char* function : {"CreatePopupMenu", "SetMenuInfo", "DestroyMenu", "InsertMenuA", "DrawMenuBar",
                                 "GetLastError", "SetLastError"}) {
        EXPECT_TRUE(spy.patched(function)) << function;
    }
    EXPECT_FALSE(spy.patched("MessageBoxA")) << "not on the list";
    EXPECT_THROW(spy.entry("MessageBoxA"), host::HostError);
    // A failure is refused for a function the spy does not know, and for call number 0, since the
    // numbering starts at 1.
    EXPECT_THROW(spy.failCall("MessageBoxA", 1, 0, 0), host::HostError);
    EXPECT_THROW(spy.failCall("DestroyMenu", 0, 0, 0), host::HostError);
}

TEST_F(HostTest, SpyRecordsTheCallsOfAnAction) {
    HostedObject object;
    spy.clear();
    object.act("Create Popup Menu", "File");
    object.act("Add Item", 10, "Open", "File", "", -1, 1, "Ctrl+O");

    // Each judged call starts from a cleared thread error value.
    EXPECT_THAT(names(spy.calls(), {"SetLastError", "CreatePopupMenu", "SetMenuInfo", "InsertMenuA", "DrawMenuBar"}),
                ElementsAre("SetLastError", "CreatePopupMenu", "SetMenuInfo", "SetLastError", "InsertMenuA",
                            "SetLastError", "DrawMenuBar"))
        << spy.describe();
    // The handle returned here is what the later arguments are compared with, also after the
    // record is cleared below.
    const CallRecord created = spy.calls("CreatePopupMenu").at(0);
    const HMENU menu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(created.result));
    EXPECT_TRUE(IsMenu(menu));
    EXPECT_TRUE(created.args.empty());

    const CallRecord style = spy.calls("SetMenuInfo").at(0);
    EXPECT_EQ(style.argAs<HMENU>(0), menu);
    ASSERT_TRUE(style.menuInfo);
    // MENUINFO has seven 4-byte members in a 32-bit build, which gives 28. The number would differ
    // in a 64-bit build.
    EXPECT_EQ(style.menuInfo->cbSize, 28u);
    EXPECT_EQ(style.menuInfo->fMask, static_cast<DWORD>(MIM_STYLE));
    EXPECT_EQ(style.menuInfo->dwStyle, static_cast<DWORD>(MNS_NOTIFYBYPOS));

    const CallRecord insert = spy.calls("InsertMenuA").at(0);
    // The action's -1 arrives as 0xFFFFFFFF, which with MF_BYPOSITION means the end of the menu.
    // The last argument is the address of the text, which may be anything; what it pointed to is
    // checked through the captured text.
    EXPECT_THAT(insert.args, ElementsAre(created.result, 0xFFFFFFFFu, MF_BYPOSITION, 10u, ::testing::_));
    EXPECT_EQ(insert.text, "Open\tCtrl+O");
    EXPECT_EQ(insert.result, 1u);
    EXPECT_EQ(spy.calls("DrawMenuBar").at(0).argAs<HWND>(0), host.window());

    // Clearing here leaves only the calls made by the object's end, so the size of 1 below shows
    // that the menu is destroyed once and not twice.
    spy.clear();
    object.destroy();
    const std::vector<CallRecord> destroyed = spy.calls("DestroyMenu");
    ASSERT_EQ(destroyed.size(), 1u) << spy.describe();
    EXPECT_EQ(destroyed[0].argAs<HMENU>(0), menu);
    EXPECT_FALSE(IsMenu(menu));
}

TEST_F(HostTest, InjectedFailureReachesTheDllAsItsError) {
    HostedObject object;
    object.onTrigger("On Error", {-1});
    // CreatePopupMenu still succeeds, so the action already holds a real menu when its style call
    // fails. The checks below expect one error event and no stored menu.
    spy.failCall("SetMenuInfo", 1, FALSE, ERROR_NOT_ENOUGH_MEMORY);
    object.act("Create Popup Menu", "File");

    const CallRecord failed = spy.calls("SetMenuInfo").at(0);
    EXPECT_TRUE(failed.injected);
    EXPECT_EQ(failed.result, 0u);
    EXPECT_EQ(failed.lastError, static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    ASSERT_EQ(object.triggeredConditions(), std::vector<int>({0}));
    EXPECT_EQ(object.triggers()[0].field<int32_t>(kLastErrorAt), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(object.cond("Menu Exists", "File"));

    // Only that call failed: the next one reaches Windows.
    object.act("Create Popup Menu", "File");
    // Each of the two actions makes one SetMenuInfo call, so index 1 belongs to the second action.
    EXPECT_FALSE(spy.calls("SetMenuInfo").at(1).injected);
    EXPECT_TRUE(object.cond("Menu Exists", "File"));
    EXPECT_EQ(spy.pendingFailures(), 0u);
}

TEST_F(HostTest, InjectedFailureWaitsForItsCall) {
    HostedObject object;
    // The 2 counts calls of CreatePopupMenu. The action for A makes the first, which runs normally
    // and leaves the failure pending; the action for B makes the second and uses it up.
    spy.failCall("CreatePopupMenu", 2, 0, ERROR_NOT_ENOUGH_MEMORY);
    object.act("Create Popup Menu", "A");
    EXPECT_EQ(spy.pendingFailures(), 1u);
    object.act("Create Popup Menu", "B");
    EXPECT_EQ(spy.pendingFailures(), 0u);
    const std::vector<CallRecord> created = spy.calls("CreatePopupMenu");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_FALSE(created[0].injected);
    EXPECT_TRUE(created[1].injected);
    EXPECT_EQ(created[1].result, 0u);
    EXPECT_TRUE(object.cond("Menu Exists", "A"));
    EXPECT_EQ(object.exprInt("LastError"), ERROR_NOT_ENOUGH_MEMORY) << spy.describe();
}

// A call that works by its result but leaves an error: Create Menu Bar judges CreateMenu by the
// thread error value, so the real menu it got is refused.
TEST_F(HostTest, LeftErrorFollowsTheRealCall) {
    HostedObject object;
    spy.leaveError("CreateMenu", 1, ERROR_NOT_ENOUGH_MEMORY);
    object.act("Create Menu Bar", "Bar");

    const CallRecord made = spy.calls("CreateMenu").at(0);
    // A left error is not an injected failure: the function really ran and its result is kept. The
    // record therefore shows a non-zero handle next to a non-zero error, a pair that failCall with
    // a result of 0 cannot produce.
    EXPECT_FALSE(made.injected);
    EXPECT_NE(made.result, 0u) << "the real menu";
    EXPECT_EQ(made.lastError, static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(object.exprInt("LastError"), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(object.cond("Menu Exists", "Bar"));
    EXPECT_EQ(spy.pendingFailures(), 0u);
}

// Through the spy's own entries: the captures of pointer arguments, the thread error value.

TEST_F(HostTest, SpyTakesItemTextsOnlyWhenTheFlagsSayText) {
    HMENU menu = CreatePopupMenu();
    auto append = SPY_ENTRY(AppendMenuA);
    auto insert = SPY_ENTRY(InsertMenuA);
    // Stands in the item argument where Windows expects a bitmap handle or application data. It
    // points to readable text, so a spy that wrongly read it would record "not read" and fail the
    // comparison instead of crashing.
    static const char bitmapLikeValue[] = "not read";
    struct Row {
        UINT flags;
        const char* item;
        std::optional<std::string> text;
    };
    // MF_STRING is 0, so text cannot be recognised by a set bit: it is the case where none of the
    // separator, bitmap and owner-draw flags is present. The last row is a text item without a
    // text, which must not be read through its null pointer.
    const Row rows[] = {
        {MF_STRING, "Open", "Open"},
        {MF_STRING | MF_POPUP, "Sub", "Sub"},
        {MF_SEPARATOR, nullptr, std::nullopt},
        {MF_BITMAP, bitmapLikeValue, std::nullopt},
        {MF_OWNERDRAW, bitmapLikeValue, std::nullopt},
        {MF_STRING, nullptr, std::nullopt},
    };
    for (const Row& row : rows) {
        spy.clear();
        // With MF_POPUP the identifier argument has to be a real submenu handle. Creating it by a
        // direct call adds nothing to the record, so the count of 2 below covers just the two
        // calls made through the spy's entries.
        const UINT_PTR id = (row.flags & MF_POPUP) ? reinterpret_cast<UINT_PTR>(CreatePopupMenu()) : 5;
        append(menu, row.flags, id, row.item);
        insert(menu, 0, row.flags | MF_BYPOSITION, id, row.item);
        ASSERT_EQ(spy.calls().size(), 2u);
        for (const CallRecord& call : spy.calls()) {
            EXPECT_EQ(call.text, row.text) << call.describe();
        }
        // InsertMenuA takes the position as an extra argument, hence 5 against 4.
        EXPECT_EQ(spy.calls()[0].args.size(), 4u);
        EXPECT_EQ(spy.calls()[1].args.size(), 5u);
    }
    DestroyMenu(menu);
}

TEST_F(HostTest, SpyTakesRecordsAndTheirTexts) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 7, "Seven");
    char text[] = "Renamed";
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    spy.clear();
    SPY_ENTRY(SetMenuItemInfoA)(menu, 7, FALSE, &info);
    // dwTypeData still points to "Renamed", so the missing text in this record shows that the spy
    // follows the mask and not the pointer. The call also turns identifier 7 into 8, which the
    // GetMenuStringA call below depends on.
    info.fMask = MIIM_ID;
    info.wID = 8;
    SPY_ENTRY(SetMenuItemInfoA)(menu, 7, FALSE, &info);
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    SPY_ENTRY(InsertMenuItemA)(menu, 0, TRUE, &info);
    info.fType = MFT_SEPARATOR;
    SPY_ENTRY(InsertMenuItemA)(menu, 0, TRUE, &info);
    // Room for three characters and the terminator, so "Renamed" comes back as "Ren" with a result
    // of 3.
    char buffer[4];
    SPY_ENTRY(GetMenuStringA)(menu, 8, buffer, sizeof buffer, MF_BYCOMMAND);
    POINT cursor{};
    SPY_ENTRY(GetCursorPos)(&cursor);

    const std::vector<CallRecord>& calls = spy.calls();
    ASSERT_EQ(calls.size(), 6u) << spy.describe();
    // Must stop the test if a capture is absent, because the checks that follow dereference all
    // four.
    ASSERT_TRUE(calls[0].itemInfo && calls[1].itemInfo && calls[2].itemInfo && calls[3].itemInfo);
    EXPECT_EQ(calls[0].itemInfo->fMask, static_cast<UINT>(MIIM_STRING));
    EXPECT_EQ(calls[0].text, "Renamed");
    EXPECT_EQ(calls[1].itemInfo->wID, 8u);
    EXPECT_EQ(calls[1].text, std::nullopt) << "MIIM_ID carries no text";
    EXPECT_EQ(calls[2].text, "Renamed") << "MIIM_TYPE with a string type";
    EXPECT_EQ(calls[3].text, std::nullopt) << "MIIM_TYPE with a separator";
    EXPECT_EQ(calls[4].result, 3u);
    EXPECT_EQ(calls[4].text, "Ren") << "as many characters as GetMenuStringA returns, terminated or not";
    ASSERT_TRUE(calls[5].point);
    EXPECT_EQ(calls[5].point->x, cursor.x);
    EXPECT_EQ(calls[5].point->y, cursor.y);
    DestroyMenu(menu);
}

void CALLBACK closeMenu(HWND, UINT, UINT_PTR, DWORD) {
    // Ends the menu that is open on the calling thread. The timer's message is dispatched by the
    // menu's own loop, so this runs while TrackPopupMenuEx is still waiting.
    EndMenu();
}

TEST_F(HostTest, SpyTakesThePopupParametersWhenThereAreAny) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 7, "Seven");
    TPMPARAMS params{sizeof params, {1, 2, 3, 4}};
    auto track = SPY_ENTRY(TrackPopupMenuEx);
    for (TPMPARAMS* passed : {&params, static_cast<TPMPARAMS*>(nullptr)}) {
        spy.clear();
        // The timer fires inside the menu loop and closes the popup.
        const UINT_PTR timer = SetTimer(host.window(), 1, 50, closeMenu);
        // Blocks until the popup closes, so the timer has to be set before it. The timer would go
        // on firing every 50 ms, so it is removed right afterwards.
        track(menu, TPM_RETURNCMD, 200, 200, host.window(), passed);
        KillTimer(host.window(), timer);
        const std::vector<CallRecord> calls = spy.calls("TrackPopupMenuEx");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args.size(), 6u);
        // The capture must be present for the pointer and absent for null. Being an assertion, it
        // also guards the dereferences below.
        ASSERT_EQ(calls[0].tpmParams.has_value(), passed != nullptr);
        if (passed) {
            // TPMPARAMS is a 4-byte size followed by a RECT of four 4-byte sides, which gives 20.
            // The sides run left, top, right, bottom, so right is the 3 of {1, 2, 3, 4}.
            EXPECT_EQ(calls[0].tpmParams->cbSize, 20u);
            EXPECT_EQ(calls[0].tpmParams->rcExclude.right, 3);
        }
    }
    DestroyMenu(menu);
}

TEST_F(HostTest, SpyLeavesTheThreadErrorValueAsTheFunctionLeftIt) {
    HMENU menu = CreatePopupMenu();
    // A value that IsMenu would not leave by itself, so finding it again shows that neither the
    // function nor the recording around it touched the thread error value.
    SetLastError(0xBEEF);
    EXPECT_TRUE(SPY_ENTRY(IsMenu)(menu));
    EXPECT_EQ(GetLastError(), 0xBEEFu);
    EXPECT_EQ(spy.calls("IsMenu").at(0).lastError, 0xBEEFu);

    SetLastError(1234);
    EXPECT_EQ(SPY_ENTRY(GetLastError)(), 1234u);
    EXPECT_EQ(spy.calls("GetLastError").back().result, 1234u);
    // For this function the changed error value is the effect itself. A spy that put back the
    // value from before the call would undo it and leave 1234.
    SPY_ENTRY(SetLastError)(77);
    EXPECT_EQ(GetLastError(), 77u);
    EXPECT_EQ(spy.calls("SetLastError").back().lastError, 77u);

    // Starting from 0 makes a non-zero value afterwards the work of the failing lookup. It is read
    // into a variable at once, before another call can change it.
    SetLastError(0);
    char text[16];
    EXPECT_EQ(SPY_ENTRY(GetMenuStringA)(menu, 999, text, sizeof text, MF_BYCOMMAND), 0);  // no such item
    const DWORD error = GetLastError();
    EXPECT_NE(error, 0u);
    EXPECT_EQ(spy.calls("GetMenuStringA").at(0).lastError, error);
    DestroyMenu(menu);
}

TEST_F(HostTest, InjectedFailureDoesNotReachTheRealFunction) {
    HMENU menu = CreatePopupMenu();
    spy.failCall("DestroyMenu", 1, FALSE, ERROR_INVALID_MENU_HANDLE);
    SetLastError(0);
    EXPECT_FALSE(SPY_ENTRY(DestroyMenu)(menu));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    // The injected call reported failure without running, so the menu still exists and the second
    // call, which no failure is waiting for, can really destroy it.
    EXPECT_TRUE(IsMenu(menu));
    EXPECT_TRUE(SPY_ENTRY(DestroyMenu)(menu));
    EXPECT_FALSE(IsMenu(menu));
    const std::vector<CallRecord> calls = spy.calls("DestroyMenu");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].injected);
    EXPECT_FALSE(calls[1].injected);
    EXPECT_EQ(calls[1].result, 1u);
}

// As Wine's calls fail on a dead handle: the thread error value stays what it was.
TEST_F(HostTest, InjectedFailureCanKeepTheThreadErrorValue) {
    HMENU menu = CreatePopupMenu();
    spy.failCallKeepingError("DestroyMenu", 1, FALSE);
    SetLastError(0xBEEF);
    EXPECT_FALSE(SPY_ENTRY(DestroyMenu)(menu));
    EXPECT_EQ(GetLastError(), 0xBEEFu);
    EXPECT_TRUE(IsMenu(menu));
    const CallRecord failed = spy.calls("DestroyMenu").at(0);
    EXPECT_TRUE(failed.injected);
    EXPECT_EQ(failed.lastError, 0xBEEFu);
    // The injected failure left the menu in existence, so it still has to be destroyed, here by a
    // direct call.
    DestroyMenu(menu);
}

DWORD WINAPI callIsMenu(void*) {
    return SPY_ENTRY(IsMenu)(nullptr);
}

TEST_F(HostTest, CallsOfOtherThreadsAreNotRecorded) {
    HANDLE thread = CreateThread(nullptr, 0, callIsMenu, nullptr, 0, nullptr);
    // Gives the thread up to five seconds to make its call before the count is read. A count taken
    // earlier would be 0 whatever the spy recorded.
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    EXPECT_EQ(spy.count("IsMenu"), 0u);
}

}  // namespace
}  // namespace tarnwick::test
