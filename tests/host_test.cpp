// The emulated host itself: what it reads from the DLL, how strictly it holds the routines to
// their info entries, triggers and their handlers, string results and buffers, object life and
// the main window. Misbehaving routines are planted in the DLL's routine tables for the time of a
// test, so that every check of the host is seen to fire.
#include "expected_vocabulary.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using host::AceKind;
using host::HostedObject;
using host::Value;
using host::ViolationCollector;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The number is a literal offset in bytes, so it has to follow the DLL's run data whenever fields
// ahead of this one move.
constexpr size_t kLastErrorAt = 196;  // RunData.lastError

// ---- a routine of our own, planted in the DLL's table ----------------------------------------

uint32_t callService(void* rd, size_t offset, uint32_t a, uint32_t b) {
    using Service = uint32_t(__stdcall*)(void*, uint32_t, uint32_t);
    // The way to a service takes two steps: the run data holds a pointer to the run header, and
    // the header holds the service's address at the given byte offset. memcpy reads both, as a
    // byte offset promises neither the alignment nor the type that a cast would need.
    const uint8_t* runHeader;
    std::memcpy(&runHeader, static_cast<const uint8_t*>(rd) + host::kRunHeaderAt, sizeof runHeader);
    Service service;
    std::memcpy(&service, runHeader + offset, sizeof service);
    // The run data goes first in the call because the host finds the calling object by it. The
    // meaning of a and b differs from service to service.
    return service(rd, a, b);
}

// Type 0 asks for an integer. The service takes no parameter number: each call moves on to the
// next parameter, so the order and number of these reads are what the host checks.
uint32_t readInteger(void* rd) {
    return callService(rd, host::kGetParameterAt, 0, 0);
}
// This service asks for a text with 0xFFFFFFFF, while the expression services ask for one with 1.
uint32_t readText(void* rd) {
    return callService(rd, host::kGetParameterAt, 0xFFFFFFFF, 0);
}
// Copies bit 15 into the upper half: 0x1234 stays 0x1234, but 0x8001 becomes 0xFFFF8001. Bits
// above the low 16 are dropped first, so 0xFFFF + 1 gives 0.
uint32_t sext16(uint32_t id) {
    return static_cast<uint32_t>(static_cast<int16_t>(id & 0xFFFF));
}
// Reads the 16-bit flags, adds the bit and writes them back, so that the other flags keep their
// values. The host looks at this bit to tell a text pointer from an integer in an expression's
// result.
void setStringResult(void* rd) {
    uint16_t flags;
    std::memcpy(&flags, static_cast<uint8_t*>(rd) + host::kFlagsAt, sizeof flags);
    flags |= host::kStringResultBit;
    std::memcpy(static_cast<uint8_t*>(rd) + host::kFlagsAt, &flags, sizeof flags);
}

// Replaces entry `index` of a routine table while it lives.
class PlantedRoutine {
  public:
    // The index is not checked, so it must lie inside the table of that kind. The routine must
    // have the signature the host uses for the kind: three arguments for actions and conditions,
    // two for expressions.
    PlantedRoutine(AceKind kind, int index, const void* routine)
        : entry_(const_cast<void**>(testHost().library().infos().table(kind)) + index) {
        // The table may lie in read-only memory, where the write below would fault. The page stays
        // writable afterwards, and the destructor counts on that when it writes the entry back.
        DWORD protection;
        VirtualProtect(entry_, sizeof *entry_, PAGE_READWRITE, &protection);
        // The old entry has to be saved before it is overwritten, or the DLL's own routine would
        // be lost for the tests that follow.
        original_ = *entry_;
        *entry_ = const_cast<void*>(routine);
    }
    // Two plants in the same entry must end in reverse order, as nested scopes make them do.
    // Otherwise the earlier planted routine would be put back last and stay in the table.
    ~PlantedRoutine() { *entry_ = original_; }
    // A copy would put the original back when it ends, while the first object still counts on its
    // routine being planted.
    PlantedRoutine(const PlantedRoutine&) = delete;
    PlantedRoutine& operator=(const PlantedRoutine&) = delete;

  private:
    // Points into the table of the loaded DLL and owns nothing, so the library must stay loaded
    // while the plant lives.
    void** entry_;
    void* original_;
};

// Action 4 "Delete Menu" registers (45 name, 22 delete in memory); condition 3 "Menu Exists"
// (45 name); expression 8 "Stored Menu at" (1 index) with a string result, 9 "Stored Submenu at"
// (3 name, 1 index) with a string result, 10 "Total Stored Menus" without parameters, 4 "Left
// Side" (3 name) with an integer result.

