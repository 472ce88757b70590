/*
 * Times menu routines of a loaded DLL against the same menu work done straight through Win32, and
 * returns the results as rows of timings. A figure prepares its arguments and menus first, wraps
 * each way of doing the work in a callable that returns elapsed seconds, and hands these to
 * interleave, which runs them for the given rounds. Item counts and reported errors are checked
 * after the stopwatch has been read, so a side that failed throws instead of passing as a fast
 * one. The floor routines take their menus from one shared array, floorMenus, which has to be
 * filled before they are timed. Order also matters where objects receive window messages, because
 * the object made last is the event target.
 */
#include "figures.h"

#include "emulated_host.h"
#include "heap_count.h"
#include "hosted_object.h"
#include "plain_host.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::bench {
namespace {

using host::EmulatedHost;
using host::HostedObject;
using host::Value;
using Arguments = std::vector<Value>;

// The ACEs the figures call, by index.
constexpr int kMenuExists = 3;       // condition
// Conditions, actions and expressions are numbered separately, so one value can occur in two
// groups: 3 is both kMenuExists and kLoadWindowMenu, 4 both kDeleteMenu and kExcRectLeft. An index
// means something only together with the kind of call it is passed to.
constexpr int kCreatePopupMenu = 0;  // actions
constexpr int kLoadMenuBar = 2;
constexpr int kLoadWindowMenu = 3;
constexpr int kDeleteMenu = 4;
constexpr int kAddItem = 6;
constexpr int kSetCheck = 23;
constexpr int kErrorNumber = 0;  // expressions
constexpr int kExcRectLeft = 4;
constexpr int kTotalItems = 11;
constexpr int kTextOfItem = 16;

// With MF_BYPOSITION, a position of -1 makes InsertMenuA put the new item at the end of the menu.
constexpr UINT kAppend = static_cast<UINT>(-1);
// Counts the terminating zero, so GetMenuStringA gives at most 255 characters; the clamps to
// kTextBuffer - 1 rest on that.
constexpr UINT kTextBuffer = 256;

// Throws, so a failed check ends the figure instead of letting a wrong time into the rows. The
// message is put together by the caller even when the check holds, which is why the checks on
// counts and errors stand outside the timed stretch.
void require(bool holds, const std::string& what) {
    if (!holds) {
        throw std::runtime_error(what);
    }
}

// A figure whose object side reported a failure measured something else.
void requireNoError(HostedObject& object, const std::string& figure) {
    const int32_t error = object.exprInt("LastError(");
    require(error == 0, figure + ": the object reported error " + std::to_string(error));
}

// Item texts as a list of recent files gives them.
std::vector<std::string> itemTexts(int count) {
    // With up to 100,000 items the texts all have the same length: "Recent document 00007.txt" has
    // 25 characters, as has each other one. The Text of Item sides depend on it, since they check
    // a sum of lengths against the length of the first text.
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        char text[40];
        std::snprintf(text, sizeof text, "Recent document %05d.txt", i);
        texts.emplace_back(text);
    }
    return texts;
}

// A popup menu as Create Popup Menu makes it.
HMENU newPopupMenu() {
    // The caller owns the menu and has to destroy it.
    HMENU menu = CreatePopupMenu();
    require(menu != nullptr, "CreatePopupMenu failed");
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    // With this style a choice arrives as WM_MENUCOMMAND with the item's position, not as
    // WM_COMMAND with its identifier.
    info.dwStyle = MNS_NOTIFYBYPOS;
    SetMenuInfo(menu, &info);
    return menu;
}

void requireNoError(PlainObject& object, const std::string& figure) {
    // The routine's result comes back as an unsigned word; taking it as signed lets a negative
    // error number show as such in the message.
    const auto error = static_cast<int32_t>(object.expression(kErrorNumber, PlainArguments()));
    require(error == 0, figure + " (plain host): the object reported error " + std::to_string(error));
}

PlainArguments plainText(const std::string& text) {
    PlainArguments args;
    args.text(text);
    return args;
}

std::string countText(long long count, const char* unit) {
    return withCommas(count) + " " + unit;
}

}  // namespace

// Small counts that still pass through the figures' code. Fields not assigned here keep the
// defaults of the class.
Settings Settings::quick() {
    Settings quick;
    quick.rounds = 3;
    quick.redrawRounds = 3;
    quick.redrawCalls = 50;
    quick.calls = 50;
    quick.menuItems = 10;
    // The sizes have to ascend. Names are made for the last size only, and storeMenus goes on from
    // one size to the next without starting over.
    quick.storeSizes = {2, 5, 10};
    quick.lookups = 50;
    quick.barSizes = {30, 60, 120};
    quick.messages = 200;
    quick.loadRounds = 2;
    quick.outlineItems = 20;
    quick.shortcutSizes = {2, 5};
    quick.keys = 20;
    quick.stateSizes = {20, 40};
    return quick;
}

// Changes just the figures that redraw after each call; everything else runs with the defaults of
// the class.
Settings Settings::full() {
    Settings full;
    full.redrawRounds = 5;
    full.redrawCalls = 10000;
    return full;
}

// The DLL must not be held by anything else in the process while this runs, because each
// measurement needs a load from nothing. The clock covers LoadLibraryA alone; unloading and the
// checks come after it is read.
Row loadFigure(const Settings& settings) {
    const auto loadOnce = [](const char* file) {
        Stopwatch watch;
        HMODULE module = LoadLibraryA(file);
        const double seconds = watch.seconds();
        require(module != nullptr, std::string("cannot load ") + file);
        FreeLibrary(module);
        // FreeLibrary only lowers a reference count. Were the module still present, the next
        // LoadLibraryA would merely raise that count and its time would say nothing about loading.
        require(GetModuleHandleA(file) == nullptr, std::string(file) + " stayed loaded after FreeLibrary");
        return seconds;
    };
    loadOnce("Tarnwick.dll");  // the files' pages in the cache on both sides
    loadOnce("BenchMinimal.dll");
    return {"load", 1, "load",
            interleave(
                settings.loadRounds, [&] { return loadOnce("Tarnwick.dll"); },
                [&] { return loadOnce("BenchMinimal.dll"); })};
}

// Each side makes its menu before its clock starts and deletes it after the clock is read, so a
// round times the additions alone, from an empty menu up to redrawCalls items.
std::vector<Row> addItemFigure(EmulatedHost& host, const Settings& settings) {
    const HWND window = host.window();
    const std::vector<std::string> texts = itemTexts(settings.redrawCalls);
    // The argument lists are made once, ahead of the rounds, so that building them is not part of
    // the timed loop.
    std::vector<Arguments> calls;
    for (int i = 0; i < settings.redrawCalls; ++i) {
        calls.push_back({i + 1, texts[i], "Items", "", -1, 1, ""});
    }
    HostedObject object(host);
    object.keepTriggers(false);
    PlainObject plain(host.library(), window);
    std::vector<PlainArguments> plainCalls(calls.size());
    for (int i = 0; i < settings.redrawCalls; ++i) {
        // The same seven arguments in the same order as in calls. Arguments are matched by
        // position, so a change to one list has to be made in the other too, or the two hosts no
        // longer do the same work.
        plainCalls[static_cast<size_t>(i)].integer(i + 1).text(texts[static_cast<size_t>(i)]).text("Items").text("");
        plainCalls[static_cast<size_t>(i)].integer(-1).integer(1).text("");
    }
    const std::string figure = "Add Item, " + countText(settings.redrawCalls, "items");

    const Side throughObject = [&] {
        object.act(kCreatePopupMenu, "Items");
        Stopwatch watch;
        for (const Arguments& args : calls) {
            object.callAction(kAddItem, args);
        }
        const double seconds = watch.seconds();
        requireNoError(object, figure);
        require(object.exprInt("TotalItems(", "Items", "") == settings.redrawCalls, figure + ": items missing");
        // The next round creates a menu under the same name, so this one has to go first;
        // otherwise the count checked above would no longer be that of one round.
        object.act(kDeleteMenu, "Items", 0);
        return seconds;
    };
    const Side throughPlainHost = [&] {
        plain.action(kCreatePopupMenu, plainText("Items"));
        Stopwatch watch;
        for (const PlainArguments& args : plainCalls) {
            plain.action(kAddItem, args);
        }
        const double seconds = watch.seconds();
        requireNoError(plain, figure);
        PlainArguments count;
        count.text("Items").text("");
        require(static_cast<int>(plain.expression(kTotalItems, count)) == settings.redrawCalls,
                figure + ": items missing");
        PlainArguments deletion;
        deletion.text("Items").integer(0);
        plain.action(kDeleteMenu, deletion);
        return seconds;
    };
    const Side direct = [&] {
        HMENU menu = newPopupMenu();
        bool inserted = true;
        Stopwatch watch;
        for (int i = 0; i < settings.redrawCalls; ++i) {
            // A failure clears the flag and nothing sets it again, so one check after the loop
            // covers all the insertions without a throw inside the timed part.
            inserted &= InsertMenuA(menu, kAppend, MF_STRING | MF_BYPOSITION, static_cast<UINT_PTR>(i + 1),
                                    texts[static_cast<size_t>(i)].c_str()) != FALSE;
            // One redraw for each insertion, so its cost falls on each item rather than once on
            // the whole batch.
            DrawMenuBar(window);
        }
        const double seconds = watch.seconds();
        require(inserted && GetMenuItemCount(menu) == settings.redrawCalls, figure + ": InsertMenuA failed");
        DestroyMenu(menu);
        return seconds;
    };
    // The order of the callables matters: first the object's side, then the baseline it is
    // compared with, then, where there is one, the plain host's side.
    return {{figure, settings.redrawCalls, "item",
             interleave(settings.redrawRounds, throughObject, direct, throughPlainHost)}};
}

