#include "frame/editor_menus.h"

#include "platform/win32.h"

#include <span>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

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
    const MenuHandle tree = TreeBuilder().build(menuTree(kind));
    if (!tree.get() || !copyEntries(tree.get(), result.get())) {
        return nullptr;
    }
    return result.release();
}

}  // namespace tarnwick
