#include "hosted_object.h"

#include "call_frames.h"
#include "checked_call.h"
#include "violations.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tarnwick::host {
namespace {

// An overrun is noticed when it changes one of these 16 bytes. A write that lands wholly beyond
// them goes unseen.
constexpr size_t kGuardSize = 16;
constexpr uint8_t kGuardByte = 0xFD;
constexpr uint8_t kFreshBufferByte = 0xCD;  // a string buffer's contents before the DLL writes
constexpr uint8_t kEndedByte = 0xDD;        // what an ended object's record holds
// The type with which get parameter asks for a text. The two expression services use 1 for the
// same purpose, so the codes are not interchangeable.
constexpr uint32_t kStringParameterType = 0xFFFFFFFF;
// 1,048,576 bytes. A larger request is reported and gets 0 instead of a buffer.
constexpr uint32_t kLargestStringBuffer = 1 << 20;

// Static storage keeps this pointer valid after the service that returned it has finished.
const char kNoText[] = "";

// Counts a routine of the object as running for its lifetime.
class RunningCall {
  public:
    // Holds a reference to the counter, so the object that owns the counter must outlive this
    // guard.
    explicit RunningCall(int& count) : count_(count) { ++count_; }
    ~RunningCall() { --count_; }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;

  private:
    int& count_;
};  // handed out when a routine reads a text it was not given

// Keeps the low 32 bits of the address, so the result can be turned back into a pointer only in a
// 32-bit process, which the one-word arguments and header fields here require.
uint32_t word(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Repeats bit 15 through the upper half: 0x7FFF stays 0x7FFF, while 0x8001 becomes 0xFFFF8001. The
// upper half of the input is dropped first.
uint32_t signExtend16(uint32_t value) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value & 0xFFFF)));
}

const char* typeName(bool text) {
    return text ? "a text" : "an integer";
}

// The live objects by their RunData, for the services, which get only the RunData.
std::map<const void*, HostedObject*>& liveObjects() {
    static auto* objects = new std::map<const void*, HostedObject*>;  // outlives every static object
    return *objects;
}

}  // namespace

// The five routines of the run header. Each is entered from the DLL, so nothing may escape it.
struct Services {
    // Returns null after reporting, and the services then answer with a neutral value. An ended
    // object lands here too, because destroyNow erases it from the map.
    static HostedObject* objectOf(void* rd, const char* service) {
        auto it = liveObjects().find(rd);
        if (it == liveObjects().end()) {
            reportViolation({std::string("service ") + service,
                             "called with " + hex(word(rd)) + ", which is the RunData of no live object"});
            return nullptr;
        }
        return it->second;
    }

    // The frame of the object's running routine, when the service call belongs to one.
    static CallFrame* frameOf(HostedObject* object, const char* service) {
        // Only the innermost frame counts. If an action of object A triggers a callback that runs
        // an action of object B, a parameter read with A's RunData during B's routine is reported,
        // since the arguments on top belong to B.
        CallFrame* top = callFrames().empty() ? nullptr : callFrames().back();
        if (!top || top->object != object) {
            reportViolation({top ? top->subject() : std::string("service ") + service,
                             std::string(service) + " called while no routine of this object runs"});
            return nullptr;
        }
        return top;
    }

