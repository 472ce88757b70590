// The DLL as a file the host loads: its export and import tables, the information calls and the
// stubs, checked at the boundary with nothing but LoadLibraryA and GetProcAddress.
#include "expected_vocabulary.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// An int rather than size_t lets the counts compare with the 16-bit words read below without
// mixing signedness, and initialise the int fields of the table list without narrowing.
int countOf(const std::vector<ExpectedAce>& aces) {
    return static_cast<int>(aces.size());
}

// The library is loaded on the first call and the handle kept for the whole run, with no
// FreeLibrary, so pointers taken from it stay usable in later tests. A failed load is kept too:
// null is returned again without another try.
HMODULE tarnwick() {
    static HMODULE module = LoadLibraryA("Tarnwick.dll");
    return module;
}

// An export as a function of its own type (void (*)() converts to and from any function type).
template <typename Function>
Function exported(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(tarnwick(), name)));
}

// A module handle is the address the image is mapped at, so the headers are read in place and each
// relative address in them becomes a pointer by adding that base. The returned reference points
// into the image itself.
const IMAGE_DATA_DIRECTORY& directory(HMODULE module, int entry) {
    auto base = reinterpret_cast<const uint8_t*>(module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    return nt->OptionalHeader.DataDirectory[entry];
}

// Only exports with a name are found here; one exported by ordinal alone has no entry in this
// table.
std::set<std::string> exportedNames(HMODULE module) {
    auto base = reinterpret_cast<const uint8_t*>(module);
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
        base + directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
    // AddressOfNames leads to an array of relative addresses, not of strings, so each entry needs
    // the base added again before it can be read as text.
    auto names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::set<std::string> result;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        result.insert(reinterpret_cast<const char*>(base + names[i]));
    }
    return result;
}

std::set<std::string> importedLibraries(HMODULE module) {
    auto base = reinterpret_cast<const uint8_t*>(module);
    auto import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
        base + directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
    std::set<std::string> result;
    // The import table carries no count; a descriptor whose Name is zero ends it.
    for (; import->Name != 0; ++import) {
        std::string name = reinterpret_cast<const char*>(base + import->Name);
        // Linkers differ in the case they write library names in, so names are raised to upper
        // case to match the allowed list. The unsigned char parameter matters: toupper is
        // undefined for negative values other than EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        result.insert(name);
    }
    return result;
}

// Calls fn with argCount zero arguments and tells how many bytes of arguments it removed from the
// stack: a __stdcall function removes exactly its own.
uint32_t argumentBytesRemovedBy(FARPROC fn, uint32_t argCount, uint32_t* result) {
    uint32_t moved;
    uint32_t returned;
    uint32_t count = argCount;  // the call may change the register that carries it
    // ESI holds the stack pointer from before the pushes, and the called function must preserve
    // it, so the difference afterwards shows what was left behind. EAX is copied to EDI first
    // because it is needed for the subtraction. Restoring ESP from ESI at the end keeps this frame
    // intact even when the function removed the wrong amount. The function pointer sits in EBX,
    // out of the way of ECX, which counts the pushes.
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "movl %[count], %%ecx\n\t"
        "1:\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n\t"
        "pushl $0\n\t"
        "decl %%ecx\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "call *%[fn]\n\t"
        "movl %%eax, %%edi\n\t"
        "movl %%esp, %%eax\n\t"
        "subl %%esi, %%eax\n\t"
        "movl %%esi, %%esp\n\t"
        : "=&a"(moved), "=&D"(returned), [count] "+d"(count)
        : [fn] "b"(fn)
        : "ecx", "esi", "memory", "cc");
    *result = returned;
    // With two arguments, a function that removes all 8 bytes leaves moved at 0, giving 8; one
    // that removes 4 leaves it at -4, giving 4; one that removes none gives 0. The negative values
    // wrap in unsigned arithmetic and the addition wraps them back.
    return moved + 4 * argCount;
}

const std::vector<std::string> kRunTimeExports = {
    "GetInfos",
    "GetRunObjectInfos",
    "GetRunObjectDataSize",
    "CreateRunObject",
    "DestroyRunObject",
    "HandleRunObject",
    "WindowProc",
    "Initialize",
    "Free",
    "DisplayRunObject",
    "PauseRunObject",
    "ContinueRunObject",
    "StartApp",
    "EndApp",
    "StartFrame",
    "EndFrame",
    "GetDebugTree",
    "GetDebugItem",
    "EditDebugItem",
};

