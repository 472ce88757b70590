// The vocabulary the host reads: every ACE's info entry, display string or keyword and parameter
// titles against the ACE tables transcribed in expected_vocabulary.h, the info arrays word for
// word, and every routine called once with parameters of its registered kinds.
#include "expected_vocabulary.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using host::AceKind;

struct KindCase {
    AceKind kind;
    const char* name;
    const char* infosExport;
    uint16_t menuBase;
    const std::vector<ExpectedAce>* expected;
};

const KindCase kKinds[] = {
    {AceKind::Condition, "condition", "GetConditionInfos", 26000, &kExpectedConditions},
    {AceKind::Action, "action", "GetActionInfos", 25000, &kExpectedActions},
    {AceKind::Expression, "expression", "GetExpressionInfos", 27000, &kExpectedExpressions},
};

// The info entry the host must find for an ACE: menu id twice, index, flags, count, type codes,
// title ids (base + 1 + index + place for conditions and actions, 0 for expressions).
std::vector<uint16_t> expectedInfoEntry(const KindCase& kind, const ExpectedAce& ace) {
    std::vector<uint16_t> words = {ace.menuId, ace.menuId, static_cast<uint16_t>(ace.index), ace.flags,
                                   static_cast<uint16_t>(ace.params.size())};
    for (const ExpectedParam& param : ace.params) {
        words.push_back(param.type);
    }
    for (size_t place = 0; place < ace.params.size(); ++place) {
        const bool titled = kind.kind != AceKind::Expression;
        words.push_back(titled ? static_cast<uint16_t>(kind.menuBase + 1 + ace.index + place) : 0);
    }
    return words;
}

const uint16_t* infoArrayStart(const KindCase& kind) {
    auto infos = reinterpret_cast<const uint16_t*(__stdcall*)(uint32_t, int32_t)>(
        reinterpret_cast<void (*)()>(testHost().library().address(kind.infosExport)));
    const uint16_t* first = infos(0, 0);
    return first ? first - 2 : nullptr;
}

class RegistryTest : public HostTest {};

TEST_F(RegistryTest, EveryAceReadsAsTheTablesGiveIt) {
    const host::Vocabulary& vocabulary = host.library().vocabulary();
    for (const KindCase& kind : kKinds) {
        const std::vector<host::AceEntry>& entries = vocabulary.entries(kind.kind);
        ASSERT_EQ(entries.size(), kind.expected->size()) << kind.name;
        for (const ExpectedAce& ace : *kind.expected) {
            const host::AceEntry& entry = entries[ace.index];
            const std::string row = std::string(kind.name) + " " + std::to_string(ace.index);
            EXPECT_EQ(entry.menuId, ace.menuId) << row;
            EXPECT_EQ(entry.titleId, ace.menuId) << row;
            EXPECT_EQ(entry.flags, ace.flags) << row;
            EXPECT_EQ(entry.display, ace.display) << row;
            EXPECT_EQ(entry.menuTitle, ace.title ? ace.title : "") << row;
            ASSERT_EQ(entry.params.size(), ace.params.size()) << row;
            for (size_t k = 0; k < ace.params.size(); ++k) {
                EXPECT_EQ(entry.params[k].type, ace.params[k].type) << row << " parameter " << k;
                EXPECT_EQ(entry.params[k].title, ace.params[k].title) << row << " parameter " << k;
            }
        }
    }
}

TEST_F(RegistryTest, InfoArraysHoldTheEntriesBackToBack) {
    for (const KindCase& kind : kKinds) {
        const uint16_t* word = infoArrayStart(kind);
        ASSERT_NE(word, nullptr) << kind.name;
        for (const ExpectedAce& ace : *kind.expected) {
            const std::vector<uint16_t> expected = expectedInfoEntry(kind, ace);
            const std::vector<uint16_t> actual(word, word + expected.size());
            EXPECT_EQ(actual, expected) << kind.name << " " << ace.index;
            word += expected.size();
        }
    }
}

// Rows taken from the tables as they stand, so a slip in the generic checks cannot hide them.
TEST_F(RegistryTest, NamedInfoEntries) {
    struct Row {
        const KindCase& kind;
        int index;
        std::vector<uint16_t> words;
    };
    const Row rows[] = {
        {kKinds[1], 30, {25030, 25030, 30, 0, 0}},
        {kKinds[0], 8, {26008, 26008, 8, 0x220, 4, 22, 22, 45, 45, 26009, 26010, 26011, 26012}},
        {kKinds[2], 16, {27016, 27016, 16, 1, 4, 3, 3, 1, 1, 0, 0, 0, 0}},
        {kKinds[2], 53, {27053, 27053, 53, 1, 0}},
        {kKinds[2], 54, {27054, 27054, 54, 1, 0}},
    };
    for (const Row& row : rows) {
        auto infos = reinterpret_cast<const uint16_t*(__stdcall*)(uint32_t, int32_t)>(
            reinterpret_cast<void (*)()>(host.library().address(row.kind.infosExport)));
        const uint16_t* fromIndex = infos(0, row.index);
        ASSERT_NE(fromIndex, nullptr) << row.kind.name << " " << row.index;
        const std::vector<uint16_t> actual(fromIndex - 2, fromIndex - 2 + row.words.size());
        EXPECT_EQ(actual, row.words) << row.kind.name << " " << row.index;
    }
}

TEST_F(RegistryTest, InfoLookupsEndWithTheArray) {
    for (const KindCase& kind : kKinds) {
        auto infos = reinterpret_cast<const uint16_t*(__stdcall*)(uint32_t, int32_t)>(
            reinterpret_cast<void (*)()>(host.library().address(kind.infosExport)));
        const int count = static_cast<int>(kind.expected->size());
        EXPECT_NE(infos(0, count - 1), nullptr) << kind.name;
        EXPECT_EQ(infos(0, count), nullptr) << kind.name;
        EXPECT_EQ(infos(0, -1), nullptr) << kind.name;
    }
}

TEST_F(RegistryTest, RoutineTablesMatchTheCounts) {
    const host::RunObjectInfos& infos = host.library().infos();
    for (const KindCase& kind : kKinds) {
        const int count = static_cast<int>(kind.expected->size());
        EXPECT_EQ(infos.count(kind.kind), count) << kind.name;
        for (int i = 0; i < count; ++i) {
            EXPECT_NE(infos.table(kind.kind)[i], nullptr) << kind.name << " " << i;
        }
        EXPECT_EQ(infos.table(kind.kind)[count], nullptr) << kind.name;
    }
}

// Every routine once, with zeros and empty texts (no menu has an empty name): the host's checks prove that each reads
// exactly its parameter list, in order and of the registered kinds, and answers as its kind does.
TEST_F(RegistryTest, EveryRoutineReadsExactlyItsParameters) {
    host::HostedObject object;
    for (const KindCase& kind : kKinds) {
        for (const host::AceEntry& ace : host.library().vocabulary().entries(kind.kind)) {
            SCOPED_TRACE(ace.name());
            std::vector<host::Value> args;
            for (size_t k = 0; k < ace.params.size(); ++k) {
                args.push_back(ace.paramIsText(k) ? host::Value("") : host::Value(0));
            }
            switch (kind.kind) {
                case AceKind::Condition:
                    object.callCondition(ace.index, args);
                    break;
                case AceKind::Action:
                    object.callAction(ace.index, args);
                    break;
                case AceKind::Expression:
                    object.callExpression(ace.index, args);
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace tarnwick::test