namespace {

// The median seconds per call of `calls` runs of `call`, over `rounds` rounds.
template <typename Call>
double perCallMedian(int rounds, int calls, Call&& call) {
    // A round gives one mean: 50 calls in 100 microseconds count as 2 microseconds. Taking the
    // median of these means keeps a single disturbed round from moving the result. The number of
    // calls must be above zero, since each round's time is divided by it.
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        Stopwatch watch;
        for (int i = 0; i < calls; ++i) {
            call();
        }
        seconds.push_back(watch.seconds() / calls);
    }
    return median(seconds);
}

// The C runtime's calls that Text of Item makes, on texts of its sizes: the menu name (strlen,
// memcpy, memcmp) and the item text (memchr for the TAB, memcpy into the host's buffer).
void timeRuntimeCalls(const Settings& settings, const std::string& itemText, TextOfItemShares& shares) {
    // Called through pointers, so that the compiler makes the calls rather than inlining them.
    size_t (*volatile length)(const char*) = &std::strlen;
    void* (*volatile copy)(void*, const void*, size_t) = &std::memcpy;
    int (*volatile compare)(const void*, const void*, size_t) = &std::memcmp;
    using Find = void* (*)(const void*, int, size_t);
    // std::memchr can be overloaded on the constness of its argument, so its bare address may be
    // ambiguous; the cast picks the C function's signature.
    volatile Find find = static_cast<Find>(&std::memchr);
    const std::string name = "Items";
    // An equal text at another address: memcmp finds no difference to stop at and has to go
    // through all five characters.
    const std::string sameName = name;
    char buffer[kTextBuffer];
    shares.strlenCall = perCallMedian(settings.rounds, settings.calls, [&] { keep(length(name.c_str())); });
    shares.memcpyCall = perCallMedian(settings.rounds, settings.calls, [&] {
        copy(buffer, itemText.data(), itemText.size());
        keep(buffer);
    });
    shares.memcmpCall = perCallMedian(settings.rounds, settings.calls,
                                      [&] { keep(compare(name.data(), sameName.data(), name.size())); });
    // The item texts made by itemTexts contain no TAB, so the search runs to the end of the text,
    // 25 characters, as it does for an item without an accelerator.
    shares.memchrCall =
        perCallMedian(settings.rounds, settings.calls, [&] { keep(find(itemText.data(), '\t', itemText.size())); });
}

// The floors: routines of the benchmark's own that make only the calls the host contract forces,
// called through the plain host as the object's routines are. They find their menus in a plain
// array of names, as the baselines of the lookups do.
struct FloorMenu {
    std::string name;
    // Borrowed, not owned. The lookup figure leaves it null because it searches by name alone;
    // itemCallFigures puts in the menu of its direct side.
    HMENU menu;
};
// Global because the routines called through the host receive nothing but the host's own
// parameters. A figure fills it before timing a floor and clears it afterwards, so that no handle
// outlives its menu here.
std::vector<FloorMenu> floorMenus;

// Goes through the array from the front and compares exactly, case included; the first match wins
// and null means none. The pointer is good until floorMenus is next changed.
const FloorMenu* floorMenuNamed(std::string_view name) {
    for (const FloorMenu& stored : floorMenus) {
        if (stored.name == name) {
            return &stored;
        }
    }
    return nullptr;
}

// The host interface passes addresses as 32-bit words. Going through uintptr_t widens the word to
// the size of a pointer before the cast, and the reverse cast at the end of textOfItemFloor keeps
// the whole address only where pointers have 32 bits.
const char* hostText(uint32_t word) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(word));
}

// Does no work, so timing it gives the price of getting into an expression routine and back; an
// expression cannot cost less than this on the same host.
uint32_t __stdcall emptyExpression(void*, uint32_t) {
    return 0;
}

// Menu Exists: the name read, the array searched.
uint32_t __stdcall menuExistsFloor(void* rd, uint32_t, uint32_t) {
    return floorMenuNamed(hostText(callHostService(rd, host::kGetParameterAt, 0xFFFFFFFF, 0))) ? 1 : 0;
}

// Text of Item: its four parameters read, the menu found (an empty submenu name: the menu itself),
// the text read, cut at its TAB and copied into a host buffer of its length.
uint32_t __stdcall textOfItemFloor(void* rd, uint32_t paramId) {
    // The first call starts the parameter list and the later ones move along it, so the reads have
    // to stay in the order of the arguments. The texts are read with 1 in the third argument, the
    // numbers with 0.
    const char* menuName = hostText(callHostService(rd, host::kFirstExpressionParameterAt, 1, paramId));
    // The submenu name is not used, but it has to be read: skipping it would make the next read
    // return this parameter in place of the item.
    callHostService(rd, host::kNextExpressionParameterAt, 1, paramId);
    const uint32_t item = callHostService(rd, host::kNextExpressionParameterAt, 0, paramId);
    const uint32_t positionMethod = callHostService(rd, host::kNextExpressionParameterAt, 0, paramId);
    char text[kTextBuffer];
    const FloorMenu* found = floorMenuNamed(menuName);
    // If the name is not stored, the handle is null, GetMenuStringA returns 0 and the result is an
    // empty text. A position method of 1 takes the item as a position, any other value as an
    // identifier.
    const int count = GetMenuStringA(found ? found->menu : nullptr, item, text, kTextBuffer,
                                     positionMethod == 1 ? MF_BYPOSITION : MF_BYCOMMAND);
    // Keeps the length within the buffer and at zero or above before it turns unsigned; a negative
    // count would otherwise become a huge size for memchr and memcpy.
    const size_t read = static_cast<size_t>(std::clamp(count, 0, static_cast<int>(kTextBuffer) - 1));
    const void* tab = std::memchr(text, '\t', read);
    // For "Open", a TAB and "Ctrl+O" the TAB is at offset 4, so four characters are copied and the
    // accelerator is left out. Without a TAB the whole text is copied.
    const size_t length = tab ? static_cast<size_t>(static_cast<const char*>(tab) - text) : read;
    // One byte more than the text for its terminating zero: 25 characters ask for 26. The buffer
    // comes from the host, so it can be returned to the host after the local array is gone.
    auto* buffer = reinterpret_cast<char*>(
        static_cast<uintptr_t>(callHostService(rd, host::kGetStringBufferAt, 0, static_cast<uint32_t>(length + 1))));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer));
}

