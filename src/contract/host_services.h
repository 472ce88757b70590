// The host runtime's services, as the object uses them. Only host_services.cpp knows where the
// host keeps them.
#pragma once

#include "contract/run_data.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace tarnwick {

// The running routine's host parameters, all of them, in the order of its parameter list, into
// `words` (ParamValues, frame/param_reading.h, reads them for the routine): `count` parameters, bit
// k of `textPlaces` set for a text in place k, whose word then points to the host's text ("" for
// none), valid only during the routine. An action's and a condition's come from the host's
// parameter service; an expression's, with its paramId, from the first-parameter service for its
// first and the next-parameter service for every later one. The reads keep no state of their own:
// an expression nested in a parameter, which the host evaluates during a read, makes its own reads
// and leaves the outer one's as they were.
void readParams(RunData& rd,
                std::optional<int32_t> expressionParamId,
                size_t count,
                uint16_t textPlaces,
                uint32_t* words);

// The object's constant empty string, the failure value of string expressions.
inline constexpr const char* kEmptyText = "";

// The object's parameter reader (the record's field), ready for an expression's first read. The
// object's own reads go straight to the host's services.
std::unique_ptr<ParamReader> newParamReader(RunData& rd);
void triggerCondition(RunData& rd, int32_t condition);
char* getStringBuffer(RunData& rd, uint32_t size);
// A string buffer of exactly the text's length plus one, holding the text and its zero; the empty
// text when the host gives no buffer.
const char* copyToStringBuffer(RunData& rd, std::string_view text);
// The mark in the record's flags word that the expression's result is a text; inline, since every
// expression call reads it and sets or clears it.
inline constexpr uint16_t kStringResultFlag = 0x8000;
inline void markStringResult(RunData& rd) {
    rd.host.flags |= kStringResultFlag;
}
inline bool stringResultMarked(const RunData& rd) {
    return (rd.host.flags & kStringResultFlag) != 0;
}
inline void unmarkStringResult(RunData& rd) {
    rd.host.flags &= static_cast<uint16_t>(~kStringResultFlag);
}
HWND mainWindow(const RunData& rd);

}  // namespace tarnwick