uint32_t __stdcall readsOneTooMany(void* rd, uint32_t, uint32_t) {
    // The first two reads fit the text and the integer of action 4. Only the third goes past the
    // end.
    readText(rd);
    readInteger(rd);
    readInteger(rd);
    return 0;
}
// Leaves the integer unread, which the host can notice only once the routine has returned.
uint32_t __stdcall readsOneTooFew(void* rd, uint32_t, uint32_t) {
    readText(rd);
    return 0;
}
// The number of reads is right and the second fits its entry, so the wrong type of the first is
// the only breach.
uint32_t __stdcall readsIntegerForText(void* rd, uint32_t, uint32_t) {
    readInteger(rd);
    readInteger(rd);
    return 0;
}
// Reads both parameters properly, leaving the result of 1 as the only thing to report.
uint32_t __stdcall actionReturnsOne(void* rd, uint32_t, uint32_t) {
    readText(rd);
    readInteger(rd);
    return 1;
}
uint32_t __stdcall conditionReturnsTwo(void* rd, uint32_t, uint32_t) {
    readText(rd);
    return 2;
}
// With __cdecl the caller removes the arguments, while the host calls routines as __stdcall, where
// the callee does. Three arguments of 4 bytes stay behind, which are the 12 bytes in the expected
// text.
uint32_t __cdecl removesNoArguments(void* rd, uint32_t, uint32_t) {
    readText(rd);
    readInteger(rd);
    return 0;
}
// A handler run by the trigger may call into the DLL again, so parameters have to be read before
// it. Here both reads follow the trigger, and the host counts 0 of 2 at that moment.
uint32_t __stdcall triggersBeforeReading(void* rd, uint32_t, uint32_t) {
    callService(rd, host::kTriggerConditionAt, 0, 0);
    readText(rd);
    readInteger(rd);
    return 0;
}
// Asks for 8 bytes and writes 9 characters without a terminator, so just the '9' lands behind the
// buffer.
uint32_t __stdcall overrunsItsBuffer(void* rd, uint32_t, uint32_t) {
    readText(rd);
    readInteger(rd);
    auto* buffer = reinterpret_cast<char*>(callService(rd, host::kGetStringBufferAt, 0, 8));
    std::memcpy(buffer, "123456789", 9);
    return 0;
}
// Type 1 is a valid text request for this service, so the fault lies in an action calling it at
// all.
uint32_t __stdcall readsWithExpressionService(void* rd, uint32_t, uint32_t) {
    callService(rd, host::kFirstExpressionParameterAt, 1, 0);
    readInteger(rd);
    return 0;
}
// Expression routines get two arguments, the second being the parameter id to hand back to the
// host. The id is sign-extended correctly here but is one too high: 0x7FFF goes back as
// 0xFFFF8000.
uint32_t __stdcall passesAnotherId(void* rd, uint32_t paramId) {
    callService(rd, host::kFirstExpressionParameterAt, 0, sext16(paramId + 1));
    return 0;
}
// The id and the type are right for the integer of expression 8. Only the order is wrong, as the
// first parameter has a service of its own.
uint32_t __stdcall readsNextFirst(void* rd, uint32_t paramId) {
    callService(rd, host::kNextExpressionParameterAt, 0, sext16(paramId));
    return 0;
}
// The second read should go through the next-parameter service. The string flag and the empty text
// make the result itself valid for expression 9, which keeps the repeated call the only breach.
uint32_t __stdcall readsFirstTwice(void* rd, uint32_t paramId) {
    callService(rd, host::kFirstExpressionParameterAt, 1, sext16(paramId));
    callService(rd, host::kFirstExpressionParameterAt, 0, sext16(paramId));
    setStringResult(rd);
    return reinterpret_cast<uintptr_t>("");
}
// 0xFFFFFFFF means text to the service that readText uses, but the expression services know only 0
// and 1.
uint32_t __stdcall readsWithTypeOfActions(void* rd, uint32_t paramId) {
    callService(rd, host::kFirstExpressionParameterAt, 0xFFFFFFFF, sext16(paramId));
    return 0;
}
// Expression 10 has no parameters to read, so the string flag on an integer expression stands
// alone. The literal outlives the call, and the host can still read it after the return.
uint32_t __stdcall integerWithStringFlag(void* rd, uint32_t) {
    setStringResult(rd);
    return reinterpret_cast<uintptr_t>("text");
}
// Reads its parameter properly and returns 5 without the flag, so the host takes the result as an
// integer although expression 8 registers a string.
uint32_t __stdcall textWithoutStringFlag(void* rd, uint32_t paramId) {
    callService(rd, host::kFirstExpressionParameterAt, 0, sext16(paramId));
    return 5;
}
// Hands back the pointer that the host gave for the name. Both parameters are read and the flag is
// set, so the origin of the pointer is all that is wrong.
uint32_t __stdcall returnsItsParameter(void* rd, uint32_t paramId) {
    const uint32_t name = callService(rd, host::kFirstExpressionParameterAt, 1, sext16(paramId));
    callService(rd, host::kNextExpressionParameterAt, 0, sext16(paramId));
    setStringResult(rd);
    return name;
}
// Cuts the id to 16 bits instead of extending it. An id of 0x1234 comes out right all the same,
// but 0x8001 goes back as 0x8001 where 0xFFFF8001 is due.
uint32_t __stdcall passesIdUnextended(void* rd, uint32_t paramId) {
    callService(rd, host::kFirstExpressionParameterAt, 1, paramId & 0xFFFF);
    return 0;
}

