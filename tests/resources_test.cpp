// The resources the DLL carries, read back from the loaded module as the host and Windows read
// them: the string table, the two bitmaps, the four raw bytes, the version block and the manifest,
// all in U.S. English.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// MAKELANGID puts the sublanguage above the low ten bits: 1 << 10 | 9 is 0x0409, the same number
// that opens the version table's key 040904E4.
constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The first call loads the DLL and the static keeps the handle for the other tests; a failed load
// is kept as null too. Nothing frees it, so pointers into its resources stay valid.
HMODULE tarnwick() {
    static HMODULE module = LoadLibraryA("Tarnwick.dll");
    return module;
}

// The bytes of one resource, empty when the module has none of that type and id.
std::vector<uint8_t> resourceBytes(LPCSTR type, LPCSTR id) {
    HRSRC found = FindResourceA(tarnwick(), id, type);
    if (!found) {
        return {};
    }
    // LockResource gives a pointer into the loaded module, not an allocation, so there is nothing
    // to release; the bytes are copied out at their exact size.
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(tarnwick(), found)));
    return data ? std::vector<uint8_t>(data, data + SizeofResource(tarnwick(), found)) : std::vector<uint8_t>();
}

// The LONG_PTR carries the caller's vector through the Windows callback. Returning TRUE keeps the
// enumeration going, so a second language would show up as a second element.
BOOL CALLBACK collectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR languages) {
    reinterpret_cast<std::vector<WORD>*>(languages)->push_back(language);
    return TRUE;
}