    // The next argument of the frame, read as a text or an integer.
    static uint32_t nextArgument(CallFrame& frame, bool wantsText) {
        const AceEntry& ace = *frame.ace;
        const size_t count = frame.args->size();
        // The cursor moves on even past the end, so with two arguments a third read reports
        // parameter 3 and a fourth reports parameter 4. The reader still gets a usable value of
        // the kind it asked for.
        if (frame.nextArg >= count) {
            reportViolation(
                {ace.name(),
                 "read parameter " + std::to_string(frame.nextArg + 1) + ", but it has " + std::to_string(count),
                 ace.kind, ace.index});
            ++frame.nextArg;
            return wantsText ? word(kNoText) : 0;
        }
        const size_t k = frame.nextArg++;
        // k is a valid parameter index here, because argumentsMatch let the call through only with
        // as many arguments as registered parameters. A read of the wrong kind is reported but
        // still uses up the argument.
        if (ace.paramIsText(k) != wantsText) {
            reportViolation({ace.name(),
                             "read parameter " + std::to_string(k + 1) + " as " + typeName(wantsText) +
                                 ", but its info entry registers type code " + std::to_string(ace.params[k].type),
                             ace.kind, ace.index});
        }
        const Value& value = (*frame.args)[k];
        // A mismatched read yields an empty text or 0, so an integer is never passed off as a
        // pointer, nor a pointer as an integer.
        if (wantsText) {
            return value.isText() ? word(value.text().c_str()) : word(kNoText);
        }
        return value.isText() ? 0 : static_cast<uint32_t>(value.integer());
    }

    static uint32_t __stdcall getParameter(void* rd, uint32_t type, uint32_t second) {
        try {
            HostedObject* object = objectOf(rd, "get parameter");
            CallFrame* frame = object ? frameOf(object, "get parameter") : nullptr;
            if (!frame) {
                // The fallback follows the kind asked for, so a routine that goes on to read a
                // text has a readable address rather than 0.
                return type == kStringParameterType ? word(kNoText) : 0;
            }
            const AceEntry& ace = *frame->ace;
            if (ace.kind == AceKind::Expression) {
                reportViolation({ace.name(),
                                 "read a parameter with get parameter (run header 928), which serves "
                                 "actions and conditions",
                                 ace.kind, ace.index});
            }
            // The read goes ahead after this report. A type other than 0xFFFFFFFF then counts as a
            // request for an integer.
            if ((type != 0 && type != kStringParameterType) || second != 0) {
                reportViolation({ace.name(),
                                 "called get parameter with " + hex(type) + ", " + hex(second) +
                                     "; 0, 0 reads an integer and 0xFFFFFFFF, 0 a text",
                                 ace.kind, ace.index});
            }
            return nextArgument(*frame, type == kStringParameterType);
        } catch (...) {
            reportViolation({"service get parameter", "the host failed"});
            return 0;
        }
    }

    // Serves both expression services, with `first` telling which one was entered. Both advance
    // the same cursor in the frame, so `first` affects the checks but not which argument is
    // returned.
    static uint32_t expressionParameter(void* rd, uint32_t type, uint32_t paramId, bool first) {
        const char* service = first ? "get first expression parameter" : "get next expression parameter";
        HostedObject* object = objectOf(rd, service);
        CallFrame* frame = object ? frameOf(object, service) : nullptr;
        if (!frame) {
            return type == 1 ? word(kNoText) : 0;
        }
        const AceEntry& ace = *frame->ace;
        auto violation = [&](const std::string& what) { reportViolation({ace.name(), what, ace.kind, ace.index}); };
        if (ace.kind != AceKind::Expression) {
            violation(std::string("called ") + service + ", which serves expressions");
        }
        if (first && frame->firstRead) {
            violation("asked for the first expression parameter a second time");
        } else if (!first && !frame->firstRead) {
            violation("asked for the next expression parameter before the first");
        }
        // Set even when next came before first, so the wrong order is reported once and not again
        // for each further read. A first that follows such a next is then reported as a second
        // one.
        frame->firstRead = true;
        if (type != 0 && type != 1) {
            violation(std::string("called ") + service + " with type " + hex(type) + "; 0 is an integer, 1 a text");
        }
        // The routine was given the full id but must hand back its low 16 bits, sign-extended.
        // Given 0x00018001, for example, it has to pass 0xFFFF8001.
        const uint32_t expected = signExtend16(frame->paramId);
        if (paramId != expected) {
            violation(std::string("called ") + service + " with parameter id " + hex(paramId) + ", but it was given " +
                      hex(frame->paramId) + " (sign-extended from 16 bits: " + hex(expected) + ")");
        }
        return nextArgument(*frame, type == 1);
    }

