#include "frame/editor_menus.h"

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

// Walks the steps with a stack of open menus (the popup menu handed out at the bottom) and the
// titles of the open submenus beside it. A submenu belongs to the stack until it is appended to
// the menu below it, so a failed step leaves nothing behind.
class TreeBuilder {
  public:
    TreeBuilder() {
        MenuHandle root(CreatePopupMenu());
        open_.push_back(std::move(root));
    }

    // The root, or null when a step failed.
    HMENU build(std::span<const MenuStep> steps) {
        if (!open_.back().get()) {
            return nullptr;
        }
        for (const MenuStep& step : steps) {
            if (!apply(step)) {
                return nullptr;
            }
        }
        return open_.size() == 1 ? open_.back().release() : nullptr;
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

}  // namespace

HMENU newAceMenu(AceKind kind) {
    return TreeBuilder().build(menuTree(kind));
}

}  // namespace tarnwick