// One planted routine with the call that runs it. The arguments must fit the info entry of the
// kind and index, because the host refuses a call that does not fit and the routine would never
// run.
struct MisbehaviourCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* name;
    AceKind kind;
    int index;
    // Kept without a type because the signatures differ between the kinds; the kind decides how
    // the host calls it.
    const void* routine;
    std::vector<Value> args;
    const char* expected;  // part of one violation's text
};

class HostStrictness : public HostTest, public ::testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(HostStrictness, ReportsTheMisbehaviourOfTheRoutine) {
    const MisbehaviourCase& row = GetParam();
    HostedObject object;
    // Made after the object, so that it gathers what the call reports and nothing from the
    // object's creation.
    ViolationCollector collector;
    {
        // The inner block ends the plant before the object is destroyed, and the DLL's own routine
        // is back even when a check below leaves the test early.
        PlantedRoutine planted(row.kind, row.index, row.routine);
        switch (row.kind) {
            case AceKind::Action:
                object.callAction(row.index, row.args);
                break;
            case AceKind::Condition:
                object.callCondition(row.index, row.args);
                break;
            case AceKind::Expression:
                object.callExpression(row.index, row.args);
                break;
        }
    }
    ASSERT_FALSE(collector.violations().empty());
    // One routine may break several rules: passesAnotherId also returns without the string flag
    // that expression 8 needs. The expected text is therefore looked for in the whole description,
    // and the number of violations is left open.
    EXPECT_THAT(collector.describe(), HasSubstr(row.expected));
    // A violation that names a routine must name the planted one. Those without a kind belong to
    // no routine and are passed over.
    for (const host::Violation& violation : collector.violations()) {
        if (violation.kind) {
            EXPECT_EQ(*violation.kind, row.kind) << violation.describe();
            EXPECT_EQ(violation.index, row.index) << violation.describe();
        }
    }
}

