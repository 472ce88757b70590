#include "call_spy.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace tarnwick::host {
namespace {

// recordAt copies these structs whole from the addresses the DLL passes, so a build with another
// layout must stop here instead of reading the wrong fields.
static_assert(sizeof(MENUITEMINFOA) == 48 && sizeof(MENUINFO) == 28 && sizeof(TPMPARAMS) == 20,
              "the 32-bit ANSI records");

// Before sees the arguments' data as passed, ahead of the function changing it. After runs once
// the record has its result, for data that the function writes.
enum class Phase { Before, After };
using Capture = void (*)(CallRecord& record, Phase phase);

// The slot holds a pointer to the hook's own static, so install() can fill in the real address
// without knowing the function's type. patched turns true only when the module imports the
// function.
struct HookSlot {
    const char* dll;
    const char* function;
    void* entry;  // the hook
    void** real;  // where the hook finds the real function
    bool patched = false;
};

// The values are often handles, which are pointers to structs: their bytes are what is copied.
// NOLINTBEGIN(bugprone-sizeof-expression)
template <typename T>
void appendWords(std::vector<uint32_t>& words, const T& value) {
    // Rounds up to whole 32-bit words and fills the rest with zeros. A POINT passed by value takes
    // two words, so the positions given to CallRecord::arg count words, not parameters.
    uint32_t packed[(sizeof(T) + 3) / 4] = {};
    std::memcpy(packed, &value, sizeof(T));
    words.insert(words.end(), std::begin(packed), std::end(packed));
}

// Copies bytes, so that handles and integers go through the same code. A result shorter than a
// word leaves the remaining bytes zero.
template <typename R>
uint32_t toWord(R value) {
    static_assert(sizeof(R) <= sizeof(uint32_t));
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(R));
    return word;
}

template <typename R>
R fromWord(uint32_t word) {
    static_assert(sizeof(R) <= sizeof(uint32_t));
    R value;
    std::memcpy(&value, &word, sizeof(R));
    return value;
}
// NOLINTEND(bugprone-sizeof-expression)

// One hook per spied function, made from the function's own declared type. The calling convention
// is written out here rather than carried by the template argument, which GCC may drop.
template <int Id, typename Function>
struct Hook;

// The Id keeps functions of the same type apart. CreateMenu and CreatePopupMenu share one
// signature, and without it they would share one hook and its statics too.
template <int Id, typename R, typename... A>
struct Hook<Id, R(WINAPI*)(A...)> {
    using Real = R(WINAPI*)(A...);
    // Static, because the patched import leads to a plain function with no object to carry state.
    // install() sets this one, slot() the two below.
    static inline void* real = nullptr;
    static inline const char* name = nullptr;
    static inline Capture capture = nullptr;

    static R WINAPI call(A... args) {
        const Real function = reinterpret_cast<Real>(real);
        CallSpy& spy = CallSpy::instance();
        // Other threads leave here without touching the records or the planned failures, so the
        // hooks change those from one thread only.
        if (!spy.recording()) {
            return function(args...);
        }
        // The spy's own work below may change the thread's last error. It is saved here and put
        // back before the real function runs; GetLastError is itself spied on and would otherwise
        // report the spy's error.
        const DWORD errorBefore = GetLastError();
        std::vector<uint32_t> words;
        (appendWords(words, args), ...);
        // Keeps an index, not a reference: calls made from inside this one append to the same
        // vector and may move it. Opening the record first also lists an outer call ahead of the
        // calls nested in it.
        const size_t at = spy.begin(name, std::move(words));
        if (capture) {
            capture(spy.record(at), Phase::Before);
        }
        std::optional<CallSpy::Failure> failure = spy.takeFailure(name);
        // A held call waits for the handle and then drops its failure, so it goes on like an
        // ordinary call with the real function and the real result.
        if (failure && failure->holdUntil) {
            WaitForSingleObject(failure->holdUntil, INFINITE);
            failure.reset();
        }
        const bool replaced = failure && !failure->reachesFunction;  // the real function is not called
        // A replaced call leaves the planned error, or the earlier one if it is to be kept. A real
        // call starts with the error the caller had.
        SetLastError(replaced && !failure->keepsError ? failure->lastError : errorBefore);
        // For a failure that still reaches the function: the real result stands, but the planned
        // error covers the one the function left. It must run before finish(), which reads the
        // error for the record.
        const auto leave = [&failure, replaced] {
            if (failure && !replaced) {
                SetLastError(failure->lastError);
            }
        };
        if constexpr (std::is_void_v<R>) {
            if (!replaced) {
                function(args...);
            }
            leave();
            finish(spy, at, 0, replaced);
        } else {
            const R result = replaced ? fromWord<R>(failure->returnValue) : function(args...);
            leave();
            finish(spy, at, toWord(result), replaced);
            return result;
        }
    }

