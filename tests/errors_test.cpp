// Error reporting: lastError, "On Error", "Error Number" and "Error String".
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tarnwick::test