    static uint32_t __stdcall getFirstExpressionParameter(void* rd, uint32_t type, uint32_t paramId) {
        try {
            return expressionParameter(rd, type, paramId, true);
        } catch (...) {
            reportViolation({"service get first expression parameter", "the host failed"});
            return 0;
        }
    }

    static uint32_t __stdcall getNextExpressionParameter(void* rd, uint32_t type, uint32_t paramId) {
        try {
            return expressionParameter(rd, type, paramId, false);
        } catch (...) {
            reportViolation({"service get next expression parameter", "the host failed"});
            return 0;
        }
    }

    // Returns 0 in all cases. No running routine is needed here, unlike for the parameter
    // services, because a trigger may also come from outside an ACE call.
    static uint32_t __stdcall triggerCondition(void* rd, uint32_t condition, uint32_t second) {
        try {
            HostedObject* object = objectOf(rd, "trigger condition");
            if (!object) {
                return 0;
            }
            CallFrame* top = callFrames().empty() ? nullptr : callFrames().back();
            const std::string during = top ? top->subject() : "no routine";
            const int count = object->host_.library().infos().count(AceKind::Condition);
            const int n = static_cast<int32_t>(condition);
            // The first test refuses values that are not a sign-extended 16-bit number, such as
            // 0x10002, whose low half alone would name condition 2. 0xFFFFFFFF passes that test
            // but is -1 and fails n < 0. With a count of 12, the values 0 to 11 remain.
            if (condition != signExtend16(condition) || second != 0 || n < 0 || n >= count) {
                reportViolation({during, "called trigger condition with " + hex(condition) + ", " + hex(second) +
                                             "; it takes a condition from 0 to " + std::to_string(count - 1) +
                                             " and 0"});
                return 0;
            }
            // Applies only when the running routine belongs to the triggering object; another
            // object's unread arguments say nothing about this one. The trigger still takes place
            // after the report.
            if (top && top->object == object && top->ace && top->nextArg < top->args->size()) {
                reportViolation({during,
                                 "triggered condition " + std::to_string(n) + " after reading " +
                                     std::to_string(top->nextArg) + " of its " + std::to_string(top->args->size()) +
                                     " parameters; a routine reads them all first",
                                 top->ace->kind, top->ace->index});
            }
            // Observer, conditions and callbacks run inside this call, so the DLL's routine
            // resumes only after they are done and may find its record changed by them.
            object->trigger(n, during);
        } catch (...) {
            reportViolation({"service trigger condition", "the host failed"});
        }
        return 0;
    }

    static uint32_t __stdcall getStringBuffer(void* rd, uint32_t first, uint32_t size) {
        try {
            HostedObject* object = objectOf(rd, "get string buffer");
            if (!object) {
                return 0;
            }
            if (first != 0 || size > kLargestStringBuffer) {
                CallFrame* top = callFrames().empty() ? nullptr : callFrames().back();
                reportViolation({top ? top->subject() : "service get string buffer",
                                 "called get string buffer with " + hex(first) + ", " + std::to_string(size) +
                                     "; it takes 0 and a size of at most " + std::to_string(kLargestStringBuffer)});
                // A nonzero first argument alone is reported and then ignored, while an oversized
                // request ends here before memory is allocated for it.
                if (size > kLargestStringBuffer) {
                    return 0;
                }
            }
            return word(object->stringBuffer(size));
        } catch (...) {
            reportViolation({"service get string buffer", "the host failed"});
            return 0;
        }
    }
};