    static void finish(CallSpy& spy, size_t at, uint32_t result, bool injected) {
        // Read before anything else can change it, and set again at the end because the capture
        // and its allocations may have done so. The caller then sees the same error that the
        // record holds.
        const DWORD errorAfter = GetLastError();
        if (at < spy.calls().size()) {  // a callback during the call may have cleared the records
            CallRecord& record = spy.record(at);
            record.result = result;
            record.lastError = errorAfter;
            record.injected = injected;
            // Comes after the result is stored, since the captures of output data test it.
            if (capture) {
                capture(record, Phase::After);
            }
        }
        SetLastError(errorAfter);
    }

    // Stores the name and capture in this hook's statics and returns the untyped slot for the
    // table. The name is kept as a pointer, so it must outlive the hook; the table passes string
    // literals.
    static HookSlot slot(const char* dll, const char* function, Capture captureData) {
        name = function;
        capture = captureData;
        return {dll, function, reinterpret_cast<void*>(&call), &real};
    }
};

// Captures of the data behind pointer arguments.

template <typename T>
std::optional<T> recordAt(uint32_t address) {
    // A null argument gives an empty optional, so a record shows that nothing was passed.
    if (!address) {
        return std::nullopt;
    }
    T value;
    std::memcpy(&value, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), sizeof value);
    return value;
}

std::optional<std::string> textAt(uint32_t address) {
    if (!address) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(static_cast<uintptr_t>(address)));
}

// AppendMenuA and InsertMenuA: the item pointer is a text unless the flags make it a bitmap, an
// owner-draw value or a separator (whose pointer Windows ignores).
template <size_t FlagsAt, size_t ItemAt>
void captureItemText(CallRecord& record, Phase phase) {
    // The template arguments are the positions of the flags and the item: 1 and 3 for AppendMenuA,
    // 2 and 4 for InsertMenuA, which has a position ahead of its flags. MF_STRING is zero, so a
    // text can only be told by the absence of the other kinds.
    const uint32_t flags = record.arg(FlagsAt);
    if (phase == Phase::Before && !(flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR))) {
        record.text = textAt(record.arg(ItemAt));
    }
}

// A MENUITEMINFOA as passed; with its text when the mask and type say it carries one.
template <size_t InfoAt, bool WithText>
void captureItemInfo(CallRecord& record, Phase phase) {
    if (phase != Phase::Before) {
        return;
    }
    record.itemInfo = recordAt<MENUITEMINFOA>(record.arg(InfoAt));
    // GetMenuItemInfoA is captured without text, because its dwTypeData is a buffer for the answer
    // and need not hold a string before the call.
    if (!WithText || !record.itemInfo) {
        return;
    }
    const MENUITEMINFOA& info = *record.itemInfo;
    // MIIM_STRING announces a text by itself, while the older MIIM_TYPE leaves the kind to fType.
    // A separator set through MIIM_TYPE therefore has no text to read.
    const bool stringType = !(info.fType & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR));
    if ((info.fMask & MIIM_STRING) || ((info.fMask & MIIM_TYPE) && stringType)) {
        record.text = textAt(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.dwTypeData)));
    }
}

template <size_t InfoAt>
void captureMenuInfo(CallRecord& record, Phase phase) {
    // For GetMenuInfo this keeps the request as it was passed, not the answer.
    if (phase == Phase::Before) {
        record.menuInfo = recordAt<MENUINFO>(record.arg(InfoAt));
    }
}

void captureTpmParams(CallRecord& record, Phase phase) {
    if (phase == Phase::Before) {
        record.tpmParams = recordAt<TPMPARAMS>(record.arg(5));
    }
}

void capturePoint(CallRecord& record, Phase phase) {
    // The point is written by the call, so it is read afterwards and only when the call reports
    // success.
    if (phase == Phase::After && record.result) {
        record.point = recordAt<POINT>(record.arg(0));
    }
}

void captureRect(CallRecord& record, Phase phase) {
    if (phase == Phase::After && record.result) {
        record.rect = recordAt<RECT>(record.arg(3));
    }
}

// LoadImageA and LoadMenuA: a name, unless it is a resource number.
void captureName(CallRecord& record, Phase phase) {
    // A resource number travels in the pointer argument as a value up to 0xFFFF, which is no
    // address to read from.
    if (phase == Phase::Before && record.arg(1) > 0xFFFF) {
        record.text = textAt(record.arg(1));
    }
}

