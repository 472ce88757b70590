// One run-time object of the DLL, made and driven as the host runtime does: a zeroed RunData of
// the size the DLL asks for, a host header pointing to a run header with the main window and the
// five services, CreateRunObject at the start and DestroyRunObject at the end. ACE calls check
// what the routines read against their info entries (violations.h); triggered conditions run the
// handlers a test registered, like the events of an application.
#pragma once

#include "emulated_host.h"
#include "library.h"
#include "value.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::host {

// Byte offsets the host fills: in the host header and in the run header.
inline constexpr size_t kRunHeaderAt = 8;
inline constexpr size_t kFlagsAt = 124;
inline constexpr size_t kHostHeaderSize = 184;
inline constexpr size_t kMainWindowAt = 16;
inline constexpr size_t kTriggerConditionAt = 864;
inline constexpr size_t kGetStringBufferAt = 872;
inline constexpr size_t kFirstExpressionParameterAt = 876;
inline constexpr size_t kNextExpressionParameterAt = 880;
inline constexpr size_t kGetParameterAt = 928;
inline constexpr size_t kRunHeaderSize = 1024;
inline constexpr uint16_t kStringResultBit = 0x8000;  // in the flags word

// A condition the DLL triggered.
struct Trigger {
    int condition = 0;
    std::string during;            // the routine that triggered it: action 4 "Delete Menu", WindowProc
    std::vector<uint8_t> runData;  // the object's record at the moment of the trigger

    template <typename T>
    T field(size_t offset) const {
        T value;
        std::memcpy(&value, runData.data() + offset, sizeof value);
        return value;
    }
};

class HostedObject {
  public:
    using Callback = std::function<void(HostedObject& object)>;

    explicit HostedObject(EmulatedHost& host = EmulatedHost::current());
    ~HostedObject();
    HostedObject(const HostedObject&) = delete;
    HostedObject& operator=(const HostedObject&) = delete;

    // DestroyRunObject; while a routine of this object is running (a callback of its trigger),
    // the end waits until that routine has returned.
    void destroy();
    bool alive() const { return alive_; }

    EmulatedHost& host() const { return host_; }
    void* runData() const { return runData_.get(); }
    template <typename T>
    T field(size_t offset) const {
        T value;
        std::memcpy(&value, runData_.get() + offset, sizeof value);
        return value;
    }
    uint16_t flags() const { return field<uint16_t>(kFlagsAt); }

    // ACE calls by index, or by the editor's title (an expression also by its keyword). The
    // arguments are integers or texts in the order of the parameter list.
    template <typename... Args>
    void act(int index, Args&&... args) {
        callAction(index, {Value(std::forward<Args>(args))...});
    }
    template <typename... Args>
    void act(std::string_view title, Args&&... args) {
        callAction(indexOf(AceKind::Action, title), {Value(std::forward<Args>(args))...});
    }
    template <typename... Args>
    bool cond(int index, Args&&... args) {
        return callCondition(index, {Value(std::forward<Args>(args))...});
    }
    template <typename... Args>
    bool cond(std::string_view title, Args&&... args) {
        return callCondition(indexOf(AceKind::Condition, title), {Value(std::forward<Args>(args))...});
    }
    template <typename... Args>
    Value expr(int index, Args&&... args) {
        return callExpression(index, {Value(std::forward<Args>(args))...});
    }
    template <typename... Args>
    Value expr(std::string_view titleOrKeyword, Args&&... args) {
        return callExpression(indexOf(AceKind::Expression, titleOrKeyword), {Value(std::forward<Args>(args))...});
    }
    template <typename Ace, typename... Args>
    int32_t exprInt(Ace&& ace, Args&&... args) {
        return expr(std::forward<Ace>(ace), std::forward<Args>(args)...).integer();
    }
    template <typename Ace, typename... Args>
    std::string exprText(Ace&& ace, Args&&... args) {
        return expr(std::forward<Ace>(ace), std::forward<Args>(args)...).text();
    }

