// A long run of random calls: every condition, action and expression with sensible and hostile
// parameters, interleaved with menu messages about real and made-up handles, and application
// events that call further random ACEs while the object is still inside its own call. After every
// call the store must be consistent; after each object's end no menu it made may be alive but
// those it leaves on purpose, and no brush or bitmap it made but those surviving menus still show.
// Every third life has a second object alive for its middle third, as an application with two
// such objects: the later one is the event target, messages about the earlier one's menus change
// nothing, and the earlier one's end leaves the later one's store and events alone.
//
// The run is seeded and bounded. TARNWICK_SOAK_SEED and TARNWICK_SOAK_CALLS choose another seed
// and a longer run; every failure names the seed and the step, which replay it (a display's keys
// come from a timer, so a replay through many displays may drift). TARNWICK_SOAK_TRACE=1 prints
// every call, and each step after which brushes or bitmaps are left that nothing shows.
#include "support/bitmap_files.h"
#include "support/gdi_ledger.h"
#include "support/store_invariants.h"
#include "support/test_host.h"

#include "contract/run_data.h"
#include "store/gdi_objects.h"
#include "store/stored_menu.h"
#include "wine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::test {
namespace {

constexpr uint32_t kDefaultSeed = 0x7A3C11;
constexpr int kDefaultCalls = 40000;
constexpr int kCallsPerObject = 3000;     // then the object ends and what it leaves is checked (TARNWICK_SOAK_LIFE)
constexpr int kLivesPerSecondObject = 3;  // every third life has a second object for its middle third
constexpr int kMaxDepth = 2;              // application events call ACEs at most this deep
constexpr std::string_view kOnError = "On Error";
constexpr std::string_view kDisplayPopupMenu = "Display Popup Menu";
constexpr std::string_view kDeleteAllMenus = "Delete All Menus";
constexpr std::string_view kRevertWindowMenu = "Revert Window Menu";
constexpr std::string_view kAssignMenuBar = "Assign Menu Bar";
constexpr std::string_view kRemoveMenuBar = "Remove Menu Bar";
constexpr std::string_view kMenuBarItemSelected = "On Menu Bar Item Selected";
// The events an application of the soak handles, in the order their handlers are registered.
constexpr std::string_view kEvents[] = {kOnError,
                                        "On Popup Item Selected",
                                        "On Item Right-Clicked",
                                        kMenuBarItemSelected,
                                        "On Window Menu Item Selected",
                                        "On Item Rollover"};

uint32_t settingFromEnvironment(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 0)) : fallback;
}

// The store as the object holds it, read in place (the DLL and the test are built with one
// compiler and one C++ library).
const RunData& runDataOf(const host::HostedObject& object) {
    return *static_cast<const RunData*>(object.runData());
}

// The hostile values every kind of parameter sometimes gets.
const int32_t kHostileIntegers[] = {INT_MIN, INT_MAX, -1, 0, -2, 65535, 65536, 0x10005, 1 << 24, INT_MIN + 1};

class Soak {
  public:
    Soak(host::EmulatedHost& host, host::CallSpy& spy, uint32_t seed)
        : host_(host), spy_(spy), seed_(seed), random_(seed), files_("tarnwick-soak") {
        bitmap_ = files_.bmp("item.bmp");
        pattern_ = files_.bmp("pattern.bmp", 8, 8, 0x336699, 0xFFFFFF);
        big_ = std::string(64 * 1024, 'x');
        big_[100] = '&';
        big_[200] = '\t';
    }

    std::string where() const {
        std::string text = "seed " + std::to_string(seed_) + ", call " + std::to_string(callNumber_) + " in step " +
                           std::to_string(topLevel_) + " (replay: TARNWICK_SOAK_SEED=" + std::to_string(seed_) +
                           " TARNWICK_SOAK_CALLS=" + std::to_string(topLevel_) + "); last calls:";
        for (const std::string& call : trail_) {
            text += "\n  " + call;
        }
        return text;
    }

    int calls() const { return callNumber_; }
    int displays() const { return displays_; }
    int tracked() const { return tracked_; }
    const std::map<int, int>& triggered() const { return triggered_; }

