#include "library.h"

#include "checked_call.h"
#include "menu_walk.h"
#include "violations.h"

#include <algorithm>
#include <cstring>

namespace tarnwick::host {
namespace {

constexpr const char* kInfoExports[3] = {"GetConditionInfos", "GetActionInfos", "GetExpressionInfos"};
constexpr const char* kStringExports[3] = {"GetConditionString", "GetActionString", "GetExpressionString"};
constexpr const char* kTitleExports[3] = {"GetConditionTitle", "GetActionTitle", "GetExpressionParam"};
constexpr const char* kMenuExports[3] = {"GetConditionMenu", "GetActionMenu", "GetExpressionMenu"};
constexpr const char* kCodeExports[3] = {"GetConditionCodeFromMenu", "GetActionCodeFromMenu",
                                         "GetExpressionCodeFromMenu"};

// Text buffers handed to the editor exports: this size, then guard bytes that must stay intact.
constexpr uint32_t kTextBufferSize = 1024;
constexpr size_t kGuardSize = 16;
constexpr uint8_t kGuardByte = 0xFD;

template <typename T>
uint32_t word(T* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// The result indexes three-element arrays, so AceKind must keep its values within 0 to 2.
int kindIndex(AceKind kind) {
    return static_cast<int>(kind);
}

}  // namespace

// Expressions use their own pair of type codes, so the same number can mean different things by
// kind. An index past the registered parameters throws std::out_of_range.
bool AceEntry::paramIsText(size_t k) const {
    const uint16_t type = params.at(k).type;
    return kind == AceKind::Expression ? type == kExprStringParam : type == kStringParam;
}

bool AceEntry::isKnownType(size_t k) const {
    const uint16_t type = params.at(k).type;
    return kind == AceKind::Expression ? (type == kExprIntegerParam || type == kExprStringParam)
                                       : (type == kIntegerParam || type == kStringParam);
}

// Uses whatever has been read so far: with a menu title it gives, for example, action 4 "Delete
// Menu". While readVocabulary is still filling the entry, it is just the kind and the number.
std::string AceEntry::name() const {
    std::string text = std::string(kindName(kind)) + " " + std::to_string(index);
    if (!menuTitle.empty()) {
        text += " \"" + menuTitle + "\"";
    } else if (kind == AceKind::Expression && !display.empty()) {
        text += " " + display;
    }
    return text;
}

const AceEntry& Vocabulary::entry(AceKind kind, int index) const {
    const std::vector<AceEntry>& list = entries(kind);
    // The sign is tested before the cast, which would turn -1 into a huge index. The reference
    // returned leads into the vocabulary's own list.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        throw HostError(std::string("there is no ") + kindName(kind) + " " + std::to_string(index));
    }
    return list[static_cast<size_t>(index)];
}

// Looks through the whole list even after a title has matched, to tell a unique title from an
// ambiguous one. Nothing found and more than one found both throw, so a returned entry is
// unambiguous.
const AceEntry& Vocabulary::find(AceKind kind, std::string_view titleOrKeyword) const {
    const AceEntry* found = nullptr;
    int matches = 0;
    for (const AceEntry& ace : entries(kind)) {
        bool match = !ace.menuTitle.empty() && nameMatchesPath(titleOrKeyword, ace.menuPath, ace.menuTitle);
        if (kind == AceKind::Expression && !match) {
            std::string_view keyword = ace.display;
            // An expression's display text may end in an opening bracket: "Count(" is found both
            // as "Count(" and as "Count".
            if (!keyword.empty() && keyword.back() == '(') {
                keyword.remove_suffix(1);
            }
            match = ace.display == titleOrKeyword || keyword == titleOrKeyword;
            // Returns at once, so a keyword wins over a title that matched an earlier entry.
            if (match) {
                return ace;  // keywords are unique, titles need not be
            }
        }
        if (match) {
            found = &ace;
            ++matches;
        }
    }
    const std::string what = std::string(kindName(kind)) + " \"" + std::string(titleOrKeyword) + "\"";
    if (matches > 1) {
        throw HostError("more than one " + what + "; give more of its menu path, or its index");
    }
    if (!found) {
        throw HostError("there is no " + what);
    }
    return *found;
}

const std::vector<std::string_view>& Library::requiredExports() {
    // Loading fails if one of these is absent. The menu exports are left out because
    // readMenuTitles copes without them.
    static const std::vector<std::string_view> names = {
        // run time
        "GetInfos", "GetRunObjectInfos", "GetRunObjectDataSize", "CreateRunObject", "DestroyRunObject",
        "HandleRunObject", "WindowProc", "Initialize", "Free", "DisplayRunObject", "PauseRunObject",
        "ContinueRunObject", "StartApp", "EndApp", "StartFrame", "EndFrame", "GetDebugTree", "GetDebugItem",
        "EditDebugItem",
        // editor, as far as the vocabulary needs it
        "GetConditionInfos", "GetActionInfos", "GetExpressionInfos", "GetConditionString", "GetActionString",
        "GetExpressionString", "GetConditionTitle", "GetActionTitle", "GetExpressionParam"};
    return names;
}

Library::Library(const char* fileName) {
    module_ = LoadLibraryA(fileName);
    if (!module_) {
        throw HostError(std::string("cannot load ") + fileName + " (error " + std::to_string(GetLastError()) + ")");
    }
    // Missing names are gathered over the whole list, so a single error names them all.
    std::string missing;
    for (std::string_view name : requiredExports()) {
        FARPROC address = GetProcAddress(module_, std::string(name).c_str());
        if (!address) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
        exports_.emplace(std::string(name), address);
    }
    if (!missing.empty()) {
        // Needed here because the destructor does not run when a constructor throws.
        FreeLibrary(module_);
        throw HostError(std::string(fileName) + " does not export " + missing);
    }
    // The order matters: readInfos supplies the counts that readVocabulary loops over, and
    // readMenuTitles writes into the entries that readVocabulary has made.
    readInfos();
    for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
        readVocabulary(kind);
        readMenuTitles(kind, kMenuExports[kindIndex(kind)]);
    }
}

