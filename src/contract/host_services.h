// The host runtime's services, as the object uses them. Only host_services.cpp knows where the
// host keeps them.
#pragma once

#include "contract/run_data.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace tarnwick {

// The running routine's host parameters, read one by one in the order of its parameter list
// (ParamValues, frame/param_reading.h, reads them all for the routine). An action's and a
// condition's come from the host's parameter service (no paramId); an expression's, with its
// paramId, through the object's ParamReader, which startExpressionParams resets so that the next
// read is the first parameter. A text is the host's own, valid only during the routine; "" for none.
void startExpressionParams(RunData& rd);
int32_t readIntegerParam(RunData& rd, std::optional<int32_t> expressionParamId);
const char* readTextParam(RunData& rd, std::optional<int32_t> expressionParamId);

// The host evaluates an expression's parameter when the expression reads it, and that parameter
// may be another expression of the same object: the nested one starts its own reads afresh, and
// this keeps the outer one's reader as it was, for its next parameter, once the nested one returns.
class OuterExpressionReads {
  public:
    explicit OuterExpressionReads(RunData& rd) : reader_(*rd.paramReader), outerRead_(reader_.readParam) {}
    ~OuterExpressionReads() { reader_.readParam = outerRead_; }
    OuterExpressionReads(const OuterExpressionReads&) = delete;
    OuterExpressionReads& operator=(const OuterExpressionReads&) = delete;

  private:
    ParamReader& reader_;
    ParamReader::ReadRoutine outerRead_;
};

// The object's constant empty string, the failure value of string expressions.
inline constexpr const char* kEmptyText = "";

// The object's parameter reader, ready for an expression's first read.
std::unique_ptr<ParamReader> newParamReader(RunData& rd);
void triggerCondition(RunData& rd, int32_t condition);
char* getStringBuffer(RunData& rd, uint32_t size);
// A string buffer of exactly the text's length plus one, holding the text and its zero; the empty
// text when the host gives no buffer.
const char* copyToStringBuffer(RunData& rd, std::string_view text);
void markStringResult(RunData& rd);
bool stringResultMarked(const RunData& rd);
void unmarkStringResult(RunData& rd);
HWND mainWindow(const RunData& rd);

}  // namespace tarnwick