HostedObject::HostedObject(EmulatedHost& host) : host_(host), dataSize_(host.library().dataSize()) {
    // One allocation holds the record and the guard behind it, so the DLL's first byte past the
    // record is a guard byte.
    runData_ = std::make_unique<uint8_t[]>(dataSize_ + kGuardSize);
    std::fill_n(runData_.get(), dataSize_, uint8_t{0});
    std::fill_n(runData_.get() + dataSize_, kGuardSize, kGuardByte);

    runHeader_ = std::make_unique<uint8_t[]>(kRunHeaderSize);
    std::fill_n(runHeader_.get(), kRunHeaderSize, uint8_t{0});
    auto put = [this](size_t offset, uint32_t value) { std::memcpy(runHeader_.get() + offset, &value, sizeof value); };
    // The DLL reads window and services at these fixed offsets of the run header, so each must
    // match the layout it was built for. Fields not set here stay zero.
    put(kMainWindowAt, word(host.window()));
    put(kTriggerConditionAt, word(reinterpret_cast<const void*>(&Services::triggerCondition)));
    put(kGetStringBufferAt, word(reinterpret_cast<const void*>(&Services::getStringBuffer)));
    put(kFirstExpressionParameterAt, word(reinterpret_cast<const void*>(&Services::getFirstExpressionParameter)));
    put(kNextExpressionParameterAt, word(reinterpret_cast<const void*>(&Services::getNextExpressionParameter)));
    put(kGetParameterAt, word(reinterpret_cast<const void*>(&Services::getParameter)));
    const uint32_t runHeader = word(runHeader_.get());
    // The record leads to the run header through this field, so it must be in place before the
    // first export runs.
    std::memcpy(runData_.get() + kRunHeaderAt, &runHeader, sizeof runHeader);

    // Registered and alive before the create export is called, since that export may already use a
    // service, and objectOf would not find the object otherwise.
    liveObjects()[runData_.get()] = this;
    alive_ = true;
    host_.library().call("CreateRunObject", {rdWord(), 0, 0});
    checkGuards(nullptr, "CreateRunObject", 0);
}

// Ends the object at once, without looking at runningCalls_. A callback must therefore use
// destroy() on its own object and not delete it, because the guards of the calls in progress still
// refer to its counter.
HostedObject::~HostedObject() {
    if (alive_) {
        destroyNow();
    }
}

void HostedObject::destroy() {
    if (!alive_) {
        return;
    }
    // While the end is pending, alive_ stays true and the record stays intact, so the running
    // routine can finish with it. ACE calls are still accepted, but trigger runs no further
    // handlers.
    if (runningCalls_ > 0) {
        destroyPending_ = true;
        return;
    }
    destroyNow();
}

// The object stays in the live map during the destroy export, so services called from there still
// find it. Afterwards the record's memory remains allocated until the destructor, and field() then
// reads the fill bytes.
void HostedObject::destroyNow() {
    host_.library().call("DestroyRunObject", {rdWord(), 0});
    checkGuards(nullptr, "DestroyRunObject", 0);
    alive_ = false;
    destroyPending_ = false;
    // From here on, a service call with this RunData is reported as belonging to no live object.
    liveObjects().erase(runData_.get());
    // The record is no longer the DLL's to use; what it still reads from it is plainly wrong.
    std::fill_n(runData_.get(), dataSize_, kEndedByte);
    for (auto& buffer : buffers_) {
        std::fill(buffer->bytes.begin(), buffer->bytes.end(), kEndedByte);
    }
    buffers_.clear();
}

// The last step of an ACE call. In a nested call the outer routine still holds the counter above
// 0, so nothing happens until the outermost one has returned.
void HostedObject::finishCall() {
    if (destroyPending_ && runningCalls_ == 0) {
        destroyNow();
    }
}

int HostedObject::indexOf(AceKind kind, std::string_view title) const {
    return host_.vocabulary().find(kind, title).index;
}

// Throws for an ended object or an unknown index: these are mistakes of the calling test, unlike
// the DLL's violations, which are reported and do not stop the call.
const AceEntry& HostedObject::aceOf(AceKind kind, int index) const {
    if (!alive_) {
        throw HostError(std::string("the object has ended; it takes no ") + kindName(kind) + " calls");
    }
    return host_.vocabulary().entry(kind, index);
}