// The routine tables and export addresses point into the module, so objects that still have their
// end export to call must be gone before this.
Library::~Library() {
    FreeLibrary(module_);
}

// Names outside the required list are looked up in the module each time, and the result is null
// when the DLL lacks them.
FARPROC Library::address(std::string_view exportName) const {
    auto it = exports_.find(exportName);
    if (it != exports_.end()) {
        return it->second;
    }
    return GetProcAddress(module_, std::string(exportName).c_str());
}

uint32_t Library::call(std::string_view exportName, std::initializer_list<uint32_t> args) const {
    FARPROC function = address(exportName);
    if (!function) {
        throw HostError("Tarnwick.dll does not export " + std::string(exportName));
    }
    const CheckedResult result = checkedStdcall(reinterpret_cast<const void*>(function), args);
    // Each argument is one 4-byte word. With two given and 4 bytes left over, the export removed 4
    // of 8. The returned value is passed on despite the report.
    if (result.leftoverBytes != 0) {
        reportViolation({"export " + std::string(exportName),
                         "removed " + std::to_string(4 * static_cast<int32_t>(args.size()) - result.leftoverBytes) +
                             " bytes of arguments from the stack, " + std::to_string(4 * args.size()) + " given"});
    }
    return result.value;
}

void Library::readInfos() {
    // A nonzero fill makes a field that the DLL leaves unwritten stand out, where zeros could pass
    // for a null table or an empty list.
    std::memset(infos_.record, 0xCC, sizeof infos_.record);
    call("GetRunObjectInfos", {0, word(infos_.record)});
    // The record holds three table pointers at bytes 0, 4 and 8, then three counts at 12, 14 and
    // 16. For k = 2 that is the pointer at 8 and the count at 16.
    for (int k = 0; k < 3; ++k) {
        uint32_t table;
        std::memcpy(&table, infos_.record + 4 * k, sizeof table);
        infos_.routines[k] = reinterpret_cast<void* const*>(static_cast<uintptr_t>(table));
        std::memcpy(&infos_.counts[k], infos_.record + 12 + 2 * k, sizeof infos_.counts[k]);
    }
    dataSize_ = call("GetRunObjectDataSize", {0, 0});
    // HostedObject writes the run header pointer at offset 8 and the flags at 124. A record that
    // covers the whole host header keeps both writes inside it.
    if (dataSize_ < 184) {
        throw HostError("GetRunObjectDataSize gives " + std::to_string(dataSize_) +
                        " bytes, less than the host header's 184");
    }
}

// The buffer's address and its size are appended after the leading arguments, so this suits only
// exports that take those two last.
std::string Library::readText(const char* exportName, std::initializer_list<uint32_t> leadingArgs) const {
    std::vector<char> buffer(kTextBufferSize + kGuardSize, static_cast<char>(kGuardByte));
    std::fill_n(buffer.begin(), kTextBufferSize, '\0');
    std::vector<uint32_t> args(leadingArgs);
    args.push_back(word(buffer.data()));
    args.push_back(kTextBufferSize);
    const CheckedResult result =
        checkedStdcall(reinterpret_cast<const void*>(address(exportName)), args.data(), args.size());
    if (result.leftoverBytes != 0) {
        reportViolation({std::string("export ") + exportName,
                         "left the stack unbalanced by " + std::to_string(result.leftoverBytes) + " bytes"});
    }
    // The last byte offered must still be zero, so a text may have at most 1023 characters. One
    // that fills all 1024 without a terminator is reported even if the guard is intact.
    if (std::any_of(buffer.begin() + kTextBufferSize, buffer.end(),
                    [](char c) { return static_cast<uint8_t>(c) != kGuardByte; }) ||
        buffer[kTextBufferSize - 1] != '\0') {
        reportViolation({std::string("export ") + exportName, "wrote past the end of its text buffer"});
    }
    // The bounded length keeps the read inside the buffer when the terminator is missing.
    return std::string(buffer.data(), strnlen(buffer.data(), kTextBufferSize));
}

