// The library's unloading: the host ends its objects, then unloads the DLL with FreeLibrary, which
// runs its detach under the loader lock. There nothing may send messages or destroy what the
// host's window may still use, so what waited for a menu loop is made at the objects' ends, and the
// detach calls nothing of USER32 or GDI32 but the taking off of a timer that a menu loop left.
#include "support/menu_checks.h"
#include "support/unloading.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class UnloadTest : public UnloadingTest {
  protected:
    // The popup File, with an item, deleted while the window's menu loop (its menu bar's, as the
    // messages tell it) shows it: its destruction waits.
    HMENU fileDeletedWhileShown(host::HostedObject& obj) {
        const HMENU file = makePopup(obj, spy, "File");
        obj.act("Add Item", 10, "Open", "File", "", -1, 1, "");
        host.forwardToWindowProc(WM_ENTERMENULOOP, FALSE, 0);
        host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        obj.act("Delete Menu", "File", 0);
        return file;
    }
    void endLoop(HMENU menu) {
        host.forwardToWindowProc(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        host.forwardToWindowProc(WM_EXITMENULOOP, FALSE, 0);
    }
};

// Deleted while its loop ran, the menu waits for the host's message loop; the loop has ended, but the
// unloading comes before the host's loop dispatched again.
TEST_F(UnloadTest, AMenuThatWaitedIsDestroyedAtTheObjectsEndNotAtTheUnloading) {
    auto obj = std::make_unique<host::HostedObject>(host);
    const HMENU file = fileDeletedWhileShown(*obj);
    endLoop(file);
    EXPECT_TRUE(IsMenu(file)) << "destroyed while the menu code may still use it";
    obj.reset();
    EXPECT_FALSE(IsMenu(file)) << "the object's end made what waited";
    EXPECT_THAT(callsOfTheUnloading(), IsEmpty());
}

TEST_F(UnloadTest, NothingIsLeftWhenBothObjectsHaveEnded) {
    auto first = std::make_unique<host::HostedObject>(host);
    auto second = std::make_unique<host::HostedObject>(host);
    second->act("Create Menu Bar", "Bar");
    second->act("Add Item", 40, "Forty", "Bar", "", -1, 1, "");
    second->act("Assign Menu Bar", "Bar", 0);
    const HMENU file = fileDeletedWhileShown(*first);
    endLoop(file);
    first.reset();
    second.reset();
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(GetMenu(host.window()), nullptr) << "the owned bar left the window with its object";
    EXPECT_THAT(callsOfTheUnloading(), IsEmpty());
}

// A loop that still ran at the last object's end keeps its menu until it ends, and then the host's
// message loop: unloaded before that, the DLL takes its timer off and destroys nothing.
TEST_F(UnloadTest, ALoopThatEndsAfterTheLastObjectLeavesOnlyItsTimer) {
    auto obj = std::make_unique<host::HostedObject>(host);
    const HMENU file = fileDeletedWhileShown(*obj);
    obj.reset();
    EXPECT_TRUE(IsMenu(file)) << "destroyed under its running loop";
    endLoop(file);
    EXPECT_THAT(callsOfTheUnloading(), ElementsAreArray({"KillTimer"}));
    host.pumpFor(50);  // a timer left in the unloaded code would fault here
    EXPECT_TRUE(IsMenu(file));
    DestroyMenu(file);
}

}  // namespace
}  // namespace tarnwick::test