bool HostedObject::argumentsMatch(const AceEntry& ace, const std::vector<Value>& args) const {
    // The sizes are compared first, which keeps k within the registered parameters. A type code
    // that is neither integer nor text refuses the call whatever the argument is, since the host
    // could not tell how to serve it.
    bool match = args.size() == ace.params.size();
    for (size_t k = 0; match && k < args.size(); ++k) {
        match = ace.isKnownType(k) && ace.paramIsText(k) == args[k].isText();
    }
    if (match) {
        return true;
    }
    // The texts are put together only after a mismatch, because this check runs before each ACE
    // call.
    std::string given;
    for (const Value& arg : args) {
        given += (given.empty() ? "" : ", ") + arg.describe();
    }
    std::string registered;
    for (const ParamInfo& param : ace.params) {
        registered += (registered.empty() ? "" : ", ") + std::to_string(param.type);
    }
    reportViolation({ace.name(),
                     "called with (" + given + "), but its info entry registers the type codes (" + registered +
                         "); the routine was not called",
                     ace.kind, ace.index});
    return false;
}

// The default Outcome means the routine was not called. Its value of 0 then becomes false for a
// condition, while callExpression keeps its default result.
HostedObject::Outcome HostedObject::invoke(const AceEntry& ace, const std::vector<Value>& args, uint32_t paramId) {
    if (!argumentsMatch(ace, args)) {
        return {};
    }
    const void* routine = host_.library().infos().table(ace.kind)[ace.index];
    if (!routine) {
        reportViolation({ace.name(), "its routine table entry is null", ace.kind, ace.index});
        return {};
    }
    CallFrame frame;
    frame.object = this;
    frame.ace = &ace;
    frame.args = &args;
    frame.paramId = paramId;
    // Only buffers requested from here on are checked at the end, including those from calls
    // nested in this one. Older ones were checked by the call that requested them.
    const size_t firstBuffer = buffers_.size();
    CheckedResult result;
    size_t argumentBytes;
    {
        // The inner block ends the count and the frame as soon as the routine has returned. The
        // checks below use the local frame, which is still there.
        RunningCall running(runningCalls_);
        ScopedFrame scoped(frame);
        // Expression routines take two words, the others three. Under stdcall the callee removes
        // its own arguments, so the number of bytes must match the kind.
        if (ace.kind == AceKind::Expression) {
            argumentBytes = 8;
            result = checkedStdcall(routine, {rdWord(), paramId});
        } else {
            argumentBytes = 12;
            result = checkedStdcall(routine, {rdWord(), 0, 0});
        }
    }
    auto violation = [&](const std::string& what) { reportViolation({ace.name(), what, ace.kind, ace.index}); };
    // The difference gives what the routine removed: with 12 bytes given and 4 left over it
    // removed 8, which points to a routine declared with two arguments instead of three.
    if (result.leftoverBytes != 0) {
        violation("removed " + std::to_string(static_cast<int32_t>(argumentBytes) - result.leftoverBytes) +
                  " bytes of arguments from the stack, " + std::to_string(argumentBytes) + " given");
    }
    if (frame.nextArg < args.size()) {
        violation("returned after reading " + std::to_string(frame.nextArg) + " of its " + std::to_string(args.size()) +
                  " parameters");
    }
    checkGuards(&ace, nullptr, firstBuffer);
    return {true, result.value};
}

void HostedObject::callAction(int index, const std::vector<Value>& args) {
    const AceEntry& ace = aceOf(AceKind::Action, index);
    const Outcome outcome = invoke(ace, args, 0);
    if (outcome.called && outcome.value != 0) {
        reportViolation({ace.name(), "returned " + hex(outcome.value) + "; an action returns 0", ace.kind, ace.index});
    }
    finishCall();
}