// Smaller expressions of the object on the plain host, whose menu "Items" is `menu`'s copy.
TextOfItemShares textOfItemShares(PlainObject& plain,
                                  HMENU menu,
                                  const Settings& settings,
                                  const std::string& itemText) {
    // Splits the cost of a larger expression by timing smaller ones and subtracting. The terms are
    // medians taken at different moments, so a small share can come out slightly negative from
    // noise alone.
    TextOfItemShares shares;
    const PlainArguments none;
    const PlainArguments name = plainText("Items");
    PlainArguments names;
    names.text("Items").text("");
    const auto expression = [&](int index, const PlainArguments& args) {
        return perCallMedian(settings.rounds, settings.calls, [&] { keep(plain.expression(index, args)); });
    };
    shares.noParameter = expression(kErrorNumber, none);
    shares.emptyCall =
        perCallMedian(settings.rounds, settings.calls, [&] { keep(plain.expression(&emptyExpression, none)); });
    // Both expressions pay for the call itself, so the difference is what taking a name adds: 150
    // ns with one name and 90 ns without leave 60 ns.
    shares.oneName = expression(kExcRectLeft, name) - shares.noParameter;
    const double directCount = perCallMedian(settings.rounds, settings.calls, [&] { keep(GetMenuItemCount(menu)); });
    // Removes the time of GetMenuItemCount on an equal menu, leaving what the object and the call
    // into it add around that one request.
    shares.countShare = expression(kTotalItems, names) - directCount;
    timeRuntimeCalls(settings, itemText, shares);
    return shares;
}

}  // namespace

// Sets up three equal menus, one in each object and one made directly, and uses them for all the
// rows. The checks toggled by the first figure do not disturb the later ones, which read texts and
// error numbers.
ItemCallFigures itemCallFigures(EmulatedHost& host, const Settings& settings) {
    const HWND window = host.window();
    const std::vector<std::string> texts = itemTexts(settings.menuItems);
    HostedObject object(host);
    object.keepTriggers(false);
    object.act(kCreatePopupMenu, "Items");
    PlainObject plain(host.library(), window);
    plain.action(kCreatePopupMenu, plainText("Items"));
    HMENU menu = newPopupMenu();
    for (int i = 0; i < settings.menuItems; ++i) {
        object.act(kAddItem, i + 1, texts[static_cast<size_t>(i)], "Items", "", -1, 1, "");
        PlainArguments add;
        add.integer(i + 1).text(texts[static_cast<size_t>(i)]).text("Items").text("").integer(-1).integer(1).text("");
        plain.action(kAddItem, add);
        InsertMenuA(menu, kAppend, MF_STRING | MF_BYPOSITION, static_cast<UINT_PTR>(i + 1),
                    texts[static_cast<size_t>(i)].c_str());
    }
    // Spreads the calls over the items in turn: with 10 items, call 23 goes to position 3. There
    // has to be at least one item, since the count is the divisor.
    const auto positionOf = [&](int call) { return call % settings.menuItems; };
    std::vector<Row> rows;

    const std::string checkFigure = "Set Check toggle, " + countText(settings.redrawCalls, "calls");
    std::vector<Arguments> checkCalls;
    std::vector<PlainArguments> plainCheckCalls(static_cast<size_t>(settings.redrawCalls));
    for (int i = 0; i < settings.redrawCalls; ++i) {
        checkCalls.push_back({positionOf(i), 1, 2, "Items", ""});
        plainCheckCalls[static_cast<size_t>(i)].integer(positionOf(i)).integer(1).integer(2).text("Items").text("");
    }
    const Side checkThroughObject = [&] {
        Stopwatch watch;
        for (const Arguments& args : checkCalls) {
            object.callAction(kSetCheck, args);
        }
        const double seconds = watch.seconds();
        requireNoError(object, checkFigure);
        return seconds;
    };
    const Side checkThroughPlainHost = [&] {
        Stopwatch watch;
        for (const PlainArguments& args : plainCheckCalls) {
            plain.action(kSetCheck, args);
        }
        const double seconds = watch.seconds();
        requireNoError(plain, checkFigure);
        return seconds;
    };
    const Side checkDirect = [&] {
        bool changed = true;
        Stopwatch watch;
        for (int i = 0; i < settings.redrawCalls; ++i) {
            const UINT position = static_cast<UINT>(positionOf(i));
            MENUITEMINFOA read{};
            read.cbSize = sizeof read;
            // MIIM_STATE covers the whole state at once, so the check mark cannot be written
            // alone; the present state has to be read first.
            read.fMask = MIIM_STATE;
            changed &= GetMenuItemInfoA(menu, position, TRUE, &read) != FALSE;
            MENUITEMINFOA write{};
            write.cbSize = sizeof write;
            write.fMask = MIIM_STATE;
            // Flips the check mark and leaves the other state bits as read. A grayed item goes
            // from 3 to 11 and back to 3, since MFS_GRAYED is 3 and MFS_CHECKED is 8.
            write.fState = read.fState ^ MFS_CHECKED;
            changed &= SetMenuItemInfoA(menu, position, TRUE, &write) != FALSE;
            DrawMenuBar(window);
        }
        const double seconds = watch.seconds();
        require(changed, checkFigure + ": a direct call failed");
        return seconds;
    };
    rows.push_back({checkFigure, settings.redrawCalls, "call",
                    interleave(settings.redrawRounds, checkThroughObject, checkDirect, checkThroughPlainHost)});

    const std::string textFigure = "Text of Item, " + countText(settings.calls, "calls");
    std::vector<Arguments> textCalls;
    std::vector<PlainArguments> plainTextCalls(static_cast<size_t>(settings.calls));
    for (int i = 0; i < settings.calls; ++i) {
        textCalls.push_back({"Items", "", positionOf(i), 1});
        plainTextCalls[static_cast<size_t>(i)].text("Items").text("").integer(positionOf(i)).integer(1);
    }
    const Side textThroughObject = [&] {
        size_t characters = 0;
        Stopwatch watch;
        for (const Arguments& args : textCalls) {
            characters += object.callExpression(kTextOfItem, args).text().size();
        }
        const double seconds = watch.seconds();
        // Works because the texts are equally long: 50 calls at 25 characters must give 1250. An
        // empty or shortened text in any call lowers the sum.
        require(characters == static_cast<size_t>(settings.calls) * texts[0].size(), textFigure + ": wrong texts");
        return seconds;
    };
    const Side textThroughPlainHost = [&] {
        size_t characters = 0;
        Stopwatch watch;
        for (const PlainArguments& args : plainTextCalls) {
            // The expression returns the address of a zero-terminated text as a 32-bit word.
            // Finding its length is inside the timed loop, as taking the text's size is on the
            // object's side.
            characters +=
                std::strlen(reinterpret_cast<const char*>(static_cast<uintptr_t>(plain.expression(kTextOfItem, args))));
        }
        const double seconds = watch.seconds();
        require(characters == static_cast<size_t>(settings.calls) * texts[0].size(), textFigure + ": wrong texts");
        return seconds;
    };
    const Side textDirect = [&] {
        size_t characters = 0;
        char text[kTextBuffer];
        Stopwatch watch;
        for (int i = 0; i < settings.calls; ++i) {
            const int count = GetMenuStringA(menu, static_cast<UINT>(positionOf(i)), text, kTextBuffer, MF_BYPOSITION);
            keep(text);
            // A negative count would turn into a huge unsigned number when added, so it counts as
            // zero and the check below fails plainly.
            characters += static_cast<size_t>(std::max(count, 0));
        }
        const double seconds = watch.seconds();
        require(characters == static_cast<size_t>(settings.calls) * texts[0].size(), textFigure + ": wrong texts");
        return seconds;
    };
    rows.push_back({textFigure, settings.calls, "call",
                    interleave(settings.rounds, textThroughObject, textDirect, textThroughPlainHost)});
    // Remembered now because more rows follow. The index stays right as long as rows are only
    // appended, and the caller gets it together with the shares, which belong to this row.
    const size_t textOfItemRow = rows.size() - 1;

    // Has to come before textFloor runs: with the array empty the floor would find no menu and
    // return empty texts, and the character check would throw.
    floorMenus = {{"Items", menu}};
    const Side textFloor = [&] {
        size_t characters = 0;
        Stopwatch watch;
        for (const PlainArguments& args : plainTextCalls) {
            characters += std::strlen(hostText(plain.expression(&textOfItemFloor, args)));
        }
        const double seconds = watch.seconds();
        require(characters == static_cast<size_t>(settings.calls) * texts[0].size(),
                textFigure + ": wrong floor texts");
        return seconds;
    };
    // Compared with the same direct side as the row before, so the two rows can be set against
    // each other: the distance between them is what the object spends beyond the floor.
    rows.push_back({"floor of Text of Item (4 reads, a direct search, GetMenuStringA, a host buffer), " +
                        countText(settings.calls, "calls"),
                    settings.calls, "call", interleave(settings.rounds, textFloor, textDirect)});

    const std::string nothingFigure = "an expression reading nothing (Error Number), " +
                                      countText(settings.calls, "calls") + " (against an empty routine)";
    const Arguments noArguments;
    const PlainArguments none;
    const Side nothingThroughObject = [&] {
        int32_t errors = 0;
        Stopwatch watch;
        for (int i = 0; i < settings.calls; ++i) {
            // Results are joined with OR, so one non-zero error number in any call leaves a bit
            // set and fails the check after the loop.
            errors |= object.callExpression(kErrorNumber, noArguments).integer();
        }
        const double seconds = watch.seconds();
        require(errors == 0, nothingFigure + ": an error was reported");
        return seconds;
    };
    // Null stands for the object's own Error Number; any other value is the routine to call in its
    // place. The choice is made inside the loop for both, so its cost is the same on either side.
    const auto plainCalls = [&](PlainObject::ExpressionRoutine routine) {
        uint32_t errors = 0;
        Stopwatch watch;
        for (int i = 0; i < settings.calls; ++i) {
            errors |= routine ? plain.expression(routine, none) : plain.expression(kErrorNumber, none);
        }
        const double seconds = watch.seconds();
        require(errors == 0, nothingFigure + ": an error was reported");
        return seconds;
    };
    // Here the empty routine takes the place of the direct side, and the third callable is the
    // object's real expression on the plain host. Both go through the same host, so their
    // difference is the expression's own work.
    rows.push_back({nothingFigure, settings.calls, "call",
                    interleave(
                        settings.rounds, nothingThroughObject, [&] { return plainCalls(&emptyExpression); },
                        [&] { return plainCalls(nullptr); })});

    // Has to run before the menu is destroyed, because the shares include GetMenuItemCount on it,
    // and while the plain object still holds its "Items".
    const TextOfItemShares shares = textOfItemShares(plain, menu, settings, texts[0]);
    DestroyMenu(menu);
    floorMenus.clear();
    return {std::move(rows), textOfItemRow, shares};
}