// GetMenuStringA does not always terminate what it writes: take the count it returns.
void captureMenuString(CallRecord& record, Phase phase) {
    const uint32_t buffer = record.arg(2);
    if (phase == Phase::After && buffer && record.result) {
        // The result may be one planned by a test. With 100 returned for a buffer of 20, the
        // smaller number keeps the copy inside the buffer.
        const uint32_t length = std::min(record.result, record.arg(3));
        record.text = std::string(reinterpret_cast<const char*>(static_cast<uintptr_t>(buffer)), length);
    }
}

void captureMessageText(CallRecord& record, Phase phase) {
    if (phase != Phase::After || !record.result || !record.arg(4)) {
        return;
    }
    uint32_t text = record.arg(4);
    // With this flag argument 4 is the address of a pointer that the function fills in, so one
    // more read leads to the text.
    if (record.arg(0) & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        std::memcpy(&text, reinterpret_cast<const void*>(static_cast<uintptr_t>(text)), sizeof text);
    }
    if (text) {
        record.text = std::string(reinterpret_cast<const char*>(static_cast<uintptr_t>(text)), record.result);
    }
}

// __COUNTER__ gives each use a new Id. Captures with a comma in their template arguments need
// brackets around them, or the macro would take them for two arguments.
#define TARNWICK_SPY(dll, function, capture) Hook<__COUNTER__, decltype(&::function)>::slot(dll, #function, capture)

std::vector<HookSlot>& hookSlots() {
    static std::vector<HookSlot> slots = {
        TARNWICK_SPY("USER32.dll", CreateMenu, nullptr),
        TARNWICK_SPY("USER32.dll", CreatePopupMenu, nullptr),
        TARNWICK_SPY("USER32.dll", DestroyMenu, nullptr),
        TARNWICK_SPY("USER32.dll", IsMenu, nullptr),
        TARNWICK_SPY("USER32.dll", AppendMenuA, (captureItemText<1, 3>)),
        TARNWICK_SPY("USER32.dll", InsertMenuA, (captureItemText<2, 4>)),
        TARNWICK_SPY("USER32.dll", InsertMenuItemA, (captureItemInfo<3, true>)),
        TARNWICK_SPY("USER32.dll", DeleteMenu, nullptr),
        TARNWICK_SPY("USER32.dll", GetMenuItemCount, nullptr),
        TARNWICK_SPY("USER32.dll", GetMenuItemID, nullptr),
        TARNWICK_SPY("USER32.dll", GetMenuItemInfoA, (captureItemInfo<3, false>)),
        TARNWICK_SPY("USER32.dll", SetMenuItemInfoA, (captureItemInfo<3, true>)),
        TARNWICK_SPY("USER32.dll", GetMenuStringA, captureMenuString),
        TARNWICK_SPY("USER32.dll", GetMenuState, nullptr),
        TARNWICK_SPY("USER32.dll", GetSubMenu, nullptr),
        TARNWICK_SPY("USER32.dll", GetMenuInfo, captureMenuInfo<1>),
        TARNWICK_SPY("USER32.dll", SetMenuInfo, captureMenuInfo<1>),
        TARNWICK_SPY("USER32.dll", SetMenuDefaultItem, nullptr),
        TARNWICK_SPY("USER32.dll", GetMenuDefaultItem, nullptr),
        TARNWICK_SPY("USER32.dll", CheckMenuRadioItem, nullptr),
        TARNWICK_SPY("USER32.dll", CheckMenuItem, nullptr),
        TARNWICK_SPY("USER32.dll", EnableMenuItem, nullptr),
        TARNWICK_SPY("USER32.dll", GetMenuItemRect, captureRect),
        TARNWICK_SPY("USER32.dll", MenuItemFromPoint, nullptr),
        TARNWICK_SPY("USER32.dll", LoadMenuA, captureName),
        TARNWICK_SPY("USER32.dll", DrawMenuBar, nullptr),
        TARNWICK_SPY("USER32.dll", TrackPopupMenuEx, captureTpmParams),
        TARNWICK_SPY("USER32.dll", EndMenu, nullptr),
        TARNWICK_SPY("USER32.dll", GetMenu, nullptr),
        TARNWICK_SPY("USER32.dll", SetMenu, nullptr),
        TARNWICK_SPY("USER32.dll", GetSystemMenu, nullptr),
        TARNWICK_SPY("USER32.dll", LoadImageA, captureName),
        TARNWICK_SPY("USER32.dll", GetCursorPos, capturePoint),
        TARNWICK_SPY("USER32.dll", SetForegroundWindow, nullptr),
        TARNWICK_SPY("USER32.dll", PostMessageA, nullptr),
        TARNWICK_SPY("USER32.dll", SendMessageA, nullptr),
        TARNWICK_SPY("USER32.dll", GetFocus, nullptr),
        TARNWICK_SPY("USER32.dll", IsClipboardFormatAvailable, nullptr),
        TARNWICK_SPY("USER32.dll", SetWindowsHookExA, nullptr),
        TARNWICK_SPY("USER32.dll", GetKeyboardState, nullptr),
        TARNWICK_SPY("USER32.dll", UnhookWindowsHookEx, nullptr),
        TARNWICK_SPY("USER32.dll", SetTimer, nullptr),
        TARNWICK_SPY("USER32.dll", KillTimer, nullptr),
        TARNWICK_SPY("USER32.dll", CreateWindowExA, nullptr),
        TARNWICK_SPY("USER32.dll", DestroyWindow, nullptr),
        TARNWICK_SPY("GDI32.dll", CreateSolidBrush, nullptr),
        TARNWICK_SPY("GDI32.dll", CreatePatternBrush, nullptr),
        TARNWICK_SPY("GDI32.dll", DeleteObject, nullptr),
        TARNWICK_SPY("KERNEL32.dll", GetLastError, nullptr),
        TARNWICK_SPY("KERNEL32.dll", SetLastError, nullptr),
        TARNWICK_SPY("KERNEL32.dll", FormatMessageA, captureMessageText),
        TARNWICK_SPY("KERNEL32.dll", LocalFree, nullptr),
        TARNWICK_SPY("KERNEL32.dll", LoadLibraryA, nullptr),
        TARNWICK_SPY("KERNEL32.dll", GetProcAddress, nullptr),
        TARNWICK_SPY("KERNEL32.dll", FreeLibrary, nullptr),
    };
    return slots;
}

