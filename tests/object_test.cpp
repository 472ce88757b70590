// The object's life as the host runs it: what CreateRunObject sets up, several objects side by
// side, and the end.
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// RunData's fields after the 184-byte host header, in their documented order.
constexpr size_t kParamReaderAt = 184;
constexpr size_t kLastErrorAt = 196;
constexpr size_t kLastEventIntegersAt[] = {204, 208, 212, 216, 224};

class ObjectTest : public HostTest {};

TEST_F(ObjectTest, CreationGivesAReaderAndAnEmptyObject) {
    host::HostedObject object;
    const auto* reader = object.field<const uint32_t*>(kParamReaderAt);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader[0], reinterpret_cast<uintptr_t>(object.runData())) << "the reader's owner is the object";
    EXPECT_NE(reader[1], 0u) << "the reader starts with its first-parameter routine";

    EXPECT_EQ(object.field<int32_t>(kLastErrorAt), 0);
    for (size_t at : kLastEventIntegersAt) {
        EXPECT_EQ(object.field<int32_t>(at), 0) << "byte " << at;
    }
    EXPECT_EQ(object.exprInt("TotalStoredMenus("), 0);
    EXPECT_EQ(object.exprInt("LastError("), 0);
    for (const char* name : {"LastPopupMenu$(", "LastRolloverMenu(", "LastPopupRCMenu("}) {
        EXPECT_EQ(object.exprText(name), "") << name;
    }
    EXPECT_EQ(object.handleRunObject(), 1u);
}

TEST_F(ObjectTest, ObjectsKeepStoresOfTheirOwn) {
    host::HostedObject first;
    host::HostedObject second;
    first.act("Create Popup Menu", "File");
    second.act("Create Popup Menu", "File");  // the same name in another object is no clash
    second.act("Create Menu Bar", "Bar");
    EXPECT_TRUE(first.triggers().empty());
    EXPECT_TRUE(second.triggers().empty());
    EXPECT_EQ(first.exprInt("TotalStoredMenus("), 1);
    EXPECT_EQ(second.exprInt("TotalStoredMenus("), 2);

    first.destroy();
    EXPECT_EQ(second.exprInt("TotalStoredMenus("), 2);
    EXPECT_TRUE(second.cond("Menu Exists", "File"));
}

TEST_F(ObjectTest, TheEndDestroysTheMenusTheObjectMade) {
    HMENU made = nullptr;
    {
        host::HostedObject object;
        object.act("Create Popup Menu", "File");
        ASSERT_EQ(spy.count("CreatePopupMenu"), 1u);
        made = reinterpret_cast<HMENU>(static_cast<uintptr_t>(spy.calls("CreatePopupMenu").at(0).result));
        EXPECT_TRUE(IsMenu(made));
    }
    EXPECT_FALSE(IsMenu(made));
}

TEST_F(ObjectTest, ExpressionsReadTheirParametersAfresh) {
    host::HostedObject object;
    object.act("Create Popup Menu", "File");
    object.act("Add Item", 10, "Open", "File", "", -1, 1, "");
    // Two evaluations in a row each start with the first parameter.
    EXPECT_EQ(object.exprInt("PosToID(", "File", "", 0), 10);
    EXPECT_EQ(object.exprInt("PosToID(", "File", "", 0), 10);
    EXPECT_EQ(object.exprText("ItemText$(", "File", "", 10, 0), "Open");
}

}  // namespace
}  // namespace tarnwick::test