namespace {

// Makes menus named `names` through Create Popup Menu, measuring what the DLL holds afterwards.
std::vector<MemoryFigure> storeMenus(HostedObject& object,
                                     const std::vector<std::string>& names,
                                     const std::vector<int>& sizes) {
    // Built before the two starting counts are taken, so the memory of the argument lists is not
    // counted as the object's.
    std::vector<Arguments> creations;
    for (const std::string& name : names) {
        creations.push_back({name});
    }
    std::vector<MemoryFigure> figures;
    const DllHeapCount dllBefore = DllHeapCount::now();
    const HeapInUse heapBefore = msvcrtHeapInUse();
    size_t made = 0;
    // The number made carries over from size to size. For sizes 2, 5 and 10 the loop makes 2
    // menus, then 3, then 5, so the sizes must ascend and names must hold at least as many entries
    // as the last size.
    for (int size : sizes) {
        for (; made < static_cast<size_t>(size); ++made) {
            object.callAction(kCreatePopupMenu, creations[made]);
        }
        const DllHeapCount dll = DllHeapCount::now();
        const HeapInUse heap = msvcrtHeapInUse();
        MemoryFigure figure;
        figure.menus = size;
        figure.nameLength = names[0].size();
        // The growth since the start, not since the previous size, shared among all menus made so
        // far: 1000 bytes more at 5 menus is 200 for each. Fixed costs of the first menus
        // therefore weigh less as the size grows.
        figure.dllBytesPerMenu = static_cast<double>(dll.bytes - dllBefore.bytes) / size;
        figure.dllBlocksPerMenu = static_cast<double>(dll.blocks - dllBefore.blocks) / size;
        figure.heapBytesPerMenu = static_cast<double>(heap.bytes - heapBefore.bytes) / size;
        figures.push_back(figure);
    }
    return figures;
}

// What msvcrt's heap gains when the same number of menus is made without the object.
double directHeapBytesPerMenu(int count) {
    std::vector<HMENU> menus;
    // Reserving before the starting count keeps the vector's own block, and any regrowth of it,
    // out of the difference.
    menus.reserve(static_cast<size_t>(count));
    const HeapInUse before = msvcrtHeapInUse();
    for (int i = 0; i < count; ++i) {
        menus.push_back(newPopupMenu());
    }
    const HeapInUse after = msvcrtHeapInUse();
    for (HMENU menu : menus) {
        DestroyMenu(menu);
    }
    return static_cast<double>(after.bytes - before.bytes) / count;
}

std::vector<std::string> menuNames(int count, size_t length) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", i);
        std::string name = "Menu ";
        // "Menu " and the five digits make 10 characters, so length 10 gets no filler and length
        // 40 gets 30 of them. A length below 10 still gives 10. The number stands at the end, so
        // equally long names differ only in their last characters and a comparison has to go that
        // far.
        name.append(length > 10 ? length - 10 : 0, 'x');
        names.push_back(name + number);
    }
    return names;
}

}  // namespace

std::vector<Row> lookupFigures(EmulatedHost& host, const Settings& settings) {
    // One set of names, made for the last size, serves them all; a smaller size uses the first
    // part of it. The last size must therefore be the largest.
    const std::vector<std::string> names = menuNames(settings.storeSizes.back(), 10);
    std::vector<Row> rows;
    Row floorRow;
    for (int size : settings.storeSizes) {
        // The last name stored is the longest way for a search from the front, which is how the
        // direct side looks. Sizes must be at least 1 for this index to be valid.
        const std::string& last = names[static_cast<size_t>(size - 1)];
        const Arguments lastName{last};
        const std::vector<std::string> plainNames(names.begin(), names.begin() + size);
        const std::string figure =
            "lookup at " + countText(size, "stored menus") + ", " + countText(settings.lookups, "calls");
        HostedObject object(host);
        object.keepTriggers(false);
        PlainObject plain(host.library(), host.window());
        for (int i = 0; i < size; ++i) {
            object.act(kCreatePopupMenu, names[static_cast<size_t>(i)]);
            plain.action(kCreatePopupMenu, plainText(names[static_cast<size_t>(i)]));
        }
        requireNoError(object, figure);
        requireNoError(plain, figure);
        const PlainArguments plainLastName = plainText(last);
        const Side throughObject = [&] {
            int found = 0;
            Stopwatch watch;
            for (int call = 0; call < settings.lookups; ++call) {
                found += object.callCondition(kMenuExists, lastName) ? 1 : 0;
            }
            const double seconds = watch.seconds();
            require(found == settings.lookups, figure + ": the last menu was not found");
            return seconds;
        };
        const Side throughPlainHost = [&] {
            int found = 0;
            Stopwatch watch;
            for (int call = 0; call < settings.lookups; ++call) {
                found += plain.condition(kMenuExists, plainLastName) ? 1 : 0;
            }
            const double seconds = watch.seconds();
            require(found == settings.lookups, figure + ": the last menu was not found");
            return seconds;
        };
        // Searches from the front, with the break ending one search rather than the calls. The
        // names lie in a plain array, so there is nothing here but the comparisons.
        const Side direct = [&] {
            int found = 0;
            const std::string_view wanted = last;
            Stopwatch watch;
            for (int call = 0; call < settings.lookups; ++call) {
                for (const std::string& name : plainNames) {
                    if (name == wanted) {
                        ++found;
                        break;
                    }
                }
                keep(found);
            }
            const double seconds = watch.seconds();
            require(found == settings.lookups, figure + ": the last name was not found");
            return seconds;
        };
        rows.push_back(
            {figure, settings.lookups, "call", interleave(settings.rounds, throughObject, direct, throughPlainHost)});
        // The floor is measured at the first size only. Its array gets the same names in the same
        // order as the direct side's, with null handles because menuExistsFloor never uses them.
        if (size == settings.storeSizes.front()) {
            floorMenus.clear();
            for (const std::string& name : plainNames) {
                floorMenus.push_back({name, nullptr});
            }
            const Side floor = [&] {
                int found = 0;
                Stopwatch watch;
                for (int call = 0; call < settings.lookups; ++call) {
                    found += plain.condition(&menuExistsFloor, plainLastName) ? 1 : 0;
                }
                const double seconds = watch.seconds();
                require(found == settings.lookups, figure + ": the floor did not find the last menu");
                return seconds;
            };
            floorRow = {"floor of a lookup at " + countText(size, "stored menus") +
                            " (the name read, a direct search), " + countText(settings.lookups, "calls"),
                        settings.lookups, "call", interleave(settings.rounds, floor, direct)};
            floorMenus.clear();
        }
    }
    rows.push_back(std::move(floorRow));  // after the rows of the sizes, which the scaling line reads
    return rows;
}