std::vector<WORD> languagesOf(LPCSTR type, LPCSTR id) {
    std::vector<WORD> languages;
    EnumResourceLanguagesA(tarnwick(), type, id, collectLanguage, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

struct ResourceCase {
    const char* row;
    LPCSTR type;
    LPCSTR id;
};

// Strings are stored in blocks of sixteen, and block id / 16 + 1 holds a given string: ids 0 to 15
// are in resource 1. Manifest id 2 is the one Windows uses for a DLL.
const ResourceCase kResources[] = {
    {"string table block of ids 0-15", RT_STRING, MAKEINTRESOURCEA(1)},
    {"bitmap 400", RT_BITMAP, MAKEINTRESOURCEA(400)},
    {"bitmap 401", RT_BITMAP, MAKEINTRESOURCEA(401)},
    {"raw data 200", RT_RCDATA, MAKEINTRESOURCEA(200)},
    {"version block", RT_VERSION, MAKEINTRESOURCEA(VS_VERSION_INFO)},
    {"manifest", RT_MANIFEST, MAKEINTRESOURCEA(2)},
};

TEST(Resources, EachIsThereOnceInUsEnglish) {
    ASSERT_NE(tarnwick(), nullptr) << "LoadLibraryA failed with " << GetLastError();
    for (const ResourceCase& c : kResources) {
        EXPECT_FALSE(resourceBytes(c.type, c.id).empty()) << c.row;
        // Comparing with a one-element vector rejects a missing resource, another language and an
        // additional language alike.
        EXPECT_EQ(languagesOf(c.type, c.id), std::vector<WORD>{kUsEnglish}) << c.row;
    }
}

// The block holds sixteen counted texts; only ids 1 and 2 have any characters.
TEST(Resources, StringTableHoldsMf2AndTheObjectsName) {
    const std::vector<uint8_t> block = resourceBytes(RT_STRING, MAKEINTRESOURCEA(1));
    std::vector<std::wstring> texts;
    // Each text is a 16-bit character count followed by that many UTF-16 units, without a
    // terminator. Id 0 takes 2 bytes, "MF2" the next 2 + 6, so "Tarnwick" has its count at offset
    // 10.
    for (size_t at = 0; at + 2 <= block.size() && texts.size() < 16;) {
        uint16_t length;
        std::memcpy(&length, &block[at], 2);
        at += 2;
        // A count that reaches past the block ends the test before its text is copied.
        ASSERT_LE(at + 2 * size_t{length}, block.size());
        std::wstring text(length, L'\0');
        std::memcpy(text.data(), &block[at], 2 * size_t{length});
        texts.push_back(text);
        at += 2 * size_t{length};
    }
    ASSERT_EQ(texts.size(), 16u);
    for (size_t id = 0; id < texts.size(); ++id) {
        const wchar_t* expected = id == 1 ? L"MF2" : id == 2 ? L"Tarnwick" : L"";
        EXPECT_EQ(texts[id], expected) << "string " << id;
    }

    char buffer[64];
    // LoadStringA returns the characters copied without the terminator, hence 3 here and 8 below.
    EXPECT_EQ(LoadStringA(tarnwick(), 1, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "MF2");
    EXPECT_EQ(LoadStringA(tarnwick(), 2, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "Tarnwick");
    // Id 16 would be in the next block, resource 2.
    EXPECT_EQ(LoadStringA(tarnwick(), 16, buffer, sizeof buffer), 0) << "nothing past the block";
}

TEST(Resources, TwoIdenticalBitmapsOf32By32With24Bits) {
    const std::vector<uint8_t> first = resourceBytes(RT_BITMAP, MAKEINTRESOURCEA(400));
    const std::vector<uint8_t> second = resourceBytes(RT_BITMAP, MAKEINTRESOURCEA(401));
    ASSERT_GE(first.size(), sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(first, second);
    BITMAPINFOHEADER header;
    std::memcpy(&header, first.data(), sizeof header);
    EXPECT_EQ(header.biWidth, 32);
    // A negative height means the rows are stored top-down; either order is accepted.
    EXPECT_EQ(header.biHeight < 0 ? -header.biHeight : header.biHeight, 32);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    // 32 pixels of 3 bytes make 96, already a multiple of 4, so rows have no padding, and 24-bit
    // pixels need no colour table: 40 + 3072 = 3112 bytes.
    EXPECT_EQ(first.size(), sizeof header + 32 * 32 * 3) << "32 rows of 96 bytes";

    for (int id : {400, 401}) {
        HBITMAP bitmap = LoadBitmapA(tarnwick(), MAKEINTRESOURCEA(id));
        ASSERT_NE(bitmap, nullptr) << "bitmap " << id;
        BITMAP loaded{};
        ASSERT_EQ(GetObjectA(bitmap, sizeof loaded, &loaded), static_cast<int>(sizeof loaded));
        EXPECT_EQ(loaded.bmWidth, 32) << "bitmap " << id;
        EXPECT_EQ(loaded.bmHeight, 32) << "bitmap " << id;
        DeleteObject(bitmap);
    }
}

TEST(Resources, RawDataIsTheFourBytes) {
    EXPECT_EQ(resourceBytes(RT_RCDATA, MAKEINTRESOURCEA(200)), (std::vector<uint8_t>{0x16, 0x25, 0x08, 0x59}));
}

// The string tables of the version block and their texts, read from its raw tree.
struct VersionTexts {
    std::vector<std::wstring> tables;
    std::vector<std::pair<std::wstring, std::wstring>> values;
};

// A node of the tree: length, value length, type (1 for text), key, padding to 4 bytes, value,
// padding, children. The texts hang below StringFileInfo, two levels down.
struct VersionNode {
    // Borrowed from the raw block, which must outlive the node and its children. Offsets in the
    // methods count from here.
    const uint8_t* bytes;
    uint16_t length;
    // Counted in characters for a text value, in bytes for a binary one.
    uint16_t valueLength;
    uint16_t type;

    // Reads six bytes at once, so the caller must know they are there.
    explicit VersionNode(const uint8_t* at) : bytes(at) {
        std::memcpy(&length, at, 2);
        std::memcpy(&valueLength, at + 2, 2);
        std::memcpy(&type, at + 4, 2);
    }
    // Stops at a zero character, after maxChars, or at the node's end, whichever comes first.
    std::wstring textAt(size_t at, size_t maxChars) const {
        std::wstring text;
        for (wchar_t c; text.size() < maxChars && at + 2 <= length && (std::memcpy(&c, bytes + at, 2), c != 0);
             at += 2) {
            text += c;
        }
        return text;
    }
    std::wstring key() const { return textAt(6, SIZE_MAX); }
    // The key's terminator counts before rounding up to 4: VS_VERSION_INFO has 15 characters, so 6
    // + 2 * 16 = 38 becomes 40.
    size_t valueAt() const { return (6 + 2 * (key().size() + 1) + 3) & ~size_t{3}; }
    std::vector<VersionNode> children() const {
        std::vector<VersionNode> nodes;
        // Text lengths are doubled into bytes. A root with its value at 40 and 52 binary bytes has
        // its first child at 92.
        size_t at = (valueAt() + (type == 1 ? 2 * size_t{valueLength} : valueLength) + 3) & ~size_t{3};
        while (at + 6 <= length) {
            VersionNode child(bytes + at);
            // A zero length would leave the offset where it is and loop forever; a child longer
            // than the space left ends the list as well.
            if (child.length == 0 || at + child.length > length) {
                break;
            }
            nodes.push_back(child);
            at = (at + child.length + 3) & ~size_t{3};
        }
        return nodes;
    }
};

// Goes from the root through StringFileInfo to its tables and their strings; other children such
// as VarFileInfo are passed over. The block must hold at least the root's six header bytes.
VersionTexts versionTexts(const std::vector<uint8_t>& raw) {
    VersionTexts texts;
    for (const VersionNode& info : VersionNode(raw.data()).children()) {
        if (info.key() != L"StringFileInfo") {
            continue;
        }
        for (const VersionNode& table : info.children()) {
            texts.tables.push_back(table.key());
            for (const VersionNode& text : table.children()) {
                texts.values.emplace_back(text.key(), text.textAt(text.valueAt(), text.valueLength));
            }
        }
    }
    return texts;
}

TEST(Resources, VersionBlockIs1000WithEmptyTextsInUsEnglish1252) {
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(tarnwick(), path, sizeof path), 0u);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u) << "no version block: " << GetLastError();
    std::vector<uint8_t> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    // The returned pointer leads into info, so the buffer has to stay alive while the fields are
    // read.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    ASSERT_GE(fixedSize, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The high word is the major number and the low word the minor, so this and the zero below
    // mean 1.0.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);

    WORD* translation = nullptr;
    UINT translationSize = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &translationSize));
    ASSERT_EQ(translationSize, 4u) << "one language and code page";
    EXPECT_EQ(translation[0], kUsEnglish);
    EXPECT_EQ(translation[1], 1252);

    // VerQueryValueA finds only names it is given; walking the raw tree shows whichever tables and
    // strings exist.
    const std::vector<uint8_t> raw = resourceBytes(RT_VERSION, MAKEINTRESOURCEA(VS_VERSION_INFO));
    ASSERT_GE(raw.size(), 6u);
    const VersionTexts texts = versionTexts(raw);
    // The key joins language 0409 and code page 04E4, which is 1252 in hexadecimal.
    EXPECT_EQ(texts.tables, std::vector<std::wstring>{L"040904E4"}) << "U.S. English, code page 1252";
    // Without a string the loop below would pass having checked nothing.
    EXPECT_FALSE(texts.values.empty());
    for (const auto& [key, value] : texts.values) {
        EXPECT_EQ(value, L"") << std::string(key.begin(), key.end());
    }
}

TEST(Resources, ManifestAsksForTheInvokersLevel) {
    const std::vector<uint8_t> bytes = resourceBytes(RT_MANIFEST, MAKEINTRESOURCEA(2));
    const std::string manifest(bytes.begin(), bytes.end());
    // The searched text ends after the level, so further attributes may follow it.
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << manifest;
}

}  // namespace
