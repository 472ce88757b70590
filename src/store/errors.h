// Reporting failures: every failing action stores a Windows system error code and raises
// the condition "On Error".
#pragma once

#include "contract/run_data.h"
#include "platform/win32.h"

#include <cstdint>
#include <optional>

namespace tarnwick {

// The object's own codes for failures that no Windows call reports.
constexpr int32_t kWrongMenuKind = ERROR_INVALID_FUNCTION;    // 1: a popup menu where a bar is wanted, or the reverse
constexpr int32_t kWindowHasNoMenu = ERROR_INVALID_FUNCTION;  // 1: the application window has no such menu
constexpr int32_t kMenuNotFound = ERROR_FILE_NOT_FOUND;       // 2
constexpr int32_t kEmptyName = ERROR_INVALID_DATA;            // 13
constexpr int32_t kNameTaken = ERROR_ALREADY_EXISTS;          // 183

constexpr int32_t kOnErrorCondition = 0;

// Stores the code first, since "On Error" compares its parameter with it, then triggers, unless the
// object's "On Error" event is running: a failure inside it only stores its code.
void reportError(RunData& rd, int32_t code);

// Releases the text that "Error String" last returned.
void releaseErrorText(RunData& rd);

// Reports the failure that a judging helper (platform/win32.h) gave, if any; true when there was one.
bool reportIfFailed(RunData& rd, std::optional<int32_t> failure);

}  // namespace tarnwick