std::vector<MemoryFigure> memoryFigures(EmulatedHost& host, const Settings& settings) {
    // Counting has to be in place before the first object is made and before storeMenus takes its
    // starting count.
    DllHeapCount::install(host.library().module());
    std::vector<MemoryFigure> figures;
    // Two lengths, so that the figures for equal numbers of menus differ by what 30 more
    // characters in a name cost. A new object for each length starts with nothing stored.
    for (size_t nameLength : {size_t{10}, size_t{40}}) {
        HostedObject object(host);
        object.keepTriggers(false);
        std::vector<MemoryFigure> sized =
            storeMenus(object, menuNames(settings.storeSizes.back(), nameLength), settings.storeSizes);
        requireNoError(object, "stored menus");
        for (MemoryFigure& figure : sized) {
            // Taken after storeMenus has read its counts, so the menus made here do not show up in
            // the object's figures.
            figure.directHeapBytesPerMenu = directHeapBytesPerMenu(figure.menus);
            figures.push_back(figure);
        }
    }
    return figures;
}

namespace {

// A menu bar of `items` items, ten in each menu, every item opening a submenu until there are
// enough menus: the items in breadth-first order, item k in menu k / 10, opening menu k + 1.
struct NestedBar {
    HMENU bar = nullptr;
    // Leaves out the bar itself, so it can be compared directly with the number of submenus that a
    // walk or the object reports.
    int submenus = 0;
};

NestedBar buildNestedBar(int items) {
    constexpr int kPerMenu = 10;
    // Rounds up: 25 items need 3 menus. For 30 items there are also 3: items 0 to 9 are in the
    // bar, 0 and 1 open the other two menus, and those hold items 10 to 19 and 20 to 29. The
    // number of items must be at least 1, or the submenu count returned below would be -1.
    const int menuCount = (items + kPerMenu - 1) / kPerMenu;
    // The top menu becomes a window's bar, which takes CreateMenu; the others drop down and are
    // made as popups.
    std::vector<HMENU> menus{CreateMenu()};
    for (int i = 1; i < menuCount; ++i) {
        menus.push_back(CreatePopupMenu());
    }
    for (int k = 0; k < items; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "&Folder %05d", k);
        HMENU parent = menus[static_cast<size_t>(k / kPerMenu)];
        const bool opensSubmenu = k + 1 < menuCount;
        // With MF_POPUP this argument is the submenu's handle, otherwise the item's identifier.
        // Attaching a submenu also hands it to its parent, so destroying the bar later destroys
        // the whole tree.
        const UINT_PTR item = opensSubmenu ? reinterpret_cast<UINT_PTR>(menus[static_cast<size_t>(k + 1)])
                                           : static_cast<UINT_PTR>(1000 + k);
        require(AppendMenuA(parent, MF_STRING | (opensSubmenu ? MF_POPUP : 0), item, text) != FALSE,
                "AppendMenuA failed");
    }
    return {menus[0], menuCount - 1};
}

struct DirectEntry {
    std::string name;
    HMENU menu;
};

// The bar's submenus breadth first, each named by its item's text without '&', asking each menu's
// item count once.
std::vector<DirectEntry> walkBreadthFirst(HMENU bar) {
    // The queue is first in, first out, so all submenus of one level are listed before those below
    // them. The bar is a starting point and gets no entry, which is why the number of entries must
    // equal the count of submenus.
    std::vector<DirectEntry> entries;
    std::deque<HMENU> queue{bar};
    while (!queue.empty()) {
        const HMENU menu = queue.front();
        queue.pop_front();
        const int count = GetMenuItemCount(menu);
        for (int position = 0; position < count; ++position) {
            const HMENU submenu = GetSubMenu(menu, position);
            if (!submenu) {
                continue;
            }
            queue.push_back(submenu);
            char text[kTextBuffer];
            const int length = GetMenuStringA(menu, static_cast<UINT>(position), text, kTextBuffer, MF_BYPOSITION);
            std::string name(text, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(kTextBuffer) - 1)));
            // Drops each '&' in the text, a doubled one included: "&Folder 00012" becomes "Folder
            // 00012".
            std::erase(name, '&');
            entries.push_back({std::move(name), submenu});
        }
    }
    return entries;
}

}  // namespace

std::vector<Row> loadMenuBarFigures(EmulatedHost& host, const Settings& settings) {
    const HWND window = host.window();
    std::vector<Row> rows;
    for (int size : settings.barSizes) {
        const NestedBar nested = buildNestedBar(size);
        // The action is given only a name to store the bar under and takes the bar from the
        // window, so the bar has to be in place before any side runs.
        require(SetMenu(window, nested.bar) != FALSE, "SetMenu failed");
        const std::string figure = "Load Menu Bar, " + countText(size, "items");
        const Side throughObject = [&] {
            // A new object in each round, made before the clock starts: nothing is stored under
            // "Bar" yet, so each round times a first load.
            HostedObject object(host);
            object.keepTriggers(false);
            Stopwatch watch;
            object.act(kLoadMenuBar, "Bar");
            const double seconds = watch.seconds();
            requireNoError(object, figure);
            require(object.exprInt("TotalSubmenus(", "Bar") == nested.submenus, figure + ": submenus missing");
            return seconds;
        };
        const Side throughPlainHost = [&] {
            PlainObject plain(host.library(), window);
            const PlainArguments name = plainText("Bar");
            Stopwatch watch;
            plain.action(kLoadMenuBar, name);
            const double seconds = watch.seconds();
            requireNoError(plain, figure);
            return seconds;
        };
        const Side directWalk = [&] {
            Stopwatch watch;
            const std::vector<DirectEntry> entries = walkBreadthFirst(nested.bar);
            const double seconds = watch.seconds();
            require(static_cast<int>(entries.size()) == nested.submenus, figure + ": the walk missed submenus");
            return seconds;
        };
        rows.push_back(
            {figure, size, "item", interleave(settings.rounds, throughObject, directWalk, throughPlainHost)});
        // SetMenu does not destroy the bar it replaces, so the bar is taken off the window first
        // and then destroyed, its submenus with it. The rounds are over by now, and the handle is
        // not used again.
        SetMenu(window, nullptr);
        DestroyMenu(nested.bar);
    }
    return rows;
}

namespace {

using WindowProcRoutine = int32_t(__stdcall*)(uint32_t, uint32_t, UINT, WPARAM, LPARAM);

// Has the signature and calling convention of the exported procedure, so the difference between
// the two is the work inside the export.
int32_t __stdcall emptyWindowProc(uint32_t, uint32_t, UINT, WPARAM, LPARAM) {
    return 0;
}

}  // namespace

std::vector<Row> windowProcFigure(EmulatedHost& host, const Settings& settings) {
    const HWND window = host.window();
    HostedObject object(host);  // the event target: the most recent object
    object.keepTriggers(false);
    object.act(kLoadWindowMenu, "Window");
    requireNoError(object, "Load Window Menu");
    // With FALSE this returns the window menu's handle without resetting the menu. Sent as the
    // message's lParam, it names the menu that the action above has just loaded.
    const HMENU stored = GetSystemMenu(window, FALSE);
    const auto exported =
        reinterpret_cast<WindowProcRoutine>(reinterpret_cast<void*>(host.library().address("WindowProc")));
    WindowProcRoutine volatile empty = &emptyWindowProc;  // called, not inlined
    // Window handles have no more than 32 significant bits, even in a 64-bit process, so the
    // narrowing loses nothing.
    const uint32_t windowWord = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
    // WM_MENUSELECT carries the item's identifier in the low word and the flags in the high word;
    // the check of the last rollover item below expects this identifier.
    const WPARAM wParam = MAKEWPARAM(SC_CLOSE, MF_HILITE);
    const LPARAM lParam = reinterpret_cast<LPARAM>(stored);
    const std::string figure = "WindowProc, " + countText(settings.messages, "WM_MENUSELECT");

    const auto send = [&](WindowProcRoutine routine) {
        int32_t results = 0;
        Stopwatch watch;
        for (int i = 0; i < settings.messages; ++i) {
            results |= routine(windowWord, 0, WM_MENUSELECT, wParam, lParam);
        }
        const double seconds = watch.seconds();
        require(results == 0, figure + ": a window procedure returned non-zero");
        return seconds;
    };
    Rounds rounds = interleave(
        settings.rounds, [&] { return send(exported); }, [&] { return send(empty); });
    // The empty procedure returns 0 as well, so the results alone cannot show that the messages
    // reached the object. The recorded item does.
    require(object.exprInt("LastRolloverItem(") == SC_CLOSE, figure + ": the rollover was not recorded");
    {
        // The event target is the object made last, so the plain host's object has its rounds after
        // the others, against the same empty procedure.
        PlainObject plain(host.library(), window);
        plain.action(kLoadWindowMenu, plainText("Window"));
        requireNoError(plain, figure);
        // The first callable's times are in the object member, and they are what the plain column
        // needs. The empty procedure runs along to keep the same alternation as before, and its
        // second set of times is dropped.
        rounds.plain = interleave(
                           settings.rounds, [&] { return send(exported); }, [&] { return send(empty); })
                           .object;
    }
    return {{figure, settings.messages, "message", std::move(rounds)}};
}

}  // namespace tarnwick::bench