// Merged with the run-time names into one set before comparing, so which of the two lists a name
// stands in does not affect the result.
const std::vector<std::string> kEditorExports = {
    "GetObjInfos",
    "GetHelpFileName",
    "GetConditionMenu",
    "GetActionMenu",
    "GetExpressionMenu",
    "GetConditionCodeFromMenu",
    "GetActionCodeFromMenu",
    "GetExpressionCodeFromMenu",
    "GetConditionString",
    "GetActionString",
    "GetExpressionString",
    "GetConditionTitle",
    "GetActionTitle",
    "GetExpressionTitle",
    "GetExpressionParam",
    "GetConditionInfos",
    "GetActionInfos",
    "GetExpressionInfos",
    "GetParameterString",
    "InitParameter",
    "EditParameter",
    "GetProperties",
    "GetObjectRect",
    "CreateObject",
    "GetPropValue",
    "GetPropCheck",
    "GetPropCreateParam",
    "EditProp",
    "IsPropEnabled",
    "ReleaseProperties",
    "UnloadObject",
    "PrepareToWriteObject",
    "CreateFromFile",
    "DuplicateObject",
    "SetTextAlignment",
    "SetTextClr",
    "SetPropValue",
    "SetPropCheck",
    "ReleasePropCreateParam",
    "PutObject",
    "RemoveObject",
    "UpdateFileNames",
    "EditObject",
    "SetTextFont",
    "GetTextFont",
    "IsTransparent",
    "UsesFile",
    "GetTextCaps",
    "GetTextAlignment",
    "GetTextClr",
    "UpdateEditStructure",
    "LoadObject",
    "GetFilters",
    "GetDependencies",
};

TEST(Exports, AreExactlyTheHostsNamesUndecorated) {
    // Fatal on purpose: the lines after it read headers through this handle.
    ASSERT_NE(tarnwick(), nullptr) << "LoadLibraryA failed with " << GetLastError();
    std::set<std::string> expected(kRunTimeExports.begin(), kRunTimeExports.end());
    expected.insert(kEditorExports.begin(), kEditorExports.end());
    // Set equality fails in both directions, for a missing name and for an extra one. A decorated
    // stdcall name such as _Free@4 would count as both.
    EXPECT_EQ(exportedNames(tarnwick()), expected);
    for (const std::string& name : expected) {
        EXPECT_NE(GetProcAddress(tarnwick(), name.c_str()), nullptr) << name;
    }
}

// The check is one-way: an allowed library that is not imported passes, while any other name in
// the import table fails.
TEST(Exports, ImportOnlyTheSystemLibraries) {
    const std::set<std::string> allowed = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL"};
    for (const std::string& library : importedLibraries(tarnwick())) {
        EXPECT_TRUE(allowed.count(library)) << "imports " << library;
    }
}

TEST(Exports, GetInfosAnswersEveryCode) {
    auto getInfos = exported<uint32_t(__stdcall*)(int32_t)>("GetInfos");
    // Indexed by the code passed in; codes outside the table, large or negative, must answer 0.
    const uint32_t expected[] = {0x300, 0, 0x100, 0, 0, 0, 2, 249, 0, 0};
    for (int32_t code = 0; code < 10; ++code) {
        EXPECT_EQ(getInfos(code), expected[code]) << "code " << code;
    }
    EXPECT_EQ(getInfos(1000), 0u);
    EXPECT_EQ(getInfos(-1), 0u);
}