// Each row's index picks an entry whose parameters suit the routine, such as action 4 with a text
// and an integer. When adding a row, choose an entry where the routine breaks the wanted rule and
// as few others as possible.
INSTANTIATE_TEST_SUITE_P(
    PlantedRoutines,
    HostStrictness,
    ::testing::Values(MisbehaviourCase{"ReadsTooMany",
                                       AceKind::Action,
                                       4,
                                       reinterpret_cast<const void*>(readsOneTooMany),
                                       {"File", 0},
                                       "read parameter 3, but it has 2"},
                      MisbehaviourCase{"ReadsTooFew",
                                       AceKind::Action,
                                       4,
                                       reinterpret_cast<const void*>(readsOneTooFew),
                                       {"File", 0},
                                       "returned after reading 1 of its 2 parameters"},
                      MisbehaviourCase{"ReadsTheWrongKind",
                                       AceKind::Action,
                                       4,
                                       reinterpret_cast<const void*>(readsIntegerForText),
                                       {"File", 0},
                                       "read parameter 1 as an integer, but its info entry registers type code 45"},
                      MisbehaviourCase{"ActionReturnsNonZero",
                                       AceKind::Action,
                                       4,
                                       reinterpret_cast<const void*>(actionReturnsOne),
                                       {"File", 0},
                                       "an action returns 0"},
                      MisbehaviourCase{"ConditionReturnsTwo",
                                       AceKind::Condition,
                                       3,
                                       reinterpret_cast<const void*>(conditionReturnsTwo),
                                       {"File"},
                                       "a condition returns 1 or 0"},
                      MisbehaviourCase{"LeavesItsArgumentsOnTheStack",
                                       AceKind::Action,
                                       4,
                                       reinterpret_cast<const void*>(removesNoArguments),
                                       {"File", 0},
                                       "removed 0 bytes of arguments from the stack, 12 given"},
                      MisbehaviourCase{"TriggersBeforeReadingItsParameters",
                                       AceKind::Action,
                                       4,
                                       reinterpret_cast<const void*>(triggersBeforeReading),
                                       {"File", 0},
                                       "triggered condition 0 after reading 0 of its 2 parameters"},
                      MisbehaviourCase{"WritesPastItsStringBuffer",
                                       AceKind::Action,
                                       4,
                                       reinterpret_cast<const void*>(overrunsItsBuffer),
                                       {"File", 0},
                                       "wrote past the end of a string buffer of 8 bytes"},
                      MisbehaviourCase{"ActionReadsLikeAnExpression",
                                       AceKind::Action,
                                       4,
                                       reinterpret_cast<const void*>(readsWithExpressionService),
                                       {"File", 0},
                                       "which serves expressions"},
                      MisbehaviourCase{"PassesAnotherParameterId",
                                       AceKind::Expression,
                                       8,
                                       reinterpret_cast<const void*>(passesAnotherId),
                                       {1},
                                       "with parameter id"},
                      MisbehaviourCase{"ReadsTheNextParameterFirst",
                                       AceKind::Expression,
                                       8,
                                       reinterpret_cast<const void*>(readsNextFirst),
                                       {1},
                                       "asked for the next expression parameter before the first"},
                      MisbehaviourCase{"ReadsTheFirstParameterTwice",
                                       AceKind::Expression,
                                       9,
                                       reinterpret_cast<const void*>(readsFirstTwice),
                                       {"File", 1},
                                       "asked for the first expression parameter a second time"},
                      MisbehaviourCase{"ExpressionReadsWithTheActionsTextType",
                                       AceKind::Expression,
                                       8,
                                       reinterpret_cast<const void*>(readsWithTypeOfActions),
                                       {1},
                                       "with type 0xFFFFFFFF; 0 is an integer, 1 a text"},
                      MisbehaviourCase{"IntegerExpressionGivesAString",
                                       AceKind::Expression,
                                       10,
                                       reinterpret_cast<const void*>(integerWithStringFlag),
                                       {},
                                       "gave a string result, but its flags are 0x0"},
                      MisbehaviourCase{"StringExpressionGivesAnInteger",
                                       AceKind::Expression,
                                       8,
                                       reinterpret_cast<const void*>(textWithoutStringFlag),
                                       {1},
                                       "gave an integer result, but its flags are 0x1"},
                      MisbehaviourCase{"ReturnsTheHostsText",
                                       AceKind::Expression,
                                       9,
                                       reinterpret_cast<const void*>(returnsItsParameter),
                                       {"File", 0},
                                       "points into the text of its parameter"}),
    [](const ::testing::TestParamInfo<MisbehaviourCase>& info) { return std::string(info.param.name); });

// The host picks a new parameter id for each expression call, in 16-bit range with bit 15 set
// in about half of them; a routine must pass it on sign-extended.
TEST_F(HostTest, ExpressionParameterIdsVaryAndMustBeSignExtended) {
    HostedObject object;
    // Stays planted for all eight calls. The call below goes by keyword, which has to lead to
    // expression 4 for this routine to run.
    PlantedRoutine planted(AceKind::Expression, 4, reinterpret_cast<const void*>(passesIdUnextended));
    std::vector<uint32_t> ids;
    int highIds = 0;
    for (int call = 0; call < 8; ++call) {
        // A fresh collector for each call ties the number of violations to that call's id.
        ViolationCollector collector;
        object.expr("ExcRectLeft", "File");
        const uint32_t id = object.lastParamId();
        EXPECT_LE(id, 0xFFFFu);
        // Id 0x9000 must bring one violation, since its extended form is 0xFFFF9000. Id 0x1000
        // must bring none, as extending it changes nothing.
        EXPECT_EQ(collector.violations().size(), id >= 0x8000 ? 1u : 0u) << "id " << id << "\n" << collector.describe();
        highIds += id >= 0x8000;
        ids.push_back(id);
    }
    // Both halves of the range must turn up in the eight calls, or the check above would have seen
    // only one of its two outcomes.
    EXPECT_GT(highIds, 0);
    EXPECT_LT(highIds, 8);
    // unique finds only neighbours that are equal, so the ids are sorted first.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "the ids repeat";
}