void Library::readVocabulary(AceKind kind) {
    const int k = kindIndex(kind);
    std::vector<AceEntry>& list = vocabulary_.entries_[k];
    for (uint32_t i = 0; i < infos_.counts[k]; ++i) {
        AceEntry ace;
        ace.kind = kind;
        ace.index = static_cast<int>(i);
        const auto* entry = reinterpret_cast<const uint16_t*>(static_cast<uintptr_t>(call(kInfoExports[k], {0, i})));
        // An entry must repeat its own index in its first word. A bad one still gets a bare
        // placeholder in the list, since skipping it would shift the index of every later entry.
        if (!entry || entry[0] != i) {
            reportViolation({ace.name(), std::string(kInfoExports[k]) + " gives no info entry for this index"});
            list.push_back(ace);
            continue;
        }
        // The host is given word 2 of the entry; the menu id and title id are the two words before it.
        ace.menuId = entry[-2];
        ace.titleId = entry[-1];
        ace.flags = entry[1];
        const uint16_t count = entry[2];
        // The type codes come first and the title ids follow as a second block. With two
        // parameters the types are words 3 and 4 and the title ids words 5 and 6.
        for (uint16_t p = 0; p < count; ++p) {
            ParamInfo param;
            param.type = entry[3 + p];
            param.titleId = entry[3 + count + p];
            param.title = readText(kTitleExports[k], {0, i, p});
            ace.params.push_back(param);
        }
        ace.display = readText(kStringExports[k], {0, i});
        list.push_back(ace);
    }
}

// The editor's menu for the kind, when the DLL offers it: each text item stands for the ACE that
// the kind's code-from-menu export gives for its identifier, and its text is the ACE's title.
void Library::readMenuTitles(AceKind kind, const char* menuExport) {
    // Without a menu the titles stay empty. Expressions can then still be found by keyword, while
    // conditions and actions need their index.
    if (!exports(menuExport)) {
        return;
    }
    std::vector<AceEntry>& list = vocabulary_.entries_[kindIndex(kind)];
    for (const AceMenuItem& item : readAceMenu(*this, kind)) {
        // The code comes from the DLL, so it is checked before it is used as a list position. The
        // other items are still read after a bad one.
        if (item.code < 0 || static_cast<size_t>(item.code) >= list.size()) {
            reportViolation({std::string("export ") + menuExport, "offers item " + std::to_string(item.menuId) + " \"" +
                                                                      item.title + "\", which names no " +
                                                                      kindName(kind)});
            continue;
        }
        // If two menu items lead to the same ACE, the later one's title and path replace the
        // earlier ones.
        AceEntry& ace = list[static_cast<size_t>(item.code)];
        ace.menuTitle = item.title;
        ace.menuPath = item.submenus;
    }
}

std::vector<AceMenuItem> readAceMenu(const Library& library, AceKind kind) {
    const int k = static_cast<int>(kind);
    HMENU menu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(library.call(kMenuExports[k], {0, 0, 0})));
    if (!menu) {
        reportViolation({std::string("export ") + kMenuExports[k], "gives no menu"});
        return {};
    }
    std::vector<AceMenuItem> items;
    for (const MenuEntry& entry : walkMenu(menu)) {
        if (entry.isSeparator || entry.isSubmenu) {
            continue;
        }
        AceMenuItem item;
        item.submenus = entry.submenus;
        item.title = entry.text;
        item.menuId = static_cast<uint16_t>(entry.id);
        item.code = static_cast<int32_t>(library.call(kCodeExports[k], {0, entry.id}));
        items.push_back(item);
    }
    DestroyMenu(menu);
    return items;
}

bool nameMatchesPath(std::string_view name, const std::vector<std::string>& submenus, std::string_view title) {
    if (name.size() < title.size() || name.substr(name.size() - title.size()) != title) {
        return false;
    }
    name.remove_suffix(title.size());
    for (auto submenu = submenus.rbegin(); !name.empty(); ++submenu) {
        if (submenu == submenus.rend() || name.back() != '/') {
            return false;
        }
        name.remove_suffix(1);
        if (name.size() < submenu->size() || name.substr(name.size() - submenu->size()) != *submenu) {
            return false;
        }
        name.remove_suffix(submenu->size());
    }
    return true;
}

std::string joinPath(const std::vector<std::string>& submenus, std::string_view title) {
    std::string text;
    for (const std::string& submenu : submenus) {
        text += submenu + "/";
    }
    return text += title;
}

}  // namespace tarnwick::host