TEST(Exports, GetRunObjectInfosFillsTheRecordAndLeavesByte25) {
    auto getRunObjectInfos = exported<int32_t(__stdcall*)(uint32_t, uint8_t*)>("GetRunObjectInfos");
    uint8_t record[64];
    // The filler is neither zero nor a value expected in a written field, so a byte left alone can
    // be told from one written as zero.
    std::memset(record, 0xAA, sizeof record);
    ASSERT_EQ(getRunObjectInfos(0, record), 1);

    // Low byte first: bytes 20 and 0 at offset 18 read as 20.
    auto word16 = [&](int at) { return uint16_t(record[at] | record[at + 1] << 8); };
    auto word32 = [&](int at) {
        uint32_t value;
        std::memcpy(&value, record + at, 4);
        return value;
    };
    EXPECT_EQ(word16(12), countOf(kExpectedConditions));
    EXPECT_EQ(word16(14), countOf(kExpectedActions));
    EXPECT_EQ(word16(16), countOf(kExpectedExpressions));
    EXPECT_EQ(word16(18), 20);
    EXPECT_EQ(word32(20), 0x80u);
    EXPECT_EQ(record[24], 100);
    EXPECT_EQ(record[25], 0xAA) << "byte 25 belongs to the host";
    EXPECT_EQ(word16(26), 0);
    // The four bytes are followed directly by the next field, not by a terminator, hence the
    // explicit length.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 28), 4), "CNEM");
    EXPECT_EQ(word16(32), 1);
    // The written part ends at byte 33; everything after it must still hold the filler.
    for (int at = 34; at < 64; ++at) {
        EXPECT_EQ(record[at], 0xAA) << "byte " << at;
    }

    const struct {
        int at;
        int count;
    } tables[] = {
        {0, countOf(kExpectedConditions)}, {4, countOf(kExpectedActions)}, {8, countOf(kExpectedExpressions)}};
    for (const auto& table : tables) {
        // The record stores the table's address as a 32-bit word, so this cast relies on a 32-bit
        // process.
        auto routines = reinterpret_cast<void* const*>(word32(table.at));
        for (int i = 0; i < table.count; ++i) {
            EXPECT_NE(routines[i], nullptr) << "table at " << table.at << ", entry " << i;
        }
        // Each table therefore holds one entry more than its count.
        EXPECT_EQ(routines[table.count], nullptr) << "table at " << table.at << " ends with null";
    }
}

TEST(Exports, DataSizeAndDebugTree) {
    auto dataSize = exported<uint32_t(__stdcall*)(uint32_t, uint32_t)>("GetRunObjectDataSize");
    EXPECT_EQ(dataSize(0, 0), 252u);
    auto debugTree = exported<const uint16_t*(__stdcall*)(void*)>("GetDebugTree");
    const uint16_t* tree = debugTree(nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree[0], 0xFFFF);
}

// Each export that takes no object removes exactly its own arguments from the stack and answers
// as the host expects; the value of an export without a result is not checked.
struct StubCase {
    const char* name;
    uint32_t argCount;
    // When false, the result column is only a placeholder; GetDebugTree, for one, returns an
    // address.
    bool hasResult;
    uint32_t result;
};

// Every argument is passed as zero, so a row fits only an export that accepts null pointers and
// zero codes. GetInfos thus answers for code 0, which is 0x300.
const StubCase kStubs[] = {
    {"Initialize", 2, true, 0},        {"Free", 1, true, 0},
    {"DisplayRunObject", 1, true, 0},  {"PauseRunObject", 1, true, 0},
    {"ContinueRunObject", 1, true, 0}, {"HandleRunObject", 1, true, 1},
    {"StartApp", 2, false, 0},         {"EndApp", 2, false, 0},
    {"StartFrame", 3, false, 0},       {"EndFrame", 3, false, 0},
    {"GetDebugItem", 3, false, 0},     {"EditDebugItem", 2, false, 0},
    {"GetInfos", 1, true, 0x300},      {"GetRunObjectDataSize", 2, true, 252},
    {"GetDebugTree", 1, false, 0},
};

TEST(Exports, StubsTakeTheirArgumentsAndAnswer) {
    for (const StubCase& stub : kStubs) {
        FARPROC fn = GetProcAddress(tarnwick(), stub.name);
        // Stops the test here, since the next step would call through a null pointer.
        ASSERT_NE(fn, nullptr) << stub.name;
        uint32_t result = 0;
        EXPECT_EQ(argumentBytesRemovedBy(fn, stub.argCount, &result), 4 * stub.argCount) << stub.name;
        if (stub.hasResult) {
            EXPECT_EQ(result, stub.result) << stub.name;
        }
    }
}

}  // namespace
