// Everything the host and its editor read from the DLL's tables, written out as text and compared
// with tests/golden/host_tables.txt: the run-time information record, the routine tables' shape,
// the three info arrays word by word, every display string, keyword and parameter title (with the
// codes around the ends), the editor's three menus with their ids, texts and states, the answers of
// the code-from-menu exports for every id near the ACE ranges, and the object's description. A
// change of the registry's shape must leave this dump as it is.
//
// Tarnwick with extras has a dump of its own (host_tables_extras.txt), and its fixed part must be
// that of the default build: the first 18 / 38 / 55 entries word for word, every item and id of the
// editor's menus, the same object.
//
// TARNWICK_WRITE_GOLDEN=1 writes the dump to the build's golden file instead of comparing.
#include "menu_walk.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tarnwick::host {
namespace {

constexpr const char* kFixedGoldenFile = TARNWICK_GOLDEN_DIR "/host_tables.txt";
constexpr const char* kGoldenFile = TARNWICK_EXTRAS ? TARNWICK_GOLDEN_DIR "/host_tables_extras.txt" : kFixedGoldenFile;

struct KindExports {
    AceKind kind;
    const char* name;
    const char* infos;
    const char* display;
    const char* paramTitle;  // GetConditionTitle, GetActionTitle, GetExpressionParam
    const char* menu;
    const char* codeFromMenu;
};

const KindExports kKinds[] = {
    {AceKind::Condition, "condition", "GetConditionInfos", "GetConditionString", "GetConditionTitle",
     "GetConditionMenu", "GetConditionCodeFromMenu"},
    {AceKind::Action, "action", "GetActionInfos", "GetActionString", "GetActionTitle", "GetActionMenu",
     "GetActionCodeFromMenu"},
    {AceKind::Expression, "expression", "GetExpressionInfos", "GetExpressionString", "GetExpressionParam",
     "GetExpressionMenu", "GetExpressionCodeFromMenu"},
};

template <typename T>
uint32_t word(T* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

Library& library() {
    return test::testHost().library();
}

constexpr char kUnwritten = '\x7F';

// A text buffer for an editor export; what it says afterwards is "(unwritten)" when the export left
// it alone.
struct TextBuffer {
    char bytes[1024];
    TextBuffer() { std::memset(bytes, kUnwritten, sizeof bytes); }
    uint32_t at() { return word(bytes); }
    static constexpr uint32_t size = sizeof bytes;
    std::string said() const {
        if (bytes[0] == kUnwritten) {
            return "(unwritten)";
        }
        std::string quoted(1, '"');
        quoted.append(bytes, strnlen(bytes, sizeof bytes));
        return quoted += '"';
    }
};

std::string displayOf(const char* exportName, uint32_t code) {
    TextBuffer buffer;
    library().call(exportName, {0, code, buffer.at(), TextBuffer::size});
    return buffer.said();
}

std::string titleOf(const char* exportName, uint32_t code, int32_t param) {
    TextBuffer buffer;
    library().call(exportName, {0, code, static_cast<uint32_t>(param), buffer.at(), TextBuffer::size});
    return buffer.said();
}

void dumpRunObjectInfos(std::ostream& out) {
    const RunObjectInfos& infos = library().infos();
    out << "[run object infos]\nbytes 12-35:";
    for (size_t at = 12; at < 36; ++at) {
        out << ' ' << static_cast<int>(infos.record[at]);
    }
    out << '\n';
    for (const KindExports& kind : kKinds) {
        const int count = infos.count(kind.kind);
        std::set<const void*> distinct;
        int nonNull = 0;
        for (int i = 0; i < count; ++i) {
            if (infos.table(kind.kind)[i]) {
                ++nonNull;
                distinct.insert(infos.table(kind.kind)[i]);
            }
        }
        out << kind.name << " routines: " << count << ", " << nonNull << " set, " << distinct.size()
            << " distinct, then " << (infos.table(kind.kind)[count] ? "a routine" : "null") << '\n';
    }
    out << "data size " << library().call("GetRunObjectDataSize", {0, 0}) << '\n';
    out << "GetInfos:";
    for (uint32_t code = 0; code < 12; ++code) {
        out << ' ' << library().call("GetInfos", {code});
    }
    out << '\n';
}

// The whole packed array from the first entry on, one entry to a line.
void dumpInfoArray(std::ostream& out, const KindExports& kind) {
    const int count = library().infos().count(kind.kind);
    const auto* first = reinterpret_cast<const uint16_t*>(library().call(kind.infos, {0, 0}));
    out << "[" << kind.name << " info array]\n";
    if (!first) {
        out << "(none)\n";
        return;
    }
    const uint16_t* word = first - 2;
    for (int i = 0; i < count; ++i) {
        const size_t length = 5 + 2 * size_t{word[4]};
        for (size_t k = 0; k < length; ++k) {
            out << (k ? " " : "") << word[k];
        }
        out << '\n';
        word += length;
    }
}

// Codes from two below the first to two past the last, and codes that only their low 16 bits name.
std::vector<uint32_t> codesAround(int count) {
    std::vector<uint32_t> codes;
    for (int code = -2; code <= count + 1; ++code) {
        codes.push_back(static_cast<uint32_t>(code));
    }
    codes.insert(codes.end(), {0x10000u, 0x10003u, 0xFFFFu, 0x8000u});
    return codes;
}

void dumpTexts(std::ostream& out, const KindExports& kind) {
    const int count = library().infos().count(kind.kind);
    const auto* first = reinterpret_cast<const uint16_t*>(library().call(kind.infos, {0, 0}));
    out << "[" << kind.name << " texts]\n";
    for (uint32_t code : codesAround(count)) {
        const auto* entry = reinterpret_cast<const uint16_t*>(library().call(kind.infos, {0, code}));
        out << static_cast<int32_t>(code) << ": infos ";
        if (entry) {
            out << "+" << (entry - first);
        } else {
            out << "null";
        }
        out << ", display " << displayOf(kind.display, code);
        // Every parameter place that gives a text, and the places past both ends as they answer.
        for (int32_t param = -1; param <= 12; ++param) {
            const std::string title = titleOf(kind.paramTitle, code, param);
            const bool said = title != "(unwritten)" && title != "\"\"";
            if (said || param == -1 || param == 12) {
                out << "\n  " << param << " " << title;
            }
        }
        if (kind.kind == AceKind::Expression) {
            out << "\n  title " << displayOf("GetExpressionTitle", code);
        }
        out << '\n';
    }
}

void dumpMenu(std::ostream& out, const KindExports& kind) {
    out << "[" << kind.name << " menu]\n";
    const auto menu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(library().call(kind.menu, {0, 0, 0})));
    if (!menu) {
        out << "(none)\n";
        return;
    }
    out << "root items " << GetMenuItemCount(menu) << '\n';
    for (const MenuEntry& entry : walkMenu(menu)) {
        out << entry.path() << " | ";
        if (entry.isSeparator) {
            out << "separator";
        } else {
            out << "\"" << entry.text << "\" id " << entry.id;
        }
        out << " state 0x" << std::hex << entry.state << std::dec << (entry.isSubmenu ? " submenu" : "") << '\n';
    }
    DestroyMenu(menu);
}

void dumpCodesFromMenu(std::ostream& out, const KindExports& kind) {
    out << "[" << kind.name << " codes from menu ids 24990-27070, and ids that only their low 16 bits name]\n";
    std::vector<uint32_t> ids;
    for (uint32_t id = 24990; id <= 27070; ++id) {
        ids.push_back(id);
    }
    ids.insert(ids.end(), {0x10000u + 25006u, 0x10000u + 26003u, 0x10000u + 27016u, 0xFFFFFFFFu, 0u});
    for (uint32_t id : ids) {
        const auto code = static_cast<int32_t>(library().call(kind.codeFromMenu, {0, id}));
        if (code != -1) {
            out << id << " " << code << '\n';
        }
    }
}

void dumpObject(std::ostream& out) {
    char buffers[5][256] = {};
    library().call("GetObjInfos",
                   {0, 0, word(buffers[0]), word(buffers[1]), word(buffers[2]), word(buffers[3]), word(buffers[4])});
    out << "[object]\n";
    for (const auto& buffer : buffers) {
        out << "\"" << buffer << "\"\n";
    }
    out << "help \"" << reinterpret_cast<const char*>(library().call("GetHelpFileName", {})) << "\"\n";
}

std::string dump() {
    std::ostringstream out;
    dumpRunObjectInfos(out);
    for (const KindExports& kind : kKinds) {
        dumpInfoArray(out, kind);
        dumpTexts(out, kind);
        dumpMenu(out, kind);
        dumpCodesFromMenu(out, kind);
    }
    dumpObject(out);
    return out.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string fileText(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A dump's lines by section ("[action texts]").
std::map<std::string, std::vector<std::string>> sectionsOf(const std::string& dumped) {
    std::map<std::string, std::vector<std::string>> sections;
    std::string section;
    for (const std::string& line : linesOf(dumped)) {
        if (!line.empty() && line.front() == '[') {
            section = line;
        } else {
            sections[section].push_back(line);
        }
    }
    return sections;
}

// A texts section's lines by code: a code's line and the indented lines below it.
std::map<int, std::vector<std::string>> textsByCode(const std::vector<std::string>& lines) {
    std::map<int, std::vector<std::string>> byCode;
    int code = 0;
    for (const std::string& line : lines) {
        if (line.rfind("  ", 0) != 0) {
            code = std::stoi(line);
        }
        byCode[code].push_back(line);
    }
    return byCode;
}

// Whether every line of `part` comes in `whole`, in the same order.
bool inOrderWithin(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    auto at = whole.begin();
    for (const std::string& line : part) {
        at = std::find(at, whole.end(), line);
        if (at == whole.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

using HostTables = test::HostTest;

TEST_F(HostTables, TheFixedVocabularyIsThatOfTheDefaultBuild) {
    if (!TARNWICK_EXTRAS) {
        GTEST_SKIP() << "the default build is its golden dump";
    }
    const auto fixed = sectionsOf(fileText(kFixedGoldenFile));
    const auto now = sectionsOf(dump());
    ASSERT_FALSE(fixed.empty()) << "cannot read " << kFixedGoldenFile;
    for (const KindExports& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string name = kind.name;
        const std::vector<std::string>& fixedInfos = fixed.at("[" + name + " info array]");
        const std::vector<std::string>& infos = now.at("[" + name + " info array]");
        ASSERT_GT(infos.size(), fixedInfos.size()) << "the extras come after the fixed entries";
        EXPECT_EQ(std::vector<std::string>(infos.begin(), infos.begin() + static_cast<long>(fixedInfos.size())),
                  fixedInfos);
        const auto fixedTexts = textsByCode(fixed.at("[" + name + " texts]"));
        const auto texts = textsByCode(now.at("[" + name + " texts]"));
        for (int code = 0; code < static_cast<int>(fixedInfos.size()); ++code) {
            EXPECT_EQ(texts.at(code), fixedTexts.at(code)) << "code " << code;
        }
        std::vector<std::string> fixedMenu = fixed.at("[" + name + " menu]");
        fixedMenu.erase(fixedMenu.begin());  // the count of the root's items
        EXPECT_TRUE(inOrderWithin(fixedMenu, now.at("[" + name + " menu]"))) << "every item of the editor's menu";
        const std::string codes =
            "[" + name + " codes from menu ids 24990-27070, and ids that only their low 16 bits name]";
        EXPECT_TRUE(inOrderWithin(fixed.at(codes), now.at(codes))) << "every menu id gives its code";
    }
    EXPECT_EQ(now.at("[object]"), fixed.at("[object]"));
}

TEST_F(HostTables, AreThoseOfTheGoldenDump) {
    const std::string now = dump();
    if (const char* write = std::getenv("TARNWICK_WRITE_GOLDEN"); write && std::strcmp(write, "1") == 0) {
        std::ofstream(kGoldenFile, std::ios::binary) << now;
        GTEST_SKIP() << "wrote " << kGoldenFile;
    }
    std::ifstream file(kGoldenFile, std::ios::binary);
    ASSERT_TRUE(file) << "cannot read " << kGoldenFile;
    std::ostringstream golden;
    golden << file.rdbuf();
    const std::vector<std::string> expected = linesOf(golden.str());
    const std::vector<std::string> actual = linesOf(now);
    for (size_t line = 0; line < std::max(expected.size(), actual.size()); ++line) {
        const std::string want = line < expected.size() ? expected[line] : "(end)";
        const std::string got = line < actual.size() ? actual[line] : "(end)";
        ASSERT_EQ(got, want) << "first difference at line " << line + 1 << " of " << kGoldenFile;
    }
}

}  // namespace
}  // namespace tarnwick::host