// Exactly 1 counts as true. A returned 2 is reported and treated as false, and a routine that was
// not called also gives false.
bool HostedObject::callCondition(int index, const std::vector<Value>& args) {
    const AceEntry& ace = aceOf(AceKind::Condition, index);
    const Outcome outcome = invoke(ace, args, 0);
    if (outcome.called && outcome.value > 1) {
        reportViolation(
            {ace.name(), "returned " + hex(outcome.value) + "; a condition returns 1 or 0", ace.kind, ace.index});
    }
    finishCall();
    return outcome.value == 1;
}

Value HostedObject::callExpression(int index, const std::vector<Value>& args) {
    const AceEntry& ace = aceOf(AceKind::Expression, index);
    const uint32_t paramId = host_.nextParamId();
    lastParamId_ = paramId;
    // Clears a string bit left by an earlier expression, which would otherwise make an integer
    // result look like a text pointer. The other flag bits are kept: 0x8001 becomes 0x0001.
    const auto flagsBefore = static_cast<uint16_t>(flags() & ~kStringResultBit);
    std::memcpy(runData_.get() + kFlagsAt, &flagsBefore, sizeof flagsBefore);

    const Outcome outcome = invoke(ace, args, paramId);
    Value result = ace.returnsText() ? Value("") : Value(0);
    if (outcome.called) {
        // The bit set during this call, not the registered flags, decides how the value is read,
        // so an integer is not followed as a pointer just because the entry promises a text.
        const bool textResult = (flags() & kStringResultBit) != 0;
        const auto* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(outcome.value));
        auto violation = [&](const std::string& what) { reportViolation({ace.name(), what, ace.kind, ace.index}); };
        if (textResult != ace.returnsText()) {
            violation(std::string(textResult ? "gave a string result" : "gave an integer result") +
                      ", but its flags are " + hex(ace.flags));
        }
        // A null text leaves the default result in place, chosen by the registered flags: an empty
        // text or 0.
        if (textResult && !text) {
            violation("gave a string result with a null pointer");
        } else if (textResult) {
            for (const Value& arg : args) {
                // The upper bound includes the terminator: for a three-character text at p, the
                // addresses p to p + 3 match. A pointer to that terminator is an empty string that
                // still lies in the argument.
                if (arg.isText() && text >= arg.text().c_str() && text <= arg.text().c_str() + arg.text().size()) {
                    violation(
                        "gave a string result that points into the text of its parameter, which the host "
                        "owns only during the call");
                }
            }
            result = Value(text);
        } else {
            result = Value(static_cast<int32_t>(outcome.value));
        }
    }
    // Must follow the reading of the flags and the text, because a pending end overwrites the
    // record and frees the string buffers the text may lie in.
    finishCall();
    return result;
}

// Neither raises runningCalls_ nor calls finishCall. An end requested by a trigger's callback in
// here stays pending until destroyPendingObjects or the object's next ACE call.
uint32_t HostedObject::handleRunObject() {
    if (!alive_) {
        throw HostError("the object has ended");
    }
    return host_.library().call("HandleRunObject", {rdWord()});
}

void HostedObject::onTrigger(int condition, std::vector<Value> args, Callback callback) {
    host_.vocabulary().entry(AceKind::Condition, condition);  // HostError when there is none
    handlers_.push_back({condition, std::move(args), std::move(callback)});
}

void HostedObject::onTrigger(std::string_view title, std::vector<Value> args, Callback callback) {
    onTrigger(indexOf(AceKind::Condition, title), std::move(args), std::move(callback));
}

// Lists the kept triggers in order, with repeats. It is empty while keepTriggers is off from the
// start.
std::vector<int> HostedObject::triggeredConditions() const {
    std::vector<int> conditions;
    for (const Trigger& trigger : triggers_) {
        conditions.push_back(trigger.condition);
    }
    return conditions;
}