#if TARNWICK_EXTRAS
namespace tarnwick::bench {
namespace {

// Posts the messages to the window and takes them from the queue as a message loop does.
double postAndDrain(HWND window, UINT message, WPARAM wParam, int count) {
    // Both the posting and the taking out are timed. The count has to stay below the system's
    // limit on posted messages in a queue, 10,000 by default: beyond it PostMessageA fails and the
    // check at the end throws.
    Stopwatch watch;
    for (int i = 0; i < count; ++i) {
        PostMessageA(window, message, wParam, 1);
    }
    MSG queued;
    int drained = 0;
    // Without a window filter this takes whatever is waiting for the thread, including messages
    // that are posted while others are dispatched. That is why more than count may be drained and
    // the check is not for equality. Taking a message out is also what runs the WH_GETMESSAGE
    // hooks.
    while (PeekMessageA(&queued, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&queued);
        ++drained;
    }
    const double seconds = watch.seconds();
    require(drained >= count, "shortcut hook: messages were lost");
    return seconds;
}

LRESULT CALLBACK passOnOnly(int code, WPARAM removal, LPARAM message) {
    // CallNextHookEx ignores its first argument, so the procedure does not need its own hook's
    // handle.
    return CallNextHookEx(nullptr, code, removal, message);
}

// One message through the hooks first, untimed, as the object's side has it.
double postAndDrainWarm(HWND window, UINT message, WPARAM wParam, int count) {
    // In total count + 1 messages pass through the hooks, which a caller that counts events has to
    // allow for.
    postAndDrain(window, message, wParam, 1);
    return postAndDrain(window, message, wParam, count);
}

// The floor of a message hook: one of the thread's own that only calls CallNextHookEx, installed
// for the batch.
double throughFloorHook(HWND window, UINT message, WPARAM wParam, int count) {
    // Hooks this thread alone, the one that posts and drains, so no module handle is needed.
    // Installing and removing the hook lie outside the time returned.
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, passOnOnly, nullptr, GetCurrentThreadId());
    require(hook != nullptr, "SetWindowsHookExA failed");
    const double seconds = postAndDrainWarm(window, message, wParam, count);
    UnhookWindowsHookEx(hook);
    return seconds;
}

// Item k's accelerator text: a letter or a digit with Ctrl, Alt and Shift, 180 chords in turn; none
// is an F-key, and none is a key alone.
std::string acceleratorOf(int k) {
    // The key changes with each item and the modifiers after 36 of them. Item 40 gets modifier 40
    // / 36 = 1 and key 40 % 36 = 4, so "Ctrl+Shift+E"; item 180 is back at "Ctrl+A".
    static const char* const kModifiers[] = {"Ctrl+", "Ctrl+Shift+", "Alt+", "Ctrl+Alt+", "Alt+Shift+"};
    static const std::string kKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const auto keyCount = static_cast<int>(kKeys.size());
    return kModifiers[(k / keyCount) % 5] + std::string(1, kKeys[static_cast<size_t>(k % keyCount)]);
}

// Stored menus with shortcuts, enabled on the object's side of each round and off on the floor's.
class ShortcutMenus {
  public:
    explicit ShortcutMenus(EmulatedHost& host) : object_(host) { object_.keepTriggers(false); }

    // One menu "Keys" of `items` items, or `items` menus of one item.
    void build(int items, bool menuEach) {
        std::string outline;
        for (int k = 0; k < items; ++k) {
            // A line gives text, identifier and accelerator: "Item 0 | 1 | Ctrl+A". Identifiers
            // start at 1, so no item gets 0.
            const std::string line =
                "Item " + std::to_string(k) + " | " + std::to_string(k + 1) + " | " + acceleratorOf(k) + "\n";
            if (menuEach) {
                add("Keys " + std::to_string(k), line);
            } else {
                outline += line;
            }
        }
        if (!menuEach) {
            add("Keys", outline);
        }
        requireNoError(object_, "shortcut menus");
    }
    // Reaches the menus through the names noted by add, so it has an effect only after build. Its
    // cost grows with the number of menus, and callers therefore keep it outside the clock.
    void enable(int32_t on) {
        for (const std::string& name : names_) {
            object_.act("Enable Shortcuts", name, on);
        }
    }

  private:
    void add(const std::string& name, const std::string& outline) {
        object_.act("Build Menu from Outline", name, 0, outline);
        names_.push_back(name);
    }
    HostedObject object_;
    std::vector<std::string> names_;
};

// A shortcut in a submenu: before it chooses, its menu and the submenu get "On Menu Opening", then
// the choice is posted and its event runs. The openings' handler enables the item, as an
// application does there (the action redraws), or runs no action; against the same key with no
// handler of the openings (the openings still trigger).
std::vector<Row> shortcutOpeningRows(EmulatedHost& host, const Settings& settings) {
    // A tenth of the keys, but never none: 20 keys give 2, and 5 keys give 1 rather than 0.
    const int count = std::max(1, settings.keys / 10);
    HostedObject object(host);
    object.keepTriggers(false);
    // The indented line belongs to the submenu opened by "Recent", so F6 chooses an item one level
    // down and the submenu's opening is part of the work.
    object.act("Build Menu from Outline", "Keys", 0, "Open | 1 | F5\nRecent\n    a.txt | 2 | F6\n");
    object.act("Enable Shortcuts", "Keys", 1);
    requireNoError(object, "shortcut openings");
    const auto keysWith = [&](const HostedObject::Callback& openingHandler) {
        // Handlers stay registered from one side to the next, so they are removed first; without
        // this the side with no opening handler would still run the other side's.
        object.clearHandlers();
        int chosen = 0;
        object.onTrigger("On Popup Item Selected", {-1, ""}, [&chosen](HostedObject&) { ++chosen; });
        // An empty callback converts to false, which is how the baseline side asks for no handler
        // of the openings.
        if (openingHandler) {
            object.onTrigger("On Menu Opening", {"Keys", ""}, openingHandler);
        }
        const double seconds = postAndDrainWarm(host.window(), WM_KEYDOWN, VK_F6, count);
        // The warming message chooses the item too: 2 timed keys must give 3 choices.
        require(chosen == count + 1, "shortcut openings: a choice was lost");
        return seconds;
    };
    const HostedObject::Callback enables = [](HostedObject& o) { o.act("Set Enabled", 2, 0, 1, "Keys", ""); };
    const HostedObject::Callback noAction = [](HostedObject&) {};
    std::vector<Row> rows;
    const std::string keys = "shortcut in a submenu, " + countText(count, "WM_KEYDOWN") + " with the choice's event, ";
    rows.push_back({keys + "its two openings' events enabling the item (against no opening handler)", count, "message",
                    interleave(
                        settings.rounds, [&] { return keysWith(enables); }, [&] { return keysWith({}); })});
    rows.push_back({keys + "its two openings' events running no action (against no opening handler)", count, "message",
                    interleave(
                        settings.rounds, [&] { return keysWith(noAction); }, [&] { return keysWith({}); })});
    // Shortcuts go off after the last round, so later measurements do not run with this object's
    // menus still listening.
    object.act("Enable Shortcuts", "Keys", 0);
    return rows;
}

}  // namespace

