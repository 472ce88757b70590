// The host runtime's services, as the object uses them. Only host_services.cpp knows where the
// host keeps them.
#pragma once

#include "contract/run_data.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace tarnwick {

// The parameters of the running routine, read one by one in the order of its parameter list
// (ReadParams, contract/param_reading.h, reads them all for the routine).
// Actions and conditions read through the host's parameter service; expressions through the
// object's ParamReader, which the constructor resets so that the first read is the first parameter.
class Parameters {
  public:
    static Parameters forAction(RunData& rd) { return Parameters(rd, false, 0); }
    static Parameters forCondition(RunData& rd) { return Parameters(rd, false, 0); }
    static Parameters forExpression(RunData& rd, int32_t paramId);

    int32_t integer();
    const char* text();  // the host's own text, valid only during the routine; "" for none

  private:
    Parameters(RunData& rd, bool isExpression, int32_t paramId)
        : rd_(rd), isExpression_(isExpression), paramId_(paramId) {}

    RunData& rd_;
    bool isExpression_;
    int32_t paramId_;
};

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