void HostedObject::trigger(int condition, const std::string& during) {
    const bool seen = !keptTriggersBelow_ || condition < *keptTriggersBelow_;
    if (keepTriggers_ && seen) {
        triggers_.push_back({condition, during, std::vector<uint8_t>(runData_.get(), runData_.get() + dataSize_)});
    }
    // A copy: a callback may register further handlers.
    const std::vector<Handler> handlers = handlers_;
    RunningCall running(runningCalls_);
    if (observer_ && seen) {
        try {
            observer_(*this, condition);
        } catch (const std::exception& error) {
            reportViolation(
                {"observer of condition " + std::to_string(condition), std::string("threw: ") + error.what()});
        }
    }
    for (const Handler& handler : handlers) {
        if (handler.condition != condition || !alive_ || destroyPending_) {
            continue;
        }
        if (!callCondition(condition, handler.args) || !handler.callback) {
            continue;
        }
        try {
            handler.callback(*this);
        } catch (const std::exception& error) {
            reportViolation(
                {"handler of condition " + std::to_string(condition), std::string("threw: ") + error.what()});
        } catch (...) {
            reportViolation({"handler of condition " + std::to_string(condition), "threw"});
        }
    }
    // An object that a callback ended ends when the DLL's routine that triggered has returned
    // (finishCall, or destroyPendingObjects after WindowProc).
}

void destroyPendingObjects() {
    // Collected first and ended afterwards, because destroyNow erases from the map and would
    // invalidate the iterator of a loop over it.
    std::vector<HostedObject*> pending;
    for (const auto& [rd, object] : liveObjects()) {
        if (object->destroyPending_ && object->runningCalls_ == 0) {
            pending.push_back(object);
        }
    }
    for (HostedObject* object : pending) {
        object->destroyNow();
    }
}

bool anyObjectLives() {
    return !liveObjects().empty();
}

// Returns memory that belongs to the object and stays put until the object ends, because the bytes
// are never resized after this. A size of 10 gives 26 bytes: 10 fresh ones, then 16 guard bytes. A
// size of 0 gives guard bytes only.
char* HostedObject::stringBuffer(uint32_t size) {
    auto buffer = std::make_unique<Buffer>();
    buffer->size = size;
    buffer->bytes.assign(size + kGuardSize, kGuardByte);
    std::fill_n(buffer->bytes.begin(), size, kFreshBufferByte);
    char* start = reinterpret_cast<char*>(buffer->bytes.data());
    buffers_.push_back(std::move(buffer));
    // Kept apart from the buffers so that the sizes can still be read after the object has ended.
    bufferSizes_.push_back(size);
    return start;
}

void HostedObject::checkGuards(const AceEntry* ace, const char* exportName, size_t firstBuffer) {
    auto intact = [](const uint8_t* guard) {
        return std::all_of(guard, guard + kGuardSize, [](uint8_t b) { return b == kGuardByte; });
    };
    auto subject = [&] { return ace ? ace->name() : std::string(exportName); };
    if (!intact(runData_.get() + dataSize_)) {
        reportViolation({subject(), "wrote past the end of the RunData (" + std::to_string(dataSize_) + " bytes)"});
        // Restores the guard, so one overrun is charged to the call that made it and not to the
        // calls after it.
        std::fill_n(runData_.get() + dataSize_, kGuardSize, kGuardByte);
    }
    for (size_t i = firstBuffer; i < buffers_.size(); ++i) {
        Buffer& buffer = *buffers_[i];
        if (!intact(buffer.bytes.data() + buffer.size)) {
            reportViolation(
                {subject(), "wrote past the end of a string buffer of " + std::to_string(buffer.size) + " bytes"});
            // Buffers of a nested call are looked at again by the outer call, whose firstBuffer is
            // lower. With the guard restored, the overrun is reported once.
            std::fill_n(buffer.bytes.data() + buffer.size, kGuardSize, kGuardByte);
        }
    }
}

}  // namespace tarnwick::host