std::vector<Row> shortcutHookFigures(EmulatedHost& host, const Settings& settings) {
    const HWND window = host.window();
    const int count = settings.keys;
    const std::string messages = countText(count, "WM_KEYDOWN");
    std::vector<Row> rows;
    // Puts the floor hook itself against no hook. The other rows use that hook as their baseline,
    // so this one tells what they leave out.
    rows.push_back({"floor: a hook that only calls CallNextHookEx, " + messages + " (against no hook)", count,
                    "message",
                    interleave(
                        settings.rounds, [&] { return throughFloorHook(window, WM_KEYDOWN, VK_F11, count); },
                        [&] { return postAndDrainWarm(window, WM_KEYDOWN, VK_F11, count); })});

    struct Message {
        UINT message;
        WPARAM key;
        const char* what;
    };
    const Message noShortcut{WM_KEYDOWN, VK_F11, "WM_KEYDOWN of no shortcut (F11)"};
    // Item 1 has Ctrl+B, so B is a key that an enabled menu names, but posted alone it matches no
    // item. The F11 message, by contrast, carries a key that no item names.
    const Message typed{WM_KEYDOWN, 'B', "WM_KEYDOWN of a key items name only with modifiers (B)"};
    const Message noKey{WM_APP, 0, "WM_APP"};
    const auto row = [&](ShortcutMenus& menus, const Message& sent, const std::string& which) {
        const Side ours = [&] {
            // Shortcuts are on just for the object's side of the round and go off before the
            // floor's turn, so the floor hook is not timed on top of the object's work.
            menus.enable(1);
            const double seconds = postAndDrainWarm(window, sent.message, sent.key, count);
            menus.enable(0);
            return seconds;
        };
        const Side floor = [&] { return throughFloorHook(window, sent.message, sent.key, count); };
        rows.push_back({"shortcut hook on, " + countText(count, sent.what) + ", " + which + " (against the floor hook)",
                        count, "message", interleave(settings.rounds, ours, floor)});
    };
    // Two shapes, one menu of many items and many menus of one item, show whether the cost follows
    // the items or the menus. With sizes 2 and 5 the first shape gives four rows and the second
    // three.
    for (const bool menuEach : {false, true}) {
        for (int size : settings.shortcutSizes) {
            ShortcutMenus menus(host);
            menus.build(size, menuEach);
            const std::string which = menuEach ? countText(size, "enabled menus") + " of one item"
                                               : countText(size, "items") + " in one enabled menu";
            // WM_APP carries no key, so one row at the first size is enough. The key named only
            // with modifiers is in turn measured at the last size, where the most items are there
            // to be compared.
            if (!menuEach && size == settings.shortcutSizes.front()) {
                row(menus, noKey, which);
            }
            row(menus, noShortcut, which);
            if (size == settings.shortcutSizes.back()) {
                row(menus, typed, which);
            }
        }
    }
    const std::vector<Row> openings = shortcutOpeningRows(host, settings);
    rows.insert(rows.end(), openings.begin(), openings.end());
    return rows;
}

namespace {

// A popup menu of `items` items in tens: items / 10 folders, each opening a submenu of nine
// documents; every item has its identifier (1 to items) and an accelerator text.
struct StateMenu {
    struct Item {
        std::string text;  // with the TAB and the accelerator
        bool opensSubmenu;
        UINT state;  // what the applied outline sets
    };
    // Item k has identifier k + 1 and is line k of both outlines; directStateMenu and the
    // by-position apply count on this order.
    std::vector<Item> items;  // in the order of the outline's lines
    std::string builtOutline;
    std::string appliedOutline;  // the same items with their states
};

StateMenu stateMenu(int items) {
    StateMenu menu;
    for (int k = 0; k < items; ++k) {
        // Each tenth item, starting with item 0, is a folder at the left margin. The documents
        // after it are indented by four spaces, which is what places them in that folder's
        // submenu.
        const bool folder = k % 10 == 0;
        char text[48];
        std::snprintf(text, sizeof text, folder ? "Folder %05d" : "    Recent document %05d.txt", k);
        const std::string accelerator = acceleratorOf(k);
        // The two periods of 3 and 7 mix the states: item 0 has none, item 1 is checked, item 2 is
        // disabled and item 16 is both. Folders are included; item 10 is a checked one.
        const bool checked = k % 3 == 1;
        const bool disabled = k % 7 == 2;
        const std::string line = std::string(text) + " | " + std::to_string(k + 1) + " | " + accelerator;
        menu.builtOutline += line + "\n";
        // The states form a fourth field: item 16 ends in " | checked disabled", while item 0 ends
        // in an empty field.
        menu.appliedOutline += line + " | " + (checked ? "checked " : "") + (disabled ? "disabled" : "") + "\n";
        // The indentation belongs to the outline, not to the item, so a document's text starts
        // four characters in.
        const std::string shown = std::string(text + (folder ? 0 : 4)) + "\t" + accelerator;
        menu.items.push_back({shown, folder, (checked ? MFS_CHECKED : 0U) | (disabled ? MFS_GRAYED : 0U)});
    }
    return menu;
}

// The same menu made directly, and its items by (menu, position) in the order of the outline.
struct DirectStateMenu {
    HMENU menu = nullptr;
    std::vector<std::pair<HMENU, UINT>> places;
};

// Relies on the first item being a folder, as it is in stateMenu: a document is inserted into the
// folder made last, and before the first one there is none. The caller owns the top menu, and
// destroying it destroys the folders too.
DirectStateMenu directStateMenu(const StateMenu& shape) {
    DirectStateMenu direct{newPopupMenu(), {}};
    HMENU folder = nullptr;
    UINT top = 0;
    UINT inFolder = 0;
    for (size_t k = 0; k < shape.items.size(); ++k) {
        const StateMenu::Item& item = shape.items[k];
        // dwTypeData points to writable characters, so the constant text is copied first.
        std::string text = item.text;
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | (item.opensSubmenu ? MIIM_SUBMENU : 0);
        info.wID = static_cast<UINT>(k + 1);
        info.dwTypeData = text.data();
        if (item.opensSubmenu) {
            folder = CreatePopupMenu();
            info.hSubMenu = folder;
            // Positions start again in each folder. Item 12 is the second document of the second
            // folder, so its place is that folder's handle with position 1.
            inFolder = 0;
            direct.places.emplace_back(direct.menu, top);
            require(InsertMenuItemA(direct.menu, top++, TRUE, &info) != FALSE, "InsertMenuItemA failed");
        } else {
            direct.places.emplace_back(folder, inFolder);
            require(InsertMenuItemA(folder, inFolder++, TRUE, &info) != FALSE, "InsertMenuItemA failed");
        }
    }
    return direct;
}

// What the outline of one item holds, read as MenuOutline$ reads it: its kind, state, identifier
// and submenu, and its text.
void readItem(HMENU menu, UINT position, std::string& into) {
    // Adds the item's line, then calls itself for the items of its submenu, so the text comes out
    // in the order of an outline: a folder, its documents, the next folder.
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    GetMenuItemInfoA(menu, position, TRUE, &info);
    char text[kTextBuffer];
    const int count = GetMenuStringA(menu, position, text, kTextBuffer, MF_BYPOSITION);
    into.append(text, static_cast<size_t>(std::clamp(count, 0, static_cast<int>(kTextBuffer) - 1)));
    into += '\n';
    if (info.hSubMenu) {
        const int items = GetMenuItemCount(info.hSubMenu);
        for (int k = 0; k < items; ++k) {
            readItem(info.hSubMenu, static_cast<UINT>(k), into);
        }
    }
}

}  // namespace

