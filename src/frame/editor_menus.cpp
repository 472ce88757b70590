#include "frame/editor_menus.h"

#include "platform/win32.h"

#include <span>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

enum class StepKind { Open, Close, Item, Separator };

// One step of a tree: open a submenu with a title, close the innermost one, append an item with
// an ACE's menu id and title, or append a separator.
struct MenuStep {
    StepKind kind;
    uint16_t id;
    const char* text;
};

constexpr MenuStep sub(const char* title) {
    return {StepKind::Open, 0, title};
}
constexpr MenuStep end() {
    return {StepKind::Close, 0, nullptr};
}
constexpr MenuStep item(uint16_t id, const char* title) {
    return {StepKind::Item, id, title};
}
constexpr MenuStep separator() {
    return {StepKind::Separator, 0, nullptr};
}

// The trees keep their nesting visible; condition 2 has no item.
// clang-format off
constexpr MenuStep kConditionTree[] = {
    sub("Stored Menus"),
        item(26003, "Menu Exists"),
        item(26004, "Submenu Exists"),
        separator(),
        item(26005, "Menu is Popup"),
        separator(),
        item(26006, "Menu Auto-Dismisses"),
        item(26007, "Menu is Modeless"),
    end(),
    sub("Menu Items"),
        item(26008, "Item is Enabled"),
        item(26009, "Item is Checked"),
        sub("Item has Icon"),
            item(26010, "Item Icon"),
            item(26011, "Checked Icon"),
            item(26012, "Unchecked Icon"),
        end(),
    end(),
    sub("Popup Menus"),
        item(26001, "On Popup Item Selected"),
        item(26013, "On Item Right-Clicked"),
        separator(),
        item(26014, "Popup is Open"),
    end(),
    sub("Application Menus"),
        item(26015, "On Menu Bar Item Selected"),
        item(26016, "On Window Menu Item Selected"),
    end(),
    separator(),
    sub("Miscellaneous"),
        item(26017, "On Item Rollover"),
    end(),
    sub("Error Handling"),
        item(26000, "On Error"),
    end(),
};

constexpr MenuStep kActionTree[] = {
    sub("Create/Delete Menus"),
        item(25000, "Create Popup Menu"),
        item(25001, "Create Menu Bar"),
        separator(),
        item(25004, "Delete Menu"),
        item(25005, "Delete All Menus"),
    end(),
    sub("Create/Delete Items"),
        item(25006, "Add Item"),
        item(25008, "Add Submenu"),
        item(25009, "Add Separator"),
        item(25010, "Add Line Break"),
        separator(),
        item(25011, "Delete Item"),
    end(),
    separator(),
    sub("Manage Stored Menus"),
        item(25012, "Set Default Item"),
        sub("Set Background Color"),
            item(25013, "Solid Color"),
            item(25037, "Bitmap Pattern"),
        end(),
        item(25014, "Set Auto-Dismiss"),
        item(25015, "Set Modality"),
        item(25016, "Set Checkmark Space"),
        item(25017, "Set Maximum Height"),
        sub("Exclusion Rectangle"),
            item(25018, "Set Exclusion Rectangle"),
            item(25019, "Remove Exclusion Rectangle"),
        end(),
    end(),
    sub("Manage Menu Items"),
        item(25020, "Set Text"),
        item(25021, "Set ID"),
        separator(),
        item(25022, "Set Enabled"),
        item(25023, "Set Check"),
        item(25024, "Set Radio Check"),
        item(25025, "Set Highlight"),
        separator(),
        sub("Item Icons"),
            sub("Icon Bank"),
                item(25034, "Add to Bank"),
                item(25035, "Remove from Bank"),
                item(25036, "Clear Bank"),
            end(),
            separator(),
            sub("Set Item Icon"),
                item(25026, "From OS Icon"),
                item(25027, "From Bitmap/Bank"),
                separator(),
                item(25028, "Remove Item Icon"),
            end(),
            item(25029, "Set Check Icons"),
        end(),
    end(),
    separator(),
    sub("Popup Menus"),
        item(25007, "Display Popup Menu"),
        item(25030, "Close Popup Menu"),
    end(),
    sub("Application Menus"),
        item(25002, "Load Menu Bar"),
        item(25031, "Assign Menu Bar"),
        item(25032, "Remove Menu Bar"),
        separator(),
        item(25003, "Load Window Menu"),
        item(25033, "Revert Window Menu"),
    end(),
    separator(),
};

