// The store's lookups: names, menu resolution into submenus at any depth, and how the Position
// Method is read.
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// File holds the submenu Recent, Recent holds Deep: both are reached by File's name and their own.
class StoreTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        file = makePopup(obj, spy, "File");
        obj.act("Add Submenu", 1, "Recent", "Recent", "File", "", -1, 1);
        recent = lastMade(spy);
        obj.act("Add Submenu", 2, "Deep", "Deep", "File", "Recent", -1, 1);
        deep = lastMade(spy);
        spy.clear();
    }

    host::HostedObject obj;
    HMENU file = nullptr;
    HMENU recent = nullptr;
    HMENU deep = nullptr;
};

TEST_F(StoreTest, MenuResolutionFindsWholeCaseSensitiveNamesAtAnyDepth) {
    struct Row {
        const char* menu;
        const char* submenu;
        const HMENU* target;  // null: not found
    };
    const Row rows[] = {
        {"File", "", &file},     {"File", "Recent", &recent}, {"File", "Deep", &deep},      {"file", "", nullptr},
        {"File ", "", nullptr},  {"File", "recent", nullptr}, {"File", "Recent ", nullptr}, {"Nope", "", nullptr},
        {"Recent", "", nullptr},  // a submenu is no stored menu
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("menu \"") + row.menu + "\", submenu \"" + row.submenu + "\"");
        spy.clear();
        obj.clearTriggers();
        obj.act("Add Item", 7, "Probe", row.menu, row.submenu, -1, 1, "");
        if (row.target) {
            EXPECT_THAT(reportedErrors(obj), IsEmpty());
            EXPECT_EQ(lastItem(*row.target).text, "Probe");
            DeleteMenu(*row.target, 7, MF_BYCOMMAND);
        } else {
            EXPECT_THAT(reportedErrors(obj), ElementsAre(2));
            EXPECT_EQ(spy.count("InsertMenuA"), 0u);
        }
    }
}

// The empty submenu name always means the stored menu itself, even beside an entry named "".
TEST_F(StoreTest, AnEmptySubmenuNameAlwaysTargetsTheRoot) {
    obj.act("Add Submenu", 3, "", "Unnamed", "File", "", -1, 1);
    const HMENU unnamed = lastMade(spy);
    obj.act("Add Item", 7, "Probe", "File", "", -1, 1, "");
    EXPECT_EQ(lastItem(file).text, "Probe");
    EXPECT_EQ(GetMenuItemCount(unnamed), 0);
    EXPECT_EQ(obj.exprInt("TotalSubmenus(", "File"), 3);
}

// Item addressing: Delete Item reads every non-zero Position Method as by position, Set Text only 1.
TEST_F(StoreTest, PositionMethodTwoIsByPositionOnlyForTheActionsThatSaySo) {
    const HMENU menu = makePopup(obj, spy, "Items");
    appendItems(menu, {10, 30, 0});  // identifier 0 sits at position 2, position 0 holds identifier 10
    spy.clear();

    obj.act("Set Text", 0, 2, "Renamed", "", "Items", "");  // identifier 0: position 2
    EXPECT_EQ(itemAt(menu, 2).text, "Renamed");
    EXPECT_EQ(spy.calls("SetMenuItemInfoA").at(0).arg(2), static_cast<uint32_t>(FALSE));

    obj.act("Delete Item", 0, 2, "Items", "");  // position 0: identifier 10
    EXPECT_EQ(spy.calls("DeleteMenu").at(0).arg(2), static_cast<uint32_t>(MF_BYPOSITION));
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(itemAt(menu, 0).id, 30u);
    EXPECT_EQ(itemAt(menu, 1).text, "Renamed");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

}  // namespace
}  // namespace tarnwick::test