std::vector<Row> outlineStateFigures(EmulatedHost& host, const Settings& settings) {
    const HWND window = host.window();
    std::vector<Row> rows;
    for (int size : settings.stateSizes) {
        const StateMenu shape = stateMenu(size);
        HostedObject object(host);
        object.keepTriggers(false);
        object.act("Build Menu from Outline", "Items", 0, shape.builtOutline);
        requireNoError(object, "Apply Menu State");
        // Made from the same shape as the object's menu, so both sides work on equal trees; it
        // starts without states, as the built outline does.
        const DirectStateMenu direct = directStateMenu(shape);

        const std::string applyFigure =
            "Apply Menu State, " + countText(size, "items") + " (against a by-position apply)";
        // Later rounds apply states that are already set. The by-position side also writes all its
        // items again each round, so the two stay comparable.
        const Side applied = [&] {
            Stopwatch watch;
            object.act("Apply Menu State", "Items", shape.appliedOutline);
            const double seconds = watch.seconds();
            requireNoError(object, applyFigure);
            return seconds;
        };
        const Side byPosition = [&] {
            bool written = true;
            Stopwatch watch;
            for (size_t k = 0; k < direct.places.size(); ++k) {
                const auto [menu, position] = direct.places[k];
                MENUITEMINFOA read{};
                read.cbSize = sizeof read;
                // The write below replaces type and state as a whole, so the bits that must
                // survive have to be read first.
                read.fMask = MIIM_FTYPE | MIIM_STATE;
                written &= GetMenuItemInfoA(menu, position, TRUE, &read) != FALSE;
                std::string text = shape.items[k].text;
                MENUITEMINFOA info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
                // Keeps the item's type but takes away the radio style, so a checked item shows a
                // check mark and not a bullet.
                info.fType = read.fType & ~static_cast<UINT>(MFT_RADIOCHECK);
                // The highlight is kept as read, and the rest comes from the outline. An item that
                // was checked and has no state there loses its check.
                info.fState = (read.fState & MFS_HILITE) | shape.items[k].state;
                info.dwTypeData = text.data();
                written &= SetMenuItemInfoA(menu, position, TRUE, &info) != FALSE;
            }
            // One redraw after all the items, not one for each.
            DrawMenuBar(window);
            const double seconds = watch.seconds();
            require(written, applyFigure + ": a direct call failed");
            return seconds;
        };
        rows.push_back({applyFigure, size, "item", interleave(settings.rounds, applied, byPosition)});

        const std::string outlineFigure =
            "MenuOutline$, " + countText(size, "items") + " (against a walk reading the same)";
        const Side written = [&] {
            Stopwatch watch;
            const size_t length = object.exprText("MenuOutline$", "Items", "").size();
            const double seconds = watch.seconds();
            // A loose lower bound: it catches an empty or badly cut outline without fixing the
            // exact form of the text returned.
            require(length > shape.builtOutline.size() / 2, outlineFigure + ": no outline");
            return seconds;
        };
        const Side walked = [&] {
            std::string read;
            Stopwatch watch;
            const int items = GetMenuItemCount(direct.menu);
            for (int k = 0; k < items; ++k) {
                readItem(direct.menu, static_cast<UINT>(k), read);
            }
            const double seconds = watch.seconds();
            require(!read.empty(), outlineFigure + ": nothing read");
            return seconds;
        };
        rows.push_back({outlineFigure, size, "item", interleave(settings.rounds, written, walked)});
        DestroyMenu(direct.menu);
    }
    return rows;
}

}  // namespace tarnwick::bench

namespace tarnwick::bench {
namespace {

void insertItems(HMENU menu, const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string text = texts[i];
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        // Identifiers run from 1 to 65535 and then start again: i = 65534 gives 65535 and i =
        // 65535 gives 1. They are never 0 and fit the 16 bits that menu messages have for an
        // identifier.
        info.wID = static_cast<UINT>(i % 65535 + 1);
        info.dwTypeData = text.data();
        // A position equal to the present count is the end of the menu, whether the menu is empty
        // or already has items.
        require(InsertMenuItemA(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info) != FALSE,
                "InsertMenuItemA failed");
    }
}

// Fill Menu from Outline of a stored menu that holds as many items already (a Recent list refilled),
// against the same change made directly on a menu of its own: its items deleted from the last, the
// new ones appended, one DrawMenuBar.
Row fillFigure(EmulatedHost& host,
               const Settings& settings,
               const std::string& outline,
               const std::vector<std::string>& texts) {
    const HWND window = host.window();
    HostedObject object(host);
    object.keepTriggers(false);
    const std::string figure = "Fill Menu from Outline, " + countText(settings.outlineItems, "items") +
                               " in place of as many (against deleting and inserting them)";
    // Gives the object's menu its first filling, as insertItems does for the direct one, so that
    // even the first round replaces items rather than filling an empty menu.
    object.act("Build Menu from Outline", "Items", 0, outline);
    const HMENU directMenu = newPopupMenu();
    insertItems(directMenu, texts);
    const Side filled = [&] {
        Stopwatch watch;
        // The menu is not deleted after a round: its items are what the next round replaces, and
        // the count checked below shows that they were replaced and not added to.
        object.act("Fill Menu from Outline", "Items", "", outline);
        const double seconds = watch.seconds();
        requireNoError(object, figure);
        require(object.exprInt("TotalItems(", "Items", "") == settings.outlineItems, figure + ": items missing");
        return seconds;
    };
    const Side direct = [&] {
        Stopwatch watch;
        // Going from the last item to the first leaves the positions of the remaining items
        // unchanged, so count - 1 is valid at each step.
        for (int count = GetMenuItemCount(directMenu); count > 0; --count) {
            require(DeleteMenu(directMenu, static_cast<UINT>(count - 1), MF_BYPOSITION) != FALSE, "DeleteMenu failed");
        }
        insertItems(directMenu, texts);
        DrawMenuBar(window);
        return watch.seconds();
    };
    // The empty third callable means that there is no side on the plain host.
    Row row{figure, settings.outlineItems, "item", interleave(settings.rounds, filled, direct, {})};
    DestroyMenu(directMenu);
    object.act(kDeleteMenu, "Items", 0);
    return row;
}

}  // namespace

std::vector<Row> outlineFigures(EmulatedHost& host, const Settings& settings) {
    const HWND window = host.window();
    const std::vector<std::string> texts = itemTexts(settings.outlineItems);
    std::string outline;
    std::vector<Arguments> addItemCalls;
    for (int i = 0; i < settings.outlineItems; ++i) {
        const std::string& text = texts[static_cast<size_t>(i)];
        // The outline and the Add Item calls are made in one loop with the same texts and
        // identifiers, so both ways lead to the same menu.
        outline += text + " | " + std::to_string(i % 65535 + 1) + "\n";
        addItemCalls.push_back({i % 65535 + 1, text, "Items", "", -1, 1, ""});
    }
    HostedObject object(host);
    object.keepTriggers(false);
    const std::string figure = "Build Menu from Outline, " + countText(settings.outlineItems, "items");
    const std::string addFigure = countText(settings.outlineItems, "Add Item calls") + " (against the direct build)";

    // Each of the three sides here starts its clock before its menu exists, so creating the menu
    // is counted for all of them. Deleting it comes after the clock is read.
    const Side built = [&] {
        Stopwatch watch;
        object.act("Build Menu from Outline", "Items", 0, outline);
        const double seconds = watch.seconds();
        requireNoError(object, figure);
        require(object.exprInt("TotalItems(", "Items", "") == settings.outlineItems, figure + ": items missing");
        object.act(kDeleteMenu, "Items", 0);
        return seconds;
    };
    const Side added = [&] {
        Stopwatch watch;
        object.act(kCreatePopupMenu, "Items");
        for (const Arguments& args : addItemCalls) {
            object.callAction(kAddItem, args);
        }
        const double seconds = watch.seconds();
        requireNoError(object, addFigure);
        object.act(kDeleteMenu, "Items", 0);
        return seconds;
    };
    const Side direct = [&] {
        Stopwatch watch;
        const HMENU menu = newPopupMenu();
        for (int i = 0; i < settings.outlineItems; ++i) {
            std::string text = texts[static_cast<size_t>(i)];
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
            info.wID = static_cast<UINT>(i % 65535 + 1);
            info.dwTypeData = text.data();
            require(InsertMenuItemA(menu, static_cast<UINT>(i), TRUE, &info) != FALSE, "InsertMenuItemA failed");
        }
        // The direct build redraws once for the whole menu; the row of Add Item calls is compared
        // with this same build.
        DrawMenuBar(window);
        const double seconds = watch.seconds();
        DestroyMenu(menu);
        return seconds;
    };
    // The first two rows share the direct side but run it separately, each in its own rounds, so
    // each comparison has baseline times taken alongside it. The Add Item row takes its number of
    // rounds from redrawRounds.
    return {{figure, settings.outlineItems, "item", interleave(settings.rounds, built, direct, {})},
            {addFigure, settings.outlineItems, "item", interleave(settings.redrawRounds, added, direct, {})},
            fillFigure(host, settings, outline, texts)};
}

}  // namespace tarnwick::bench
#endif