// Arguments that do not fit the info entry are the test's fault: the routine is not called.
struct ArgumentCase {
    const char* name;
    AceKind kind;
    int index;
    // The braces make a list of values: {7} is one argument with the value 7, and {} is no
    // argument.
    std::vector<Value> args;
};

class HostArguments : public HostTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(HostArguments, AreCheckedAgainstTheInfoEntryBeforeTheCall) {
    const ArgumentCase& row = GetParam();
    HostedObject object;
    ViolationCollector collector;
    // Creating the object may already have made calls that the spy records, and the count at the
    // end must cover the refused call alone.
    spy.clear();
    switch (row.kind) {
        case AceKind::Action:
            object.callAction(row.index, row.args);
            break;
        case AceKind::Condition:
            // A refused call still returns something: false for a condition and the integer 0 for
            // an expression.
            EXPECT_FALSE(object.callCondition(row.index, row.args));
            break;
        case AceKind::Expression:
            EXPECT_EQ(object.callExpression(row.index, row.args), Value(0));
            break;
    }
    // Exactly one violation is wanted, as a host that went on after the refusal would report more.
    ASSERT_EQ(collector.violations().size(), 1u) << collector.describe();
    const host::Violation& violation = collector.violations()[0];
    EXPECT_THAT(violation.what, HasSubstr("the routine was not called"));
    EXPECT_EQ(violation.kind, row.kind);
    EXPECT_EQ(violation.index, row.index);
    // The spy confirms from the outside what the message claims. Counts cannot be negative, so a
    // sum of 0 means that neither function was called.
    EXPECT_EQ(spy.count("CreatePopupMenu") + spy.count("GetMenuStringA"), 0u) << spy.describe();
}

