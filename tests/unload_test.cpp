// The library's unloading: the host ends its objects, then unloads the DLL with FreeLibrary, which
// runs its detach under the loader lock. There nothing may send messages or destroy what the
// host's window may still use, so what waited for a menu loop is made at the objects' ends, and the
// detach calls nothing of USER32 or GDI32 but the taking off of a timer that a menu loop left.
#include "support/menu_checks.h"
#include "support/test_host.h"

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

class UnloadTest : public HostTest {
  protected:
    void TearDown() override {
        host.loadLibrary();
        host.spy();
        HostTest::TearDown();
    }

    // A menu loop of the window (its menu bar's, as the messages tell it) in which `menu` is shown.
    void enterLoopShowing(HMENU menu) {
        host.forwardToWindowProc(WM_ENTERMENULOOP, FALSE, 0);
        host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    }
    void endLoop(HMENU menu) {
        host.forwardToWindowProc(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        host.forwardToWindowProc(WM_EXITMENULOOP, FALSE, 0);
    }

    // The USER32 and GDI32 calls the DLL makes while it is unloaded.
    std::vector<std::string> callsOfTheUnloading() {
        spy.clear();
        host.unloadLibrary();
        std::vector<std::string> made;
        for (const host::CallRecord& call : spy.calls()) {
            if (call.function != "GetLastError" && call.function != "SetLastError") {
                made.push_back(call.function);
            }
        }
        return made;
    }
};

// Deleted while its loop ran, the menu waits for the host's message loop; the loop has ended, but the
// unloading comes before the host's loop dispatched again.
TEST_F(UnloadTest, AMenuThatWaitedIsDestroyedAtTheObjectsEndNotAtTheUnloading) {
    auto obj = std::make_unique<host::HostedObject>(host);
    const HMENU file = makePopup(*obj, spy, "File");
    obj->act("Add Item", 10, "Open", "File", "", -1, 1, "");
    enterLoopShowing(file);
    obj->act("Delete Menu", "File", 0);
    endLoop(file);
    EXPECT_TRUE(IsMenu(file)) << "destroyed while the menu code may still use it";
    obj.reset();
    EXPECT_FALSE(IsMenu(file)) << "the object's end made what waited";
    EXPECT_THAT(callsOfTheUnloading(), IsEmpty());
}

TEST_F(UnloadTest, NothingIsLeftWhenBothObjectsHaveEnded) {
    auto first = std::make_unique<host::HostedObject>(host);
    const HMENU file = makePopup(*first, spy, "File");
    first->act("Add Item", 10, "Open", "File", "", -1, 1, "");
    auto second = std::make_unique<host::HostedObject>(host);
    second->act("Create Menu Bar", "Bar");
    second->act("Add Item", 40, "Forty", "Bar", "", -1, 1, "");
    second->act("Assign Menu Bar", "Bar", 0);
    enterLoopShowing(file);
    first->act("Delete Menu", "File", 0);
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
    const HMENU file = makePopup(*obj, spy, "File");
    obj->act("Add Item", 10, "Open", "File", "", -1, 1, "");
    enterLoopShowing(file);
    obj->act("Delete Menu", "File", 0);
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