#undef TARNWICK_SPY

HookSlot* findSlot(std::string_view function) {
    for (HookSlot& slot : hookSlots()) {
        if (function == slot.function) {
            return &slot;
        }
    }
    return nullptr;
}

// Ignores case, since an import table may spell USER32.dll in other letters.
bool sameLibrary(const char* a, const char* b) {
    return lstrcmpiA(a, b) == 0;
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

}  // namespace

// One line per call, arguments in hexadecimal and the error in decimal, such as
// DestroyMenu(0x1A2B) -> 0x1, error 0.
std::string CallRecord::describe() const {
    std::string line = function + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        line += (i ? ", " : "") + hex(args[i]);
    }
    line += ") -> " + hex(result) + ", error " + std::to_string(lastError);
    if (injected) {
        line += " (injected)";
    }
    if (text) {
        line += ", text \"" + *text + "\"";
    }
    return line;
}

// Never destroyed: the DLL's runtime still calls through the patched imports while the process
// ends, after static destructors have run.
CallSpy& CallSpy::instance() {
    static auto* spy = new CallSpy;
    return *spy;
}

const std::vector<std::string_view>& CallSpy::spiedFunctions() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const HookSlot& slot : hookSlots()) {
            list.emplace_back(slot.function);
        }
        return list;
    }();
    return names;
}

void CallSpy::install(HMODULE module) {
    // Patching the same module twice would save the hook as its own real function, and the first
    // call would then recurse without end.
    if (module_ == module) {
        return;
    }
    if (module_) {
        throw HostError("the call spy is already installed on another module");
    }
    // Every entry reaches its real function, also for the functions the DLL does not import.
    for (HookSlot& slot : hookSlots()) {
        *slot.real = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(slot.dll), slot.function));
    }
    // Offsets in the module's headers count from its load address, hence base in each step from
    // the DOS header to the import directory.
    auto* base = reinterpret_cast<uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) {
        throw HostError("the DLL has no import table");
    }
    // The list of libraries ends with a descriptor whose Name is zero.
    for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); library->Name;
         ++library) {
        const char* libraryName = reinterpret_cast<const char*>(base + library->Name);
        // The loader writes the addresses over FirstThunk, so the names come from
        // OriginalFirstThunk where there is one. Both lists have the same order and are walked in
        // step.
        const DWORD namesAt = library->OriginalFirstThunk ? library->OriginalFirstThunk : library->FirstThunk;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + namesAt);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            // An import by ordinal has no name to compare with the slots.
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            const char* function = reinterpret_cast<const char*>(byName->Name);
            for (HookSlot& slot : hookSlots()) {
                if (!sameLibrary(libraryName, slot.dll) || std::strcmp(function, slot.function) != 0) {
                    continue;
                }
                DWORD protection;
                // The table may be read-only once the DLL is loaded, so it is made writable for
                // the exchange and then given its former protection again.
                VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE, &protection);
                *slot.real = reinterpret_cast<void*>(static_cast<uintptr_t>(addresses->u1.Function));
                // The old address has to be saved before this write, which replaces it in the
                // table.
                addresses->u1.Function = static_cast<DWORD>(reinterpret_cast<uintptr_t>(slot.entry));
                VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, protection, &protection);
                slot.patched = true;
            }
        }
    }
    // Set after the patching, so an exception above leaves recording() false. The thread that
    // installs the spy is the one whose calls are recorded.
    module_ = module;
    thread_ = GetCurrentThreadId();
}