    // When the arguments do not match the info entry, the routine is not called (a violation);
    // the results are then false, 0 or an empty text as the entry's flags say.
    void callAction(int index, const std::vector<Value>& args);
    bool callCondition(int index, const std::vector<Value>& args);
    Value callExpression(int index, const std::vector<Value>& args);
    void callAction(std::string_view title, const std::vector<Value>& args) {
        callAction(indexOf(AceKind::Action, title), args);
    }
    bool callCondition(std::string_view title, const std::vector<Value>& args) {
        return callCondition(indexOf(AceKind::Condition, title), args);
    }
    Value callExpression(std::string_view titleOrKeyword, const std::vector<Value>& args) {
        return callExpression(indexOf(AceKind::Expression, titleOrKeyword), args);
    }
    uint32_t handleRunObject();  // HandleRunObject

    // Registers a handler for condition N, like an event of the application: when the DLL
    // triggers N, the host evaluates condition N with these arguments and, when it is true, runs
    // the callback, which may call further ACEs of any object. Handlers run in registration order.
    void onTrigger(int condition, std::vector<Value> args, Callback callback = {});
    void onTrigger(std::string_view title, std::vector<Value> args, Callback callback = {});
    void clearHandlers() { handlers_.clear(); }

    // Called with every condition the DLL triggers, before the handlers run (a log of the events).
    using TriggerObserver = std::function<void(HostedObject& object, int condition)>;
    void observeTriggers(TriggerObserver observer) { observer_ = std::move(observer); }

    // Triggers of the conditions at or past `count` run their handlers but are neither kept nor
    // observed, in every object: on Tarnwick with extras, the tests of the fixed vocabulary see the
    // triggers of that vocabulary alone. Null (the start) keeps and observes every trigger.
    static void keepOnlyTriggersBelow(std::optional<int> count) { keptTriggersBelow_ = count; }

    // Each trigger is kept, with a copy of the record, in triggers() unless this is turned off (a
    // benchmark that triggers a hundred thousand times).
    void keepTriggers(bool keep) { keepTriggers_ = keep; }
    const std::vector<Trigger>& triggers() const { return triggers_; }
    std::vector<int> triggeredConditions() const;
    void clearTriggers() { triggers_.clear(); }

    // The sizes of the string buffers the DLL asked for, in order.
    const std::vector<uint32_t>& stringBufferSizes() const { return bufferSizes_; }
    void clearStringBufferSizes() { bufferSizes_.clear(); }

    // The parameter id the last expression call passed to its routine.
    uint32_t lastParamId() const { return lastParamId_; }

  private:
    struct Handler {
        int condition;
        std::vector<Value> args;
        Callback callback;
    };
    struct Buffer {
        std::vector<uint8_t> bytes;  // the requested size, then guard bytes
        uint32_t size;
    };
    friend struct Services;
    friend void destroyPendingObjects();

    int indexOf(AceKind kind, std::string_view title) const;
    const AceEntry& aceOf(AceKind kind, int index) const;
    bool argumentsMatch(const AceEntry& ace, const std::vector<Value>& args) const;
    struct Outcome {
        bool called = false;
        uint32_t value = 0;
    };
    Outcome invoke(const AceEntry& ace, const std::vector<Value>& args, uint32_t paramId);
    void finishCall();
    void destroyNow();
    // The subject of a violation is the ACE's name when `ace` is given, otherwise `exportName`; the
    // name is made only when a guard is broken, since this runs after every call.
    void checkGuards(const AceEntry* ace, const char* exportName, size_t firstBuffer);
    uint32_t rdWord() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(runData_.get())); }

    // Called by the services.
    void trigger(int condition, const std::string& during);
    char* stringBuffer(uint32_t size);

    EmulatedHost& host_;
    uint32_t dataSize_;
    std::unique_ptr<uint8_t[]> runData_;  // dataSize_ bytes, then guard bytes
    std::unique_ptr<uint8_t[]> runHeader_;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    std::vector<uint32_t> bufferSizes_;
    std::vector<Handler> handlers_;
    TriggerObserver observer_;
    std::vector<Trigger> triggers_;
    bool keepTriggers_ = true;
    static inline std::optional<int> keptTriggersBelow_;
    bool alive_ = false;
    bool destroyPending_ = false;
    int runningCalls_ = 0;
    uint32_t lastParamId_ = 0;
};

}  // namespace tarnwick::host
