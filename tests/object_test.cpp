// The object's life as the host runs it: what CreateRunObject sets up, several objects side by
// side, and the end.
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace tarnwick::test {
namespace {

// RunData's fields after the 184-byte host header, in their documented order.
constexpr size_t kParamReaderAt = 184;
constexpr size_t kLastErrorAt = 196;
constexpr size_t kLastEventIntegersAt[] = {204, 208, 212, 216, 224};

class ObjectTest : public HostTest {};

// The host evaluates an expression's parameter when the expression reads it, so an expression of
// the same object can run inside that read: ItemText$("File", "", LastPopupItem(), 0). The hook
// below stands in the run header for the host's get next expression parameter and runs such a
// nested expression during one read.
namespace nested {
using Service = uint32_t(__stdcall*)(void* rd, uint32_t type, uint32_t paramId);
using ExpressionRoutine = int32_t(__stdcall*)(void* rd, int32_t paramId);
constexpr size_t kRunHeaderAt = 8;
constexpr size_t kNextExpressionParameterAt = 880;

Service hostsNextParameter = nullptr;
ExpressionRoutine routine = nullptr;
int readsBeforeIt = 0;

uint32_t __stdcall nextParameterWithANestedExpression(void* rd, uint32_t type, uint32_t paramId) {
    if (readsBeforeIt-- == 0) {
        routine(rd, 0x1234);
    }
    return hostsNextParameter(rd, type, paramId);
}
}  // namespace nested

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

// A nested expression starts its own reads afresh; when it returns, the outer one goes on with its
// next parameter rather than asking the host for its first one again, and a nested string result
// does not make the outer integer result a string.
TEST_F(ObjectTest, AnExpressionNestedInAnothersParameterLeavesTheOuterOneAsItWas) {
    host::HostedObject object;
    object.act("Create Popup Menu", "File");
    object.act("Add Item", 10, "Open", "File", "", -1, 1, "");
    object.act("Add Item", 11, "Save", "File", "", -1, 1, "");

    uint8_t* runHeader = object.field<uint8_t*>(nested::kRunHeaderAt);
    std::memcpy(&nested::hostsNextParameter, runHeader + nested::kNextExpressionParameterAt, sizeof(void*));
    const nested::Service hook = nested::nextParameterWithANestedExpression;
    std::memcpy(runHeader + nested::kNextExpressionParameterAt, &hook, sizeof hook);
    auto routineOf = [&](const char* keyword) {
        const int index = host.vocabulary().find(host::AceKind::Expression, keyword).index;
        return reinterpret_cast<nested::ExpressionRoutine>(
            host.library().infos().table(host::AceKind::Expression)[index]);
    };

    const struct {
        const char* row;
        const char* nested;
        int readsBefore;  // "next" reads of the outer expression before the one the nested one runs in
    } cases[] = {
        {"an integer one in the item's read", "LastPopupItem(", 1},
        {"an integer one in the submenu's read", "LastPopupItem(", 0},
        {"a string one in the item's read", "LastPopupMenu$(", 1},
        {"a string one in the submenu's read", "LastPopupMenu$(", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        nested::routine = routineOf(c.nested);
        nested::readsBeforeIt = c.readsBefore;
        EXPECT_EQ(object.exprText("ItemText$(", "File", "", 1, 1), "Save");
        nested::readsBeforeIt = c.readsBefore;
        EXPECT_EQ(object.exprInt("PosToID(", "File", "", 1), 11);
    }

    std::memcpy(runHeader + nested::kNextExpressionParameterAt, &nested::hostsNextParameter, sizeof(void*));
}

}  // namespace
}  // namespace tarnwick::test
