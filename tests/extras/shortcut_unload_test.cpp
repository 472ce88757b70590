// The shortcut hook, the help tooltip and the library's unloading (Tarnwick with extras): the hook
// calls into the DLL at every message of the thread, so it must be gone before FreeLibrary unmaps
// the code, and the tooltip's window would outlive the library. The object's end takes the hook off
// with its last enabled menu and destroys its tooltip, and the detach has nothing left to do.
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

using ::testing::IsEmpty;

using ShortcutUnloadTest = UnloadingTest;

TEST_F(ShortcutUnloadTest, TheHookLeavesWithTheLastObjectNotAtTheUnloading) {
    auto first = std::make_unique<host::HostedObject>(host);
    first->act("Build Menu from Outline", "File", 0, "Open\tCtrl+O | 1\n");
    first->act("Enable Shortcuts", "File", 1);
    auto second = std::make_unique<host::HostedObject>(host);
    second->act("Build Menu from Outline", "Edit", 0, "Undo\tCtrl+Z | 5\n");
    second->act("Enable Shortcuts", "Edit", 1);
    ASSERT_EQ(spy.count("SetWindowsHookExA"), 1u);
    first.reset();
    EXPECT_EQ(spy.count("UnhookWindowsHookEx"), 0u) << "the second object's menu is still enabled";
    second.reset();
    EXPECT_EQ(spy.count("UnhookWindowsHookEx"), 1u) << "taken off at the last object's end";

    EXPECT_THAT(callsOfTheUnloading(), IsEmpty());
    // A hook left in the unloaded code would fault at the thread's next message.
    PostMessageA(host.window(), WM_KEYDOWN, 'O', 0);
    host.pumpFor(50);
}

TEST_F(ShortcutUnloadTest, TheTooltipLeavesWithItsObjectNotAtTheUnloading) {
    auto object = std::make_unique<host::HostedObject>(host);
    object->act("Build Menu from Outline", "File", 0, "Open | 1 | | help=\"Opens a file\"\n");
    object->act("Show Help as Tooltips", "File", 1);
    ASSERT_THAT(reportedErrors(*object), IsEmpty());
    const auto window = reinterpret_cast<HWND>(static_cast<uintptr_t>(spy.calls("CreateWindowExA").at(0).result));
    object.reset();
    EXPECT_FALSE(IsWindow(window)) << "destroyed at the object's end";
    EXPECT_THAT(callsOfTheUnloading(), IsEmpty());
}

}  // namespace
}  // namespace tarnwick::test