constexpr MenuStep kExpressionTree[] = {
    sub("Stored Menus"),
        item(27002, "Default Item"),
        item(27047, "Checkmark Space"),
        item(27003, "Maximum Height"),
        sub("Exclusion Rectangle"),
            item(27004, "Left Side"),
            item(27005, "Top Side"),
            item(27006, "Right Side"),
            item(27007, "Bottom Side"),
        end(),
        separator(),
        item(27008, "Stored Menu at"),
        item(27009, "Stored Submenu at"),
        separator(),
        item(27010, "Total Stored Menus"),
        item(27011, "Total Menu Items"),
        item(27012, "Item Grand Total"),
        item(27013, "Total Submenus"),
    end(),
    sub("Menu Items"),
        item(27014, "ID to Position"),
        item(27015, "Position to ID"),
        separator(),
        item(27016, "Text of Item"),
        item(27049, "Accelerator Text"),
        item(27017, "Item Type"),
        item(27018, "Contained Submenu"),
        separator(),
        sub("Item Rectangle"),
            item(27019, "Left Side"),
            item(27020, "Top Side"),
            item(27021, "Right Side"),
            item(27022, "Bottom Side"),
        end(),
        item(27023, "Item at Point"),
    end(),
    sub("Popup Menus"),
        item(27025, "Last Selected Item"),
        item(27024, "Last Popup Menu"),
        separator(),
        item(27048, "Last Right-Clicked Item"),
        item(27054, "Last Right-Clicked Menu"),
    end(),
    sub("Application Menus"),
        item(27026, "Last Selected Menu Bar Item"),
        item(27027, "Last Selected Window Menu Item"),
    end(),
    separator(),
    sub("OS Item Icons"),
        item(27028, "Window Menu Close Button"),
        item(27029, "Window Menu Minimize Button"),
        item(27030, "Window Menu Maximize Button"),
        item(27031, "Window Menu Restore Button"),
        separator(),
        item(27032, "Menu Bar Close Button"),
        item(27033, "MB Close Button, Disabled"),
        item(27034, "Menu Bar Minimize Button"),
        item(27035, "MB Minimize Button, Disabled"),
        item(27036, "Menu Bar Restore Button"),
    end(),
    sub("Window Menu IDs"),
        item(27037, "Close"),
        item(27038, "Minimize"),
        item(27039, "Maximize"),
        item(27040, "Restore"),
        item(27041, "Move"),
        item(27042, "Size"),
        separator(),
        item(27043, "Next Window"),
        item(27044, "Previous Window"),
        item(27045, "Start Menu"),
        item(27046, "Screensaver"),
    end(),
    separator(),
    sub("Miscellaneous"),
        item(27052, "Last Rolled-Over Item"),
        item(27053, "Menu of Rolled-Over Item"),
        separator(),
        item(27050, "Convert Frame to Screen X"),
        item(27051, "Convert Frame to Screen Y"),
    end(),
    sub("Error Handling"),
        item(27000, "Error Number"),
        item(27001, "Error String"),
    end(),
    separator(),
};
// clang-format on

std::span<const MenuStep> treeOf(AceKind kind) {
    switch (kind) {
        case AceKind::Condition:
            return kConditionTree;
        case AceKind::Action:
            return kActionTree;
        default:
            return kExpressionTree;
    }
}