void CallSpy::moduleUnloaded() {
    for (HookSlot& slot : hookSlots()) {
        slot.patched = false;
    }
    module_ = nullptr;
}

// False both for a function without a slot and for one the module does not import.
bool CallSpy::patched(std::string_view function) const {
    const HookSlot* slot = findSlot(function);
    return slot && slot->patched;
}

const void* CallSpy::entry(std::string_view function) const {
    const HookSlot* slot = findSlot(function);
    if (!slot) {
        throw HostError("the call spy does not watch " + std::string(function));
    }
    return slot->entry;
}

// Returns copies, which later calls and a cleared list do not affect.
std::vector<CallRecord> CallSpy::calls(std::string_view function) const {
    std::vector<CallRecord> selected;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(selected),
                 [&](const CallRecord& record) { return record.function == function; });
    return selected;
}

size_t CallSpy::count(std::string_view function) const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(),
                                             [&](const CallRecord& record) { return record.function == function; }));
}

std::string CallSpy::describe() const {
    std::string text;
    for (const CallRecord& record : calls_) {
        text += record.describe() + "\n";
    }
    return text;
}

// The checks turn a misspelt name, a function that is not imported or a count below 1 into an
// error at once, instead of a failure that does not fire when expected. nth counts from now: 1 is
// the next call.
void CallSpy::failCall(std::string_view function, int nth, uint32_t returnValue, DWORD lastError) {
    if (!findSlot(function)) {
        throw HostError("the call spy does not watch " + std::string(function));
    }
    if (!patched(function)) {
        throw HostError("Tarnwick.dll does not import " + std::string(function) + "; no call of it can fail");
    }
    if (nth < 1) {
        throw HostError("failCall counts calls from 1, the next one");
    }
    failures_.push_back({std::string(function), nth, returnValue, lastError});
}

void CallSpy::leaveError(std::string_view function, int nth, DWORD lastError) {
    // failCall does the checks and appends the entry, so back() is the one just made. Its return
    // value of 0 goes unused, because the real function's result is passed on.
    failCall(function, nth, 0, lastError);
    failures_.back().reachesFunction = true;
}

// The recorded thread waits without a time limit, so the handle must be signalled already or by
// another thread, and must stay open until then.
void CallSpy::blockCall(std::string_view function, int nth, HANDLE release) {
    failCall(function, nth, 0, 0);
    failures_.back().holdUntil = release;
}

void CallSpy::failCallKeepingError(std::string_view function, int nth, uint32_t returnValue) {
    // The error of 0 is a filler: keepsError makes the hook restore the error from before the
    // call.
    failCall(function, nth, returnValue, 0);
    failures_.back().keepsError = true;
}

bool CallSpy::recording() const {
    return module_ && GetCurrentThreadId() == thread_;
}

size_t CallSpy::begin(const char* function, std::vector<uint32_t> args) {
    CallRecord record;
    record.function = function;
    record.args = std::move(args);
    calls_.push_back(std::move(record));
    return calls_.size() - 1;
}

// Each call counts down all the entries for its function but fires one at most. Entries planned
// for calls 1 and 2 fire in turn: the first call takes the one and brings the other down to 1. Two
// entries both planned for call 1 fire on the first and second calls, in the order they were
// added.
std::optional<CallSpy::Failure> CallSpy::takeFailure(const char* function) {
    std::optional<Failure> fired;
    for (auto it = failures_.begin(); it != failures_.end();) {
        if (it->function != function) {
            ++it;
            continue;
        }
        if (--it->remaining > 0) {
            ++it;
        } else if (!fired) {
            fired = *it;
            it = failures_.erase(it);
        } else {
            it->remaining = 1;  // due at the same call as another: it takes the next one
            ++it;
        }
    }
    return fired;
}

}  // namespace tarnwick::host