    // While the soak runs, the window takes system commands as events only: the window menu
    // shown as a popup posts the command chosen in it, and a real move or size would wait for the
    // user and a real close would end the host.
    void guardWindow() {
        running_ = this;
        windowProcedure_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(host_.window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&systemCommandsAsEvents)));
    }
    void unguardWindow() {
        SetWindowLongPtrA(host_.window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProcedure_));
        running_ = nullptr;
    }

    // One object's life: created, `calls` top-level steps, ended, and what it left checked. With
    // `secondFrom` > 0 a second object is created before that step, and the first one ends before
    // step `firstUntil` while the second lives on to the life's end.
    void objectLife(int calls, int secondFrom = 0, int firstUntil = 0) {
        ledger_ = GdiLedger();
        unshownBefore_ = 0;
        store_ = StoreInvariants();
        created_.clear();
        keptRoots_.clear();
        patternBitmaps_.clear();
        leftByEarlier_.clear();
        leftByAnothersDestruction_.clear();
        spy_.clear();
        {
            host::HostedObject first(host_);
            std::optional<host::HostedObject> second;
            begin(first);
            for (int i = 0; i < calls && !::testing::Test::HasFatalFailure(); ++i) {
                if (secondFrom > 0 && i == secondFrom) {
                    begin(second.emplace(host_));
                }
                if (second && i == firstUntil) {
                    end(first);
                    expectTheEventTarget(*second);
                }
                ++topLevel_;
                step(0);
                if (topLevel_ % 250 == 0) {
                    checkWhatTheObjectsHold();
                }
                if (trace_) {
                    const size_t unshown = unshownObjects();
                    if (unshown > unshownBefore_) {
                        std::fprintf(stderr, "LEAK +%u after:\n%s\n", unsigned(unshown - unshownBefore_),
                                     where().c_str());
                    }
                    unshownBefore_ = unshown;
                }
                takeRecords();
                for (host::HostedObject* object : alive_) {
                    object->clearTriggers();
                }
                host_.pump();
                takeRecords();
            }
            while (!alive_.empty()) {
                end(*alive_.front());
            }
        }
        checkWhatTheEndLeft();
        tidyAfterObject();
    }

  private:
    // --- the objects ----------------------------------------------------------------------------

    // A new object: the most recent one, and so the event target. Only the target records menu
    // events; every other object triggering one is a fault.
    void begin(host::HostedObject& object) {
        alive_.push_back(&object);
        target_ = &object;
        registerEvents(object);
        static const int onError = conditionIndex(kOnError);
        object.observeTriggers([this](host::HostedObject& triggering, int condition) {
            ++triggered_[condition];
            ++triggers_;
            if (condition != onError && &triggering != target_) {
                ADD_FAILURE() << "condition " << condition << " triggered on an object that is not the event target; "
                              << where();
            }
        });
    }

    // The object's end. With another object still alive, what it leaves is checked at once: its
    // brushes and bitmaps still allocated must show in a living menu, since no object can release
    // them any more; the end of the life checks them no further.
    void end(host::HostedObject& object) {
        object.clearHandlers();
        checkWhatTheObjectsHold();
        object.destroy();
        takeRecords();
        std::erase(alive_, &object);
        if (target_ == &object) {
            target_ = nullptr;
        }
        if (!alive_.empty()) {
            checkWhatTheEarlierLeft();
        }
    }

    // After the earlier object's end the later one is still the event target and its store holds.
    void expectTheEventTarget(host::HostedObject& object) {
        SCOPED_TRACE(where());
        EXPECT_EQ(target_, &object);
        object.clearTriggers();
        host_.forwardToWindowProc(WM_COMMAND, 5, 0);
        const std::vector<int> conditions = object.triggeredConditions();
        EXPECT_NE(std::find(conditions.begin(), conditions.end(), conditionIndex(kMenuBarItemSelected)),
                  conditions.end())
            << "a menu-bar choice after the earlier object's end";
        object.clearTriggers();
        checkStore();
    }

    // Steps call ACEs of one object alive, chosen anew for each step (the application's events
    // too may call either object).
    host::HostedObject* someObject() {
        return alive_.size() == 1 ? alive_.front() : alive_[below(static_cast<int>(alive_.size()))];
    }

    // --- random choices -------------------------------------------------------------------------

    int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, size_t N>
    T pick(const T (&values)[N]) {
        return values[below(static_cast<int>(N))];
    }

    int32_t hostile() { return pick(kHostileIntegers); }

    std::string menuName() {
        static const char* const names[] = {"Main", "File", "Bar", "Sys", "Tray"};
        if (chance(90)) {
            return names[below(5)];
        }
        static const char* const odd[] = {"", "main", "Main ", "&Main", "\x80\xFF\xE9&\tx"};
        return chance(15) ? big_ : odd[below(5)];
    }
    std::string submenuName() {
        static const char* const names[] = {"", "", "Sub", "Deep", "Tools"};
        if (chance(92)) {
            return names[below(5)];
        }
        static const char* const odd[] = {"sub", "&Sub", "\xA0\xFF", "Sub\t1"};
        return chance(20) ? big_ : odd[below(4)];
    }
    std::string text() {
        static const char* const texts[] = {"Open", "&Save", "Ctrl+O", "", "A\tB", "&&x", "\x80\x81\xFE\xFF", "Exit"};
        return chance(3) ? big_ : texts[below(8)];
    }
    std::string path() {
        switch (below(14)) {
            case 0:
            case 1:
            case 2:
                return bitmap_;
            case 3:
                return pattern_;
            case 4:
                return files_.missing();
            case 5:
                return files_.folder();
            case 6:
                return files_.notABitmap();
            case 7:
                return "";
            case 8:
                return std::to_string(1 + below(3));  // an icon bank slot, where one is meant
            case 9:
                return chance(50) ? "0" : "-1";
            case 10:
                return "4294967297";
            case 11:
                return "C:\\no such folder\\item.bmp";
            case 12:
                return big_;
            default:
                return "\xE9t\xE9.bmp";
        }
    }

    int32_t integerFor(const std::string& title) {
        auto has = [&title](const char* word) { return title.find(word) != std::string::npos; };
        if (chance(8)) {
            return hostile();
        }
        if (has("Position Method")) {
            static const int32_t methods[] = {0, 1, 1, 0, 2, -1};
            return pick(methods);
        }
        if (has("Screen") || has("Coordinate") || has("Mouse") || has("Boundry")) {
            static const int32_t places[] = {-1, 0, 120, 300, 520, -5, 10000};
            return pick(places);
        }
        if (has("Color")) {
            static const int32_t colours[] = {0xFFFFFF, 0x000000, 0x0000FF, 0x00FF00, 0x336699, 0x808080};
            return chance(90) ? pick(colours) : static_cast<int32_t>(random_());
        }
        if (has("OS Icon")) {
            // HBMMENU_CALLBACK (-1), the predefined bitmaps 1 to 11, and values that are none.
            static const int32_t icons[] = {-1, 1, 2, 3, 5, 8, 11, 0, 12, 100, 0x10000};
            return pick(icons);
        }
        if (has("Height")) {
            static const int32_t heights[] = {0, 100, 300, -100};
            return pick(heights);
        }
        if (has("Index") || has("Slot")) {
            static const int32_t slots[] = {1, 2, 3, 0, -1, 100};
            return pick(slots);
        }
        if (has("Delete")) {
            static const int32_t modes[] = {0, 0, 1, 2, 3, -1};
            return pick(modes);
        }
        if (has("Position")) {
            static const int32_t positions[] = {-1, -1, 0, 1, 2, 3, 5, 9};
            return pick(positions);
        }
        if (has("Item") || has("Identifier") || has("ID")) {
            return chance(85) ? 1 + below(12) : pick(kHostileIntegers);
        }
        static const int32_t choices[] = {0, 0, 1, 1, 2, 3, -1};
        return pick(choices);
    }

    std::string stringFor(const std::string& title) {
        auto has = [&title](const char* word) { return title.find(word) != std::string::npos; };
        if (chance(4)) {
            return chance(50) ? text() : path();
        }
        if (has("Text") || has("Accelerator")) {
            return text();
        }
        if (has("Path") || has("Bitmap")) {
            return path();
        }
        if (title.rfind("Submenu", 0) == 0 || has("New Submenu")) {
            return submenuName();
        }
        return menuName();
    }

    std::vector<host::Value> argumentsFor(const host::AceEntry& ace) {
        std::vector<host::Value> args;
        for (size_t k = 0; k < ace.params.size(); ++k) {
            if (ace.paramIsText(k)) {
                args.emplace_back(stringFor(ace.params[k].title));
            } else {
                args.emplace_back(integerFor(ace.params[k].title));
            }
        }
        if (ace.kind == host::AceKind::Action && ace.menuTitle == kDisplayPopupMenu && chance(70)) {
            args[0] = host::Value(storedPopupName());  // most displays show a menu
        }
        return args;
    }

    std::string storedPopupName() {
        std::vector<std::string> names;
        for (const StoredMenu& stored : *runDataOf(*object_).storedMenus) {
            if (stored.isPopup) {
                names.push_back(stored.name);
            }
        }
        return names.empty() ? menuName() : names[below(static_cast<int>(names.size()))];
    }

    // --- the calls ------------------------------------------------------------------------------

    void remember(std::string call) {
        if (call.size() > 160) {
            call.resize(160);
            call += "...";
        }
        if (trace_) {
            std::fprintf(stderr, "%d %s\n", callNumber_, call.c_str());
            std::fflush(stderr);
        }
        trail_.push_back(std::move(call));
        if (trail_.size() > 12) {
            trail_.pop_front();
        }
    }

    static std::string describe(const host::AceEntry& ace, const std::vector<host::Value>& args) {
        std::string text = ace.name();
        text += '(';
        for (size_t k = 0; k < args.size(); ++k) {
            if (k) {
                text += ", ";
            }
            if (args[k].isText() && args[k].text().size() > 40) {
                text += '<';
                text += std::to_string(args[k].text().size());
                text += " bytes>";
            } else {
                text += args[k].describe();
            }
        }
        text += ')';
        return text;
    }

    // One random call at `depth` (0 from the soak itself, more inside the application's events).
    void step(int depth) {
        ++callNumber_;
        host::HostedObject* const outer = object_;
        object_ = someObject();
        const int kind = below(100);
        if (kind < 8) {
            windowMessage();
        } else if (kind < 58) {
            ace(host::AceKind::Action, depth);
        } else if (kind < 74) {
            ace(host::AceKind::Condition, depth);
        } else {
            ace(host::AceKind::Expression, depth);
        }
        checkStore();
        object_ = outer;
    }

    void ace(host::AceKind kind, int depth) {
        const auto& entries = host_.vocabulary().entries(kind);
        const host::AceEntry& entry = entries[below(static_cast<int>(entries.size()))];
        const std::vector<host::Value> args = argumentsFor(entry);
        remember(std::string(depth ? "  in an event: " : "") + objectLabel() + describe(entry, args));
        SCOPED_TRACE(where());
        switch (kind) {
            case host::AceKind::Condition:
                object_->callCondition(entry.index, args);
                break;
            case host::AceKind::Expression:
                object_->callExpression(entry.index, args);
                break;
            case host::AceKind::Action:
                if (entry.menuTitle == kDeleteAllMenus) {
                    keepForgottenMenus();
                }
                if (entry.menuTitle == kDisplayPopupMenu) {
                    display(args);
                } else if (entry.menuTitle == kRevertWindowMenu || entry.menuTitle == kAssignMenuBar ||
                           entry.menuTitle == kRemoveMenuBar) {
                    destroyWindowsMenu(entry, args);
                } else {
                    object_->callAction(entry.index, args);
                }
                break;
        }
    }

    // Revert Window Menu destroys the window menu, and Assign Menu Bar and Remove Menu Bar may
    // destroy the bar that leaves the window (which may be the window menu, or a menu that another
    // object stores or took): every living object may have given these brushes and bitmaps. The
    // object that acts releases what only that menu showed of its own; another object is not told,
    // and keeps what it gave the menu until its own end (the end's check still sees that it goes
    // then).
    void destroyWindowsMenu(const host::AceEntry& entry, const std::vector<host::Value>& args) {
        std::map<uint32_t, std::vector<HMENU>> othersShown;  // a listed handle -> its users alive now
        for (const host::HostedObject* object : alive_) {
            if (object == object_) {
                continue;
            }
            for (const GdiObject& made : *runDataOf(*object).gdiObjects) {
                std::vector<HMENU>& users = othersShown[GdiLedger::word(made.handle)];
                std::copy_if(made.users.begin(), made.users.end(), std::back_inserter(users),
                             [](HMENU user) { return IsMenu(user); });
            }
        }
        object_->callAction(entry.index, args);
        for (const host::HostedObject* object : alive_) {
            if (object == object_) {
                continue;
            }
            for (const GdiObject& made : *runDataOf(*object).gdiObjects) {
                const std::vector<HMENU>& users = othersShown[GdiLedger::word(made.handle)];
                if (!users.empty() &&
                    std::none_of(users.begin(), users.end(), [](HMENU user) { return IsMenu(user); })) {
                    leftByAnothersDestruction_.insert(GdiLedger::word(made.handle));
                    leftByAnothersDestruction_.insert(GdiLedger::word(made.patternBitmap));
                }
            }
        }
    }

    // A menu message as the host forwards its window's messages, about a stored menu's handle,
    // one of its submenus, a menu that no longer exists, or a value that is no menu at all.
    void windowMessage() {
        static const UINT messages[] = {WM_COMMAND, WM_SYSCOMMAND, WM_MENUSELECT, WM_MENURBUTTONUP, WM_MENUCOMMAND};
        const UINT message = pick(messages);
        WPARAM wParam = 0;
        switch (below(4)) {
            case 0:
                wParam = static_cast<WPARAM>(below(6));
                break;
            case 1:
                wParam = MAKEWPARAM(1 + below(12), chance(50) ? 0 : MF_POPUP);
                break;
            case 2:
                wParam = static_cast<WPARAM>(hostile());
                break;
            default:
                wParam = static_cast<WPARAM>(0xF000 + 16 * below(16) + below(3));  // system commands
        }
        // A menu's WM_COMMAND carries no window; one that carries something is a control's.
        const HMENU menu = message == WM_COMMAND && chance(70) ? nullptr : someMenuHandle();
        const LPARAM lParam = reinterpret_cast<LPARAM>(menu);
        remember("WindowProc(" + std::to_string(message) + ", " + std::to_string(wParam) + ", " +
                 std::to_string(lParam) + ")");
        SCOPED_TRACE(where());
        const bool aboutAMenu = message == WM_MENUSELECT || message == WM_MENURBUTTONUP || message == WM_MENUCOMMAND;
        const bool targetHasIt = targetStores(menu, message == WM_MENUCOMMAND);
        const int triggersBefore = triggers_;
        host_.forwardToWindowProc(message, wParam, lParam);
        if (aboutAMenu && !targetHasIt) {
            EXPECT_EQ(triggers_, triggersBefore) << "a message about a menu that the event target does not store";
        }
    }

    // Whether the event target stores the menu (a choice may also come from a named submenu).
    bool targetStores(HMENU menu, bool orAsSubmenu) const {
        if (!target_) {
            return false;
        }
        for (const StoredMenu& stored : *runDataOf(*target_).storedMenus) {
            if (stored.menu == menu) {
                return true;
            }
            for (const SubmenuEntry& entry : stored.submenus) {
                if (orAsSubmenu && entry.menu == menu) {
                    return true;
                }
            }
        }
        return false;
    }

    // "earlier: " or "later: " before a call while two objects live.
    std::string objectLabel() const {
        if (alive_.size() < 2) {
            return "";
        }
        return object_ == target_ ? "later: " : "earlier: ";
    }

    // With two objects, a handle of either store.
    HMENU someMenuHandle() {
        std::vector<HMENU> handles;
        for (const host::HostedObject* object : alive_) {
            for (const StoredMenu& stored : *runDataOf(*object).storedMenus) {
                handles.push_back(stored.menu);
                for (const SubmenuEntry& entry : stored.submenus) {
                    handles.push_back(entry.menu);
                }
            }
        }
        const int choice = below(10);
        if (choice < 6 && !handles.empty()) {
            return handles[below(static_cast<int>(handles.size()))];
        }
        if (choice < 8 && !created_.empty()) {
            auto it = created_.begin();
            std::advance(it, below(static_cast<int>(created_.size())));
            return *it;  // possibly destroyed
        }
        return choice == 8 ? nullptr : reinterpret_cast<HMENU>(static_cast<uintptr_t>(hostile()));
    }

    // The application's events: each calls up to two random ACEs of the object, to a bounded depth.
    void registerEvents(host::HostedObject& object) {
        for (std::string_view condition : kEvents) {
            // The item identifier alone, or the identifier and the menu.
            const bool itemOnly = condition == kOnError || condition == kMenuBarItemSelected ||
                                  condition == "On Window Menu Item Selected";
            std::vector<host::Value> args = itemOnly ? std::vector<host::Value>{-1} : std::vector<host::Value>{-1, ""};
            object.onTrigger(condition, args, [this](host::HostedObject&) {
                if (depth_ >= kMaxDepth || !chance(45)) {
                    return;
                }
                ++depth_;
                const int count = 1 + below(2);
                for (int i = 0; i < count; ++i) {
                    step(depth_);
                }
                --depth_;
            });
        }
    }

    // --- popup displays -------------------------------------------------------------------------

    // Shows the menu for real; a thread timer moves through it with keys and closes it after a few
    // ticks, so every display ends on its own. A change of the foreground would close the menus
    // that suites running beside this one show on the same display, so SetForegroundWindow (whose
    // answer the object does not read) is answered by the spy.
    void display(const std::vector<host::Value>& args) {
        if (args[11].integer() == 1) {
            spy_.failCall("SetForegroundWindow", 1, TRUE, 0);
        }
        if (host::runsUnderWine() && displayDepth_ > 0 && isEmptyPopup(args[0].text())) {
            // Wine's TrackPopupMenuEx never returns for an empty menu shown while another menu
            // is tracked (EndMenu cannot end it either): the spy answers as for a dismissal.
            spy_.failCall("TrackPopupMenuEx", 1, TRUE, 0);
        }
        if (displayDepth_++ == 0) {
            ticks_ = 0;
            timer_ = SetTimer(nullptr, 0, 10, onTick);
        }
        ++displays_;
        if (trace_) {
            traceMenu(args[0].text());
        }
        object_->callAction(kDisplayPopupMenu, args);
        if (--displayDepth_ == 0) {
            KillTimer(nullptr, timer_);
            timer_ = 0;
            if (ticks_ > kWatchdogTicks) {
                ADD_FAILURE() << "a display stayed open for " << ticks_ << " ticks; " << where();
            }
        }
        spy_.clearFailures();  // those of a display that stopped before it came to them
    }

    static constexpr int kWatchdogTicks = 300;

    bool isEmptyPopup(const std::string& name) const {
        for (const StoredMenu& stored : *runDataOf(*object_).storedMenus) {
            if (stored.name == name) {
                return stored.isPopup && GetMenuItemCount(stored.menu) == 0;
            }
        }
        return false;
    }

    void traceMenu(const std::string& name) {
        for (const StoredMenu& stored : *runDataOf(*object_).storedMenus) {
            if (stored.name != name) {
                continue;
            }
            MENUINFO info{};
            info.cbSize = sizeof info;
            info.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_BACKGROUND;
            GetMenuInfo(stored.menu, &info);
            std::fprintf(stderr, "  menu %p popup %d style %lx maxheight %u brush %p items %d\n",
                         static_cast<void*>(stored.menu), stored.isPopup, info.dwStyle, info.cyMax,
                         static_cast<void*>(info.hbrBack), GetMenuItemCount(stored.menu));
            for (int i = 0; i < GetMenuItemCount(stored.menu); ++i) {
                MENUITEMINFOA item{};
                item.cbSize = sizeof item;
                item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_BITMAP | MIIM_CHECKMARKS;
                GetMenuItemInfoA(stored.menu, i, TRUE, &item);
                std::fprintf(stderr, "    item %d type %x state %x id %u sub %p bmp %p %p %p\n", i, item.fType,
                             item.fState, item.wID, static_cast<void*>(item.hSubMenu),
                             static_cast<void*>(item.hbmpItem), static_cast<void*>(item.hbmpChecked),
                             static_cast<void*>(item.hbmpUnchecked));
            }
        }
    }

    static LRESULT CALLBACK systemCommandsAsEvents(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        Soak* soak = running_;
        if (message == WM_SYSCOMMAND || message == WM_CLOSE) {
            if (message == WM_SYSCOMMAND) {
                soak->host_.forwardToWindowProc(message, wParam, lParam);
            }
            return 0;
        }
        return CallWindowProcA(soak->windowProcedure_, window, message, wParam, lParam);
    }

    static void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
        Soak* soak = running_;
        if (!soak || soak->displayDepth_ == 0) {
            return;
        }
        const int tick = ++soak->ticks_;
        const HWND window = soak->host_.window();
        if (tick > 6) {
            const BOOL ended = EndMenu();
            if (tick % 100 == 0) {
                std::fprintf(stderr, "soak: tick %d, EndMenu %d, error %lu\n", tick, ended, GetLastError());
            }
            return;
        }
        static const UINT keys[] = {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_RETURN, VK_ESCAPE};
        PostMessageA(window, WM_KEYDOWN, soak->pick(keys), 0);
    }

    // --- what the store must hold -----------------------------------------------------------------

    // The menus the DLL made, and the bitmaps of its pattern brushes, from the spy's records.
    void takeRecords() {
        if (depth_ > 0 || displayDepth_ > 0) {
            return;
        }
        for (const host::CallRecord& call : spy_.calls()) {
            if ((call.function == "CreatePopupMenu" || call.function == "CreateMenu") && call.result &&
                !call.injected) {
                created_.insert(reinterpret_cast<HMENU>(static_cast<uintptr_t>(call.result)));
            } else if (call.function == "TrackPopupMenuEx") {
                ++tracked_;
            } else if (call.function == "CreatePatternBrush" && call.result) {
                patternBitmaps_.insert({call.result, call.arg(0)});
            }
        }
        ledger_.take(spy_);
        store_.take(spy_);
        spy_.clear();
    }

    void checkStore() {
        for (const host::HostedObject* object : alive_) {
            if (!::testing::Test::HasFatalFailure()) {
                ASSERT_TRUE(store_.hold(*object, spy_)) << where();
            }
        }
    }

    // Delete All Menus in a mode that destroys nothing, or after a failing DestroyMenu, leaves
    // the menus it forgets alive: those may survive the object.
    void keepForgottenMenus() {
        const RunData& rd = runDataOf(*object_);
        const auto keep = [this](const auto& records) {
            for (const auto& record : records) {
                keptRoots_.insert(record.menu);
            }
        };
        keep(*rd.storedMenus);
        keep(*rd.ownedMenus);
    }

    // Every menu at and below `menu`.
    static void collectMenus(HMENU menu, std::set<HMENU>& menus) {
        if (!menu || !IsMenu(menu) || !menus.insert(menu).second) {
            return;
        }
        const int count = GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            collectMenus(GetSubMenu(menu, i), menus);
        }
    }

    std::set<HMENU> survivingMenus() const {
        std::set<HMENU> menus;
        collectMenus(GetMenu(host_.window()), menus);
        collectMenus(GetSystemMenu(host_.window(), FALSE), menus);
        for (HMENU root : keptRoots_) {
            collectMenus(root, menus);
        }
        return menus;
    }

    // What surviving menus show: backgrounds, item bitmaps and check-mark bitmaps, with the
    // bitmaps of the pattern brushes among them.
    std::set<uint32_t> shownObjects(const std::set<HMENU>& menus) const {
        std::set<uint32_t> shown;
        for (HMENU menu : menus) {
            MENUINFO info{};
            info.cbSize = sizeof info;
            info.fMask = MIM_BACKGROUND;
            if (GetMenuInfo(menu, &info) && info.hbrBack) {
                shown.insert(GdiLedger::word(info.hbrBack));
            }
            const int count = GetMenuItemCount(menu);
            for (int i = 0; i < count; ++i) {
                MENUITEMINFOA item{};
                item.cbSize = sizeof item;
                item.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
                if (GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item)) {
                    for (const void* handle :
                         {static_cast<const void*>(item.hbmpItem), static_cast<const void*>(item.hbmpChecked),
                          static_cast<const void*>(item.hbmpUnchecked)}) {
                        if (handle) {
                            shown.insert(GdiLedger::word(handle));
                        }
                    }
                }
            }
        }
        for (const auto& [brush, bitmap] : patternBitmaps_) {
            if (shown.count(brush)) {
                shown.insert(bitmap);
            }
        }
        return shown;
    }

    // While an object lives it keeps a brush or bitmap it made only while some menu shows it,
    // the bank holds it, or it is a solid brush (kept for its colour): one that nothing shows any
    // more is released with the change that took it off, so repeated changes cannot use up GDI.
    void checkWhatTheObjectsHold() {
        SCOPED_TRACE(where());
        EXPECT_EQ(unshownObjects(), 0u) << "brushes and bitmaps that no menu shows, the bank does not hold and that "
                                           "are no solid brush are still allocated ("
                                        << ledger_.live() << " live)";
    }

    // Every menu of the living objects' stores, and every menu that survives them.
    std::set<HMENU> menusOfTheLiving() const {
        std::set<HMENU> menus = survivingMenus();
        for (const host::HostedObject* object : alive_) {
            const RunData& rd = runDataOf(*object);
            for (const auto* records : {rd.storedMenus, rd.ownedMenus}) {
                for (const StoredMenu& record : *records) {
                    collectMenus(record.menu, menus);
                }
            }
        }
        return menus;
    }

    size_t unshownObjects() {
        takeRecords();
        std::set<uint32_t> kept = shownObjects(menusOfTheLiving());
        for (const host::HostedObject* object : alive_) {
            const RunData& rd = runDataOf(*object);
            for (HBITMAP bitmap : *rd.iconBank) {
                kept.insert(GdiLedger::word(bitmap));
            }
            for (const GdiObject& listed : *rd.gdiObjects) {
                if (listed.isSolidBrush) {
                    kept.insert(GdiLedger::word(listed.handle));
                }
            }
        }
        for (const auto& [brush, bitmap] : patternBitmaps_) {
            if (kept.count(brush)) {
                kept.insert(bitmap);
            }
        }
        size_t unshown = 0;
        for (uint32_t handle : ledger_.liveHandles()) {
            unshown +=
                kept.count(handle) || leftByEarlier_.count(handle) || leftByAnothersDestruction_.count(handle) ? 0 : 1;
        }
        return unshown;
    }

    // An object ended while another lives: of what it made, only what a living menu shows may stay
    // allocated. Those stay out of every later check: a menu of the window that showed one may be
    // given another background by the object that lives on, which never knew the old one.
    void checkWhatTheEarlierLeft() {
        SCOPED_TRACE(where());
        std::set<uint32_t> listed;
        for (const host::HostedObject* object : alive_) {
            for (const GdiObject& made : *runDataOf(*object).gdiObjects) {
                listed.insert(GdiLedger::word(made.handle));
                listed.insert(GdiLedger::word(made.patternBitmap));
            }
        }
        const std::set<uint32_t> shown = shownObjects(menusOfTheLiving());
        for (uint32_t handle : ledger_.liveHandles()) {
            if (listed.count(handle) || leftByEarlier_.count(handle)) {
                continue;
            }
            EXPECT_TRUE(shown.count(handle)) << "a brush or bitmap of the ended object is still allocated although no "
                                                "living menu shows it";
            leftByEarlier_.insert(handle);
        }
        checkStore();
    }

    void checkWhatTheEndLeft() {
        SCOPED_TRACE(where());
        const std::set<HMENU> surviving = survivingMenus();
        for (HMENU menu : created_) {
            EXPECT_TRUE(!IsMenu(menu) || surviving.count(menu))
                << "the menu " << menu << " that the object made is alive after its end, and nothing keeps it";
        }
        const std::set<uint32_t> shown = shownObjects(surviving);
        size_t unshown = 0;
        for (uint32_t handle : ledger_.liveHandles()) {
            unshown += shown.count(handle) || leftByEarlier_.count(handle) ? 0 : 1;
        }
        EXPECT_EQ(unshown, 0u) << "brushes and bitmaps the object made are still allocated after its end although "
                                  "no surviving menu shows them ("
                               << ledger_.made() << " made, " << ledger_.released() << " released, " << ledger_.live()
                               << " live)";
    }

    // The next object starts with a window as the host made it: no menu bar, the default window
    // menu, and none of the menus and brushes the last one left behind.
    void tidyAfterObject() {
        const std::set<HMENU> surviving = survivingMenus();
        SetMenu(host_.window(), nullptr);
        GetSystemMenu(host_.window(), TRUE);
        for (HMENU root : keptRoots_) {
            DestroyMenu(root);
        }
        for (HMENU menu : surviving) {
            if (IsMenu(menu) && created_.count(menu)) {
                DestroyMenu(menu);
            }
        }
        for (uint32_t handle : ledger_.liveHandles()) {
            DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(handle)));
        }
        host_.pump();
        spy_.clear();
    }

    host::EmulatedHost& host_;
    host::CallSpy& spy_;
    uint32_t seed_;
    std::mt19937 random_;
    BitmapFiles files_;
    std::string bitmap_;
    std::string pattern_;
    std::string big_;

    host::HostedObject* object_ = nullptr;    // the object whose ACE the current step calls
    std::vector<host::HostedObject*> alive_;  // in the order they were created
    host::HostedObject* target_ = nullptr;    // the most recent object, while it lives
    std::set<uint32_t> leftByEarlier_;        // what an earlier object's end left to living menus
    std::set<uint32_t>
        leftByAnothersDestruction_;  // what a living object gave a window menu or bar another one destroyed
    int triggers_ = 0;               // every condition any object triggered
    GdiLedger ledger_;
    StoreInvariants store_;
    std::set<HMENU> created_;
    std::set<HMENU> keptRoots_;
    std::set<std::pair<uint32_t, uint32_t>> patternBitmaps_;
    std::deque<std::string> trail_;
    bool trace_ = settingFromEnvironment("TARNWICK_SOAK_TRACE", 0) != 0;  // every call to stderr
    int callNumber_ = 0;                                                  // every call, those in events included
    int topLevel_ = 0;                                                    // the soak's own steps
    size_t unshownBefore_ = 0;
    int depth_ = 0;
    int displayDepth_ = 0;
    int displays_ = 0;
    int tracked_ = 0;               // TrackPopupMenuEx calls
    std::map<int, int> triggered_;  // conditions the object triggered, and how often
    int ticks_ = 0;
    UINT_PTR timer_ = 0;
    WNDPROC windowProcedure_ = nullptr;
    static inline Soak* running_ = nullptr;
};