// Owns one menu and everything below it.
class MenuHandle {
  public:
    explicit MenuHandle(HMENU menu = nullptr) : menu_(menu) {}
    MenuHandle(MenuHandle&& other) noexcept : menu_(other.release()) {}
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    ~MenuHandle() {
        if (menu_) {
            DestroyMenu(menu_);
        }
    }
    HMENU get() const { return menu_; }
    HMENU release() {
        HMENU menu = menu_;
        menu_ = nullptr;
        return menu;
    }

  private:
    HMENU menu_;
};

// Walks the steps with a stack of open menus (the root at the bottom) and the titles of the open
// submenus beside it. A submenu belongs to the stack until it is appended to the menu below it.
class TreeBuilder {
  public:
    TreeBuilder() {
        MenuHandle root(CreateMenu());
        open_.push_back(std::move(root));
    }

    // The root, or null when a step failed.
    MenuHandle build(std::span<const MenuStep> steps) {
        bool built = open_.back().get() != nullptr;
        for (const MenuStep& step : steps) {
            if (!built) {
                break;
            }
            built = apply(step);
        }
        if (!built || open_.size() != 1) {
            return MenuHandle();
        }
        return MenuHandle(open_.back().release());
    }

  private:
    bool apply(const MenuStep& step) {
        HMENU top = open_.back().get();
        switch (step.kind) {
            case StepKind::Open: {
                MenuHandle popup(CreatePopupMenu());  // destroyed if the stack cannot take it
                open_.push_back(std::move(popup));
                titles_.push_back(step.text);
                return open_.back().get() != nullptr;
            }
            case StepKind::Close:
                return close();
            case StepKind::Item:
                return AppendMenuA(top, MF_STRING, step.id, step.text);
            default:
                return AppendMenuA(top, MF_SEPARATOR, 0, nullptr);
        }
    }

    bool close() {
        if (titles_.empty()) {
            return false;
        }
        HMENU popup = open_.back().get();
        HMENU below = open_[open_.size() - 2].get();
        if (!AppendMenuA(below, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), titles_.back())) {
            return false;
        }
        open_.back().release();  // the menu below owns it now
        open_.pop_back();
        titles_.pop_back();
        return true;
    }

    std::vector<MenuHandle> open_;
    std::vector<const char*> titles_;
};

// The state flags that AppendMenuA takes back.
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;

// Copies the source's entries into the destination, position by position, submenus included.
bool copyEntries(HMENU source, HMENU destination) {
    const int count = GetMenuItemCount(source);
    if (count < 0) {
        return false;
    }
    for (int position = 0; position < count; ++position) {
        const UINT id = GetMenuItemID(source, position);
        if (id == 0) {
            if (!AppendMenuA(destination, MF_SEPARATOR, 0, nullptr)) {
                return false;
            }
            continue;
        }
        char text[80];
        menuText(source, ItemAddress::atPosition(position), text);
        if (id == static_cast<UINT>(-1)) {
            MenuHandle popup(CreatePopupMenu());
            if (!popup.get() ||
                !AppendMenuA(destination, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(popup.get()), text)) {
                return false;
            }
            if (!copyEntries(GetSubMenu(source, position), popup.release())) {
                return false;
            }
            continue;
        }
        const UINT state = GetMenuState(source, position, MF_BYPOSITION);
        if (state == static_cast<UINT>(-1) || !AppendMenuA(destination, MF_STRING | (state & kStateFlags), id, text)) {
            return false;
        }
    }
    return true;
}

}  // namespace

HMENU newAceMenu(AceKind kind) {
    MenuHandle result(CreatePopupMenu());
    if (!result.get()) {
        return nullptr;
    }
    // Only the copy is handed out; the built tree is destroyed when this returns.
    const MenuHandle tree = TreeBuilder().build(treeOf(kind));
    if (!tree.get() || !copyEntries(tree.get(), result.get())) {
        return nullptr;
    }
    return result.release();
}

}  // namespace tarnwick
