// Tarnwick.dll as the host loads it: LoadLibraryA, every export by name, the run-time information
// record and the vocabulary (each ACE's info entry, display string or keyword, parameter titles and
// place in the editor's menus) read through the editor exports.
//
// How a title names an ACE: every item of a kind's menu has a path, the titles of the submenus
// above it and then its own, outermost first ("Stored Menus", "Exclusion Rectangle",
// "Left Side"). A name given to the host is compared with the end of each path, whole titles
// only, the titles joined with "/": "Left Side", "Exclusion Rectangle/Left Side" and
// "Stored Menus/Exclusion Rectangle/Left Side" all compare with that item. Exactly one ACE of the
// kind must match, so a title that appears twice in one kind needs as much of its path as tells
// the two apart: expression "Exclusion Rectangle/Left Side" is 4, "Item Rectangle/Left Side" 19.
// A "/" inside a title stays part of it ("Create/Delete Menus", "From Bitmap/Bank"). An
// expression is also found by its keyword, with or without its "(": "LastPopupItem(".
#pragma once

#include "value.h"

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::host {

// Host type codes of parameters.
inline constexpr uint16_t kIntegerParam = 22;  // conditions and actions
inline constexpr uint16_t kStringParam = 45;
inline constexpr uint16_t kExprIntegerParam = 1;  // expressions
inline constexpr uint16_t kExprStringParam = 3;
inline constexpr uint16_t kStringResultFlag = 1;  // expression flag

struct ParamInfo {
    uint16_t type = 0;     // host type code
    uint16_t titleId = 0;  // from the info entry
    std::string title;     // GetConditionTitle / GetActionTitle / GetExpressionParam
};

struct AceEntry {
    AceKind kind = AceKind::Action;
    int index = 0;
    uint16_t menuId = 0;   // word 0 of the info entry
    uint16_t titleId = 0;  // word 1
    uint16_t flags = 0;
    std::vector<ParamInfo> params;
    std::string display;                // the display string, or an expression's keyword
    std::string menuTitle;              // the text of its item in the editor's menu; empty when no menu offers it
    std::vector<std::string> menuPath;  // the titles of the submenus above that item, outermost first

    bool returnsText() const { return kind == AceKind::Expression && (flags & kStringResultFlag); }
    // Whether parameter k is registered as a text (45 or 3) or an integer (22 or 1); false for
    // codes of neither kind, which isKnownType tells apart.
    bool paramIsText(size_t k) const;
    bool isKnownType(size_t k) const;
    std::string name() const;  // action 6 "Add Item", or action 6 when no title is known
};

class Vocabulary {
  public:
    const std::vector<AceEntry>& entries(AceKind kind) const { return entries_[static_cast<int>(kind)]; }
    const AceEntry& entry(AceKind kind, int index) const;  // HostError when out of range
    // By the editor's menu title, or as much of its menu path as tells it apart ("Exclusion
    // Rectangle/Left Side", the rule above), or, for expressions, the keyword with or
    // without its "(". HostError when nothing or more than one ACE answers to it.
    const AceEntry& find(AceKind kind, std::string_view titleOrKeyword) const;

  private:
    friend class Library;
    std::vector<AceEntry> entries_[3];
};

// The record GetRunObjectInfos fills, as the host reads it.
struct RunObjectInfos {
    void* const* routines[3] = {};  // condition, action and expression routine tables
    uint16_t counts[3] = {};        // numbers of conditions, actions and expressions
    uint8_t record[64] = {};        // the whole record as the DLL left it

    void* const* table(AceKind kind) const { return routines[static_cast<int>(kind)]; }
    int count(AceKind kind) const { return counts[static_cast<int>(kind)]; }
};

class Library {
  public:
    // Loads the DLL and reads its information and vocabulary; HostError when the file or one of
    // the exports the host requires is missing.
    explicit Library(const char* fileName = "Tarnwick.dll");
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    HMODULE module() const { return module_; }
    FARPROC address(std::string_view exportName) const;  // null when the DLL does not export it
    bool exports(std::string_view exportName) const { return address(exportName) != nullptr; }

    // Calls an export with 32-bit arguments and checks that it removed exactly them from the
    // stack (a violation otherwise); HostError when it is not exported.
    uint32_t call(std::string_view exportName, std::initializer_list<uint32_t> args) const;

    const RunObjectInfos& infos() const { return infos_; }
    uint32_t dataSize() const { return dataSize_; }  // GetRunObjectDataSize
    const Vocabulary& vocabulary() const { return vocabulary_; }

    // The exports the host looks up when it loads the DLL.
    static const std::vector<std::string_view>& requiredExports();

  private:
    void readInfos();
    void readVocabulary(AceKind kind);
    void readMenuTitles(AceKind kind, const char* menuExport);
    std::string readText(const char* exportName, std::initializer_list<uint32_t> leadingArgs) const;

    HMODULE module_ = nullptr;
    std::map<std::string, FARPROC, std::less<>> exports_;
    RunObjectInfos infos_;
    uint32_t dataSize_ = 0;
    Vocabulary vocabulary_;
};

// A text item of an ACE menu with the ACE it stands for.
struct AceMenuItem {
    std::vector<std::string> submenus;
    std::string title;
    uint16_t menuId = 0;
    int code = -1;  // what the kind's code-from-menu export gives for the id
};

// Asks the kind's menu export for its menu, walks it, maps every text item's identifier back with
// the kind's code-from-menu export, and destroys the menu. A missing menu is a violation and
// gives no items.
std::vector<AceMenuItem> readAceMenu(const Library& library, AceKind kind);

// Whether a name given to the host compares with the item's path by the rule above.
bool nameMatchesPath(std::string_view name, const std::vector<std::string>& submenus, std::string_view title);

// "Stored Menus/Exclusion Rectangle/Left Side".
std::string joinPath(const std::vector<std::string>& submenus, std::string_view title);

}  // namespace tarnwick::host
