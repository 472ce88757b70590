/*
 * Fetches the DLL's menus and calls its GetProperties through plain 32-bit argument words.
 * readAceMenu obtains a menu handle from the DLL, flattens it with walkMenu and goes back to the
 * DLL for the code behind each text item. The submenu titles gathered on that walk are what
 * nameMatchesPath and joinPath work on. callGetProperties plants the address of editorRoutine in a
 * header, and the routine hands its arguments back through recordedCalls, which is set only while
 * that call runs.
 */
#include "editor_side.h"

#include "checked_call.h"
#include "violations.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tarnwick::host {
namespace {

// Indexed, like the table below, by the integer value of AceKind, so both must keep that
// enumeration's order.
constexpr const char* kMenuExports[3] = {"GetConditionMenu", "GetActionMenu", "GetExpressionMenu"};
constexpr const char* kCodeExports[3] = {"GetConditionCodeFromMenu", "GetActionCodeFromMenu",
                                         "GetExpressionCodeFromMenu"};

template <typename T>
uint32_t word(T* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// The submenus vector is a shared stack of titles: each level leaves it as it found it, while
// entries only grows.
void walkInto(HMENU menu, std::vector<std::string>& submenus, std::vector<MenuEntry>& entries) {
    // A failed count is -1, so the loop does not run and nothing is added.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MenuEntry entry;
        entry.submenus = submenus;
        entry.id = GetMenuItemID(menu, position);
        entry.state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        // Wine does not end a truncated text: end it at the count returned.
        char text[256];
        const int length = GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        // A failure result of 0 or less gives an empty text; 255 is the most that fits beside the
        // terminator.
        entry.text.assign(text, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)));
        HMENU submenu = GetSubMenu(menu, position);
        entry.isSubmenu = submenu != nullptr;
        entry.isSeparator = !submenu && entry.id == 0;
        entries.push_back(entry);
        if (submenu) {
            submenus.push_back(entries.back().text);
            walkInto(submenu, submenus, entries);
            submenus.pop_back();
        }
    }
}

// The editor routine's calls during one GetProperties; the host's editor runs on one thread.
std::vector<EditorRoutineCall>* recordedCalls = nullptr;

int32_t __stdcall editorRoutine(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) {
    EditorRoutineCall call;
    const uint32_t args[5] = {a1, a2, a3, a4, a5};
    std::copy(std::begin(args), std::end(args), call.args);
    // A zero table address leaves the words at 0; any other must have 16 readable bytes. They are
    // copied now, so the record does not depend on the table's lifetime.
    if (a3 != 0) {
        std::memcpy(call.propertyWords, reinterpret_cast<const void*>(static_cast<uintptr_t>(a3)),
                    sizeof call.propertyWords);
    }
    if (recordedCalls) {
        recordedCalls->push_back(call);
    }
    return 0;
}

}  // namespace

std::string MenuEntry::path() const {
    std::string joined;
    for (const std::string& title : submenus) {
        joined += (joined.empty() ? "" : "/") + title;
    }
    return joined;
}

std::vector<MenuEntry> walkMenu(HMENU menu) {
    std::vector<MenuEntry> entries;
    std::vector<std::string> submenus;
    walkInto(menu, submenus, entries);
    return entries;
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
        // The record keeps the low 16 bits; the export below gets the full identifier.
        item.menuId = static_cast<uint16_t>(entry.id);
        item.code = static_cast<int32_t>(library.call(kCodeExports[k], {0, entry.id}));
        items.push_back(item);
    }
    // Destroys the submenus too; the items hold copies of their titles.
    DestroyMenu(menu);
    return items;
}

// Strips whole titles from the end. With title "Left Side", "Exclusion Rectangle/Left Side"
// shrinks to "Exclusion Rectangle/", then to nothing, and matches; "Rectangle/Left Side" leaves 9
// characters against a 19-character submenu and fails.
bool nameMatchesPath(std::string_view name, const std::vector<std::string>& submenus, std::string_view title) {
    if (name.size() < title.size() || name.substr(name.size() - title.size()) != title) {
        return false;
    }
    name.remove_suffix(title.size());
    for (auto submenu = submenus.rbegin(); !name.empty(); ++submenu) {
        // The end test comes first, since a name longer than the path runs out of submenus.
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

PropertiesOutcome callGetProperties(const Library& library, uint32_t editData) {
    // The header is the host's; only the routine at byte 340 is the DLL's business.
    auto header = std::make_unique<uint8_t[]>(kEditorHeaderSize);
    std::memset(header.get(), 0, kEditorHeaderSize);
    const auto routine = &editorRoutine;
    std::memcpy(header.get() + kEditorRoutineAt, &routine, sizeof routine);

    PropertiesOutcome outcome;
    // Declared after outcome, so it is destroyed first and clears the pointer even if the call
    // throws.
    struct Recording {
        explicit Recording(std::vector<EditorRoutineCall>& calls) { recordedCalls = &calls; }
        ~Recording() { recordedCalls = nullptr; }
    } recording(outcome.calls);
    outcome.result = library.call("GetProperties", {word(header.get()), editData, 0});
    return outcome;
}

}  // namespace tarnwick::host