// Action 0 takes one text, so no argument, a second argument and the integer 7 all fail. A number
// written as text, like "-1" for condition 0, is refused and not converted.
INSTANTIATE_TEST_SUITE_P(
    WrongArguments,
    HostArguments,
    ::testing::Values(ArgumentCase{"TooFew", AceKind::Action, 0, {}},
                      ArgumentCase{"TooMany", AceKind::Action, 0, {"File", 1}},
                      ArgumentCase{"IntegerForText", AceKind::Action, 0, {7}},
                      ArgumentCase{"TextForInteger", AceKind::Condition, 0, {"-1"}},
                      ArgumentCase{"ExpressionKinds", AceKind::Expression, 14, {"File", "", "10"}}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

TEST_F(HostTest, TheDllsOwnRoutinesMeetTheContract) {
    // Comes before the object, so that violations during its creation are gathered too.
    ViolationCollector collector;
    HostedObject object;
    object.act("Create Popup Menu", "File");
    // The position -1 followed by 1 appends the item, as the title of the position parameter says.
    object.act("Add Item", 10, "Open", "File", "", -1, 1, "Ctrl+O");
    EXPECT_TRUE(object.cond("Menu Exists", "File"));
    EXPECT_EQ(object.exprInt("TotalStoredMenus"), 1);
    EXPECT_EQ(object.exprText("ItemText$(", "File", "", 10, 0), "Open");
    object.act("Delete Menu", "File", 0);
    // Ends the object here and not at the end of the scope, so that whatever its destruction
    // reports is there for the check below.
    object.destroy();
    EXPECT_TRUE(collector.violations().empty()) << collector.describe();
}

// ---- the vocabulary ---------------------------------------------------------------------------

TEST_F(HostTest, VocabularyIsReadThroughTheExports) {
    // The name before :: is looked up among namespaces and types only, so host:: is the namespace,
    // while host followed by a dot is the fixture's member.
    const host::Vocabulary& vocabulary = host.vocabulary();
    for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
        // The vocabulary and the routine tables must agree in length, or an index found by name
        // could miss its routine.
        EXPECT_EQ(vocabulary.entries(kind).size(), static_cast<size_t>(host.library().infos().count(kind)));
    }
    const host::AceEntry& addItem = vocabulary.entry(AceKind::Action, 6);
    EXPECT_EQ(addItem.menuId, 25006);
    EXPECT_EQ(addItem.menuTitle, "Add Item");
    // Has to stop the test on failure, because params[4] below would otherwise read past the end
    // of a shorter list.
    ASSERT_EQ(addItem.params.size(), 7u);
    EXPECT_EQ(addItem.params[4].title, "Position of New Item (To Append, Put -1 Here and 1 for the Next Param)");
    EXPECT_EQ(addItem.params[4].titleId, 25011);

    const host::AceEntry& itemText = vocabulary.entry(AceKind::Expression, 16);
    EXPECT_EQ(itemText.display, "ItemText$(");
    EXPECT_TRUE(itemText.returnsText());
    EXPECT_EQ(itemText.params[2].title, "Item");
    EXPECT_EQ(itemText.params[2].type, host::kExprIntegerParam);
}

TEST_F(HostTest, AcesAreFoundByTitleOrKeyword) {
    const host::Vocabulary& vocabulary = host.vocabulary();
    EXPECT_EQ(vocabulary.find(AceKind::Condition, "On Error").index, 0);
    EXPECT_EQ(vocabulary.find(AceKind::Action, "Display Popup Menu").index, 7);
    EXPECT_EQ(vocabulary.find(AceKind::Expression, "ItemText$(").index, 16);
    EXPECT_EQ(vocabulary.find(AceKind::Expression, "ItemText$").index, 16);
    EXPECT_EQ(vocabulary.find(AceKind::Expression, "Text of Item").index, 16);
    // Four expressions share the title "Left Side"; their keywords tell them apart.
    EXPECT_THROW(vocabulary.find(AceKind::Expression, "Left Side"), host::HostError);
    EXPECT_EQ(vocabulary.find(AceKind::Expression, "ItemRectLeft").index, 19);
    EXPECT_THROW(vocabulary.find(AceKind::Action, "On Error"), host::HostError);
    EXPECT_THROW(vocabulary.entry(AceKind::Condition, static_cast<int>(kExpectedConditions.size())), host::HostError);
}

// ---- triggers ---------------------------------------------------------------------------------

TEST_F(HostTest, TriggerRunsTheHandlersWhoseConditionHolds) {
    HostedObject object;
    std::vector<std::string> ran;
    // Each handler holds for the error code in its braces, and -1 holds for any. Error 13 below
    // passes over the handler for 183 and runs the other two in the order they were added.
    object.onTrigger("On Error", {183}, [&](HostedObject&) { ran.push_back("183"); });
    // The handler runs while the action is still on the stack, so reading LastError here calls
    // into the DLL a second time.
    object.onTrigger("On Error", {-1},
                     [&](HostedObject& self) { ran.push_back("any " + std::to_string(self.exprInt("LastError"))); });
    object.onTrigger("On Error", {13}, [&](HostedObject&) { ran.push_back("13"); });

    object.act("Create Popup Menu", "");  // an empty name is error 13

    EXPECT_THAT(ran, ElementsAre("any 13", "13"));
    // The record is kept for each trigger and not for each handler: two handlers ran, yet there is
    // one entry.
    ASSERT_EQ(object.triggers().size(), 1u);
    const host::Trigger& trigger = object.triggers()[0];
    EXPECT_EQ(trigger.condition, 0);
    EXPECT_EQ(trigger.during, "action 0 \"Create Popup Menu\"");
    EXPECT_EQ(trigger.field<int32_t>(kLastErrorAt), 13);  // written before the trigger
    // Empties the list that the reference above points into, so trigger must not be used from here
    // on.
    object.clearTriggers();
    EXPECT_TRUE(object.triggers().empty());
}

TEST_F(HostTest, HandlersReEnterTheDllOnAnyObject) {
    HostedObject first;
    HostedObject second;
    // As an application would: when the name is taken, make the menu under another name, and
    // menus in the other object too; its failure triggers the other object's handler, one frame
    // deeper. (An object's own failure inside its "On Error" triggers nothing.)
    int depth = 0;
    int deepest = 0;
    // Both objects share this handler, so depth counts frames across the two of them.
    const auto nested = [&](HostedObject& self) {
        deepest = std::max(deepest, ++depth);
        // Only the outermost run makes menus. The deeper one just records its depth, which keeps
        // the nesting from going on.
        if (depth == 1) {
            // "File 2" is free and succeeds. The first "Mirror" succeeds too, and the second fails
            // with 183 and runs the handler of the other object at depth 2.
            self.act("Create Popup Menu", "File 2");
            second.act("Create Popup Menu", "Mirror");
            second.act("Create Popup Menu", "Mirror");
        }
        --depth;
    };
    first.onTrigger("On Error", {183}, nested);
    second.onTrigger("On Error", {183}, nested);
    // The first call makes the menu and must trigger nothing. The same call again finds the name
    // taken, which is error 183.
    first.act("Create Popup Menu", "File");
    EXPECT_TRUE(first.triggers().empty());
    first.act("Create Popup Menu", "File");

    EXPECT_EQ(deepest, 2);
    EXPECT_TRUE(first.cond("Menu Exists", "File 2"));
    EXPECT_TRUE(second.cond("Menu Exists", "Mirror"));
    EXPECT_FALSE(first.cond("Menu Exists", "Mirror"));
    // One trigger each: the first object failed only on its second "File", the other only on its
    // second "Mirror".
    EXPECT_EQ(first.triggeredConditions(), std::vector<int>({0}));
    ASSERT_EQ(second.triggeredConditions(), std::vector<int>({0}));
    EXPECT_EQ(second.triggers()[0].during, "action 0 \"Create Popup Menu\"");
}

TEST_F(HostTest, AnObjectEndedByItsOwnHandlerEndsAfterTheRoutineReturns) {
    auto object = std::make_unique<HostedObject>();
    object->onTrigger("On Error", {-1}, [](HostedObject& self) {
        // The routine that triggered still has to return through this object's run data, so the
        // host puts the end off until then.
        self.destroy();
        EXPECT_TRUE(self.alive()) << "ended while its routine still runs";
    });
    object->act("Create Popup Menu", "");
    // destroy ends the hosted object and not the C++ one, which can still be asked whether it is
    // alive and throws when it is given more work.
    EXPECT_FALSE(object->alive());
    EXPECT_THROW(object->act("Create Popup Menu", "File"), host::HostError);
}

// ---- string results and buffers ---------------------------------------------------------------

TEST_F(HostTest, StringResultsAreCopiedAndBuffersRecorded) {
    HostedObject object;
    object.act("Create Popup Menu", "File");
    object.act("Add Item", 10, "Open", "File", "", -1, 1, "Ctrl+O");
    // Forgets the buffers asked for so far, so that the sizes below come from the two text
    // expressions alone.
    object.clearStringBufferSizes();

    const Value text = object.expr("ItemText$", "File", "", 10, 0);
    EXPECT_TRUE(text.isText());
    EXPECT_EQ(text, Value("Open"));
    EXPECT_EQ(object.exprText("ItemKeyAccelText$", "File", "", 10, 0), "Ctrl+O");
    // Each size is the length of the text plus its terminator: 4 + 1 for "Open" and 6 + 1 for
    // "Ctrl+O".
    EXPECT_EQ(object.stringBufferSizes(), std::vector<uint32_t>({5, 7}));
    EXPECT_EQ(object.flags() & host::kStringResultBit, host::kStringResultBit);

    const Value count = object.expr("TotalItems", "File", "");
    EXPECT_FALSE(count.isText());
    EXPECT_EQ(count, Value(1));
    EXPECT_EQ(object.flags() & host::kStringResultBit, 0) << "the host clears the flag before each expression";
    // An integer value is not turned into text; asking for it throws.
    EXPECT_THROW(count.text(), host::HostError);
}

TEST_F(HostTest, RunDataCarriesTheHostHeader) {
    HostedObject object;
    const auto* runHeader = object.field<const uint8_t*>(host::kRunHeaderAt);
    ASSERT_NE(runHeader, nullptr);
    HWND window;
    std::memcpy(&window, runHeader + host::kMainWindowAt, sizeof window);
    EXPECT_EQ(window, host.window());
    // Each service's address is read as 32 bits, the size of a pointer in the process these tests
    // run in.
    for (size_t service : {host::kTriggerConditionAt, host::kGetStringBufferAt, host::kFirstExpressionParameterAt,
                           host::kNextExpressionParameterAt, host::kGetParameterAt}) {
        uint32_t routine;
        std::memcpy(&routine, runHeader + service, sizeof routine);
        EXPECT_NE(routine, 0u) << "run header byte " << service;
    }
    EXPECT_EQ(object.flags(), 0);
}

TEST_F(HostTest, ServicesOutsideARoutineAreViolations) {
    HostedObject object;
    ViolationCollector collector;
    // No routine is on the stack between two calls, so there is no parameter to give and the host
    // must report the request.
    callService(object.runData(), host::kGetParameterAt, 0, 0);
    EXPECT_THAT(collector.describe(), HasSubstr("get parameter called while no routine of this object runs"));
    // Without this the next check would search the first violation's text as well.
    collector.clear();
    // A record with the host header of a live object, which is not that object.
    uint8_t stranger[host::kHostHeaderSize];
    // The copied header brings a working pointer to the run header, so the call does reach the
    // service. Only the address differs, which shows that the host knows its records by address
    // and not by content.
    std::memcpy(stranger, object.runData(), sizeof stranger);
    callService(stranger, host::kGetStringBufferAt, 0, 4);
    EXPECT_THAT(collector.describe(), HasSubstr("which is the RunData of no live object"));
}

TEST_F(HostTest, ViolationCollectorRestoresTheHandlerBefore) {
    std::vector<std::string> seen;
    // The earlier handler has to be kept and put back at the end, because the new one refers to a
    // local variable of this test.
    host::ViolationHandler previous =
        host::setViolationHandler([&](const host::Violation& v) { seen.push_back(v.what); });
    {
        ViolationCollector collector;
        host::reportViolation({"subject", "inner"});
        EXPECT_EQ(collector.violations().size(), 1u);
    }
    // Arrives in seen only if the collector's destructor has put the lambda back. "inner" went to
    // the collector and must be missing there.
    host::reportViolation({"subject", "outer"});
    host::setViolationHandler(std::move(previous));
    EXPECT_THAT(seen, ElementsAre("outer"));
}

// ---- the main window --------------------------------------------------------------------------

TEST_F(HostTest, MainWindowIsVisibleWithAWindowMenu) {
    ASSERT_TRUE(IsWindow(host.window()));
    EXPECT_TRUE(IsWindowVisible(host.window()));
    // With FALSE the call gives the window's own copy of the menu, or null for a window without
    // one.
    EXPECT_NE(GetSystemMenu(host.window(), FALSE), nullptr);
    // The default handling of WM_CLOSE would destroy the window. SendMessageA returns once the
    // message has been handled, so the next line sees its outcome.
    SendMessageA(host.window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(host.window())) << "the main window lives as long as the host";
}

// A menu-bar command posted to the main window reaches the DLL's WindowProc through the window
// procedure; the same message handed straight to WindowProc does too.
TEST_F(HostTest, MainWindowMessagesReachTheDllsWindowProc) {
    HostedObject object;
    std::vector<int32_t> seen;
    object.onTrigger("On Menu Bar Item Selected", {-1},
                     [&](HostedObject& self) { seen.push_back(self.exprInt("LastMenuBarItem")); });
    // A zero high word and a zero lParam mark the command as coming from a menu, with 42 as the
    // item's id. Being posted, it waits in the queue until the pump below fetches it.
    PostMessageA(host.window(), WM_COMMAND, 42, 0);
    ASSERT_TRUE(host.pumpUntil([&] { return !seen.empty(); }, 2000));
    // Checked before the second message adds a trigger, and it must stop the test because the
    // first entry is read next.
    ASSERT_EQ(object.triggers().size(), 1u);
    EXPECT_EQ(object.triggers()[0].condition, 15);
    EXPECT_EQ(object.triggers()[0].during, "WindowProc");
    // This path needs no pumping: the handler has run by the time the call returns, so 43 is
    // already in seen.
    EXPECT_EQ(host.forwardToWindowProc(WM_COMMAND, 43, 0), 0u);
    EXPECT_THAT(seen, ElementsAre(42, 43));
}

TEST_F(HostTest, WindowProcedureKeepsTheThreadErrorValue) {
    for (UINT message : {WM_NULL, WM_MENUSELECT, WM_SETTEXT, WM_NCHITTEST}) {
        // Set anew for each message, since a window procedure runs on this thread and any API call
        // inside it could replace the value.
        SetLastError(0xBEEF);
        // WM_SETTEXT reads its lParam as a pointer to text and so needs a real one; the other
        // messages get 0.
        SendMessageA(host.window(), message, 0, message == WM_SETTEXT ? reinterpret_cast<LPARAM>("Tarnwick host") : 0);
        EXPECT_EQ(GetLastError(), 0xBEEFu) << "message " << message;
    }
}

// Lives outside the test because a timer callback is a plain function and cannot capture a local
// variable.
bool timerFired = false;
void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
    timerFired = true;
}

TEST_F(HostTest, PumpUntilWaitsForMessagesAndGivesUp) {
    timerFired = false;
    // Without a window the id argument is ignored and the system picks one, which KillTimer needs
    // later. The callback runs only when the message is dispatched, so it fires only if pumpUntil
    // truly pumps.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, onTimer);
    EXPECT_TRUE(host.pumpUntil([] { return timerFired; }, 2000));
    // A timer repeats until it is killed, and its messages would otherwise keep coming during the
    // second wait.
    KillTimer(nullptr, timer);
    const ULONGLONG start = GetTickCount64();
    // The condition never holds, so only the time limit of 50 ms can end this wait.
    EXPECT_FALSE(host.pumpUntil([] { return false; }, 50));
    // Only the lower bound is checked, as a busy machine may take longer.
    EXPECT_GE(GetTickCount64() - start, 50u);
}

}  // namespace
}  // namespace tarnwick::test