// A crash ends the program through the test main's filter; the seed and the call go first.
Soak* crashing = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER outerFilter = nullptr;

LONG WINAPI reportSoakFault(EXCEPTION_POINTERS* pointers) {
    if (crashing) {
        std::fprintf(stderr, "FATAL during the soak: %s\n", crashing->where().c_str());
        std::fflush(stderr);
    }
    return outerFilter ? outerFilter(pointers) : EXCEPTION_CONTINUE_SEARCH;
}

class SoakTest : public HostTest {};

TEST_F(SoakTest, RandomCallsKeepTheStoreConsistentAndTheObjectsEndLeavesNothingBehind) {
    const uint32_t seed = settingFromEnvironment("TARNWICK_SOAK_SEED", kDefaultSeed);
    const int calls = static_cast<int>(settingFromEnvironment("TARNWICK_SOAK_CALLS", kDefaultCalls));
    std::printf("soak: seed %u, %d top-level calls\n", seed, calls);

    Soak soak(host, spy, seed);
    soak.guardWindow();
    crashing = &soak;
    outerFilter = SetUnhandledExceptionFilter(reportSoakFault);
    const auto start = std::chrono::steady_clock::now();
    const int life = static_cast<int>(settingFromEnvironment("TARNWICK_SOAK_LIFE", kCallsPerObject));
    int lives = 0;
    for (int done = 0; done < calls && !HasFatalFailure(); done += life) {
        const int steps = std::min(life, calls - done);
        if (++lives % kLivesPerSecondObject == 0) {
            soak.objectLife(steps, life / 3, 2 * life / 3);
        } else {
            soak.objectLife(steps);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SetUnhandledExceptionFilter(outerFilter);
    crashing = nullptr;
    soak.unguardWindow();
    std::printf(
        "soak: %d calls in all (events included), %d Display Popup Menu calls of which %d tracked a menu, "
        "%.1f s\nsoak: triggers by condition:",
        soak.calls(), soak.displays(), soak.tracked(), seconds);
    for (const auto& [condition, count] : soak.triggered()) {
        std::printf(" %d: %d", condition, count);
    }
    std::printf("\n");
}

}  // namespace
}  // namespace tarnwick::test
