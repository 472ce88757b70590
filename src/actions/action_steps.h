// Steps that many actions share.
#pragma once

#include "contract/run_data.h"

#include <cstdint>
#include <string>

namespace tarnwick {

// The absolute value of an identifier, height or coordinate parameter, as Windows takes it:
// -7 gives 7, and -2147483648 gives 0x80000000 (negating it as a signed value would overflow).
constexpr uint32_t magnitude(int32_t value) {
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

static_assert(magnitude(-7) == 7 && magnitude(0) == 0 && magnitude(INT32_MIN) == 0x80000000u);

// An item's text: the text alone, or the text, a TAB and the accelerator text that Windows shows
// in the accelerator column.
std::string withAccelerator(const std::string& text, const std::string& accelerator);
// The same into `shown`, whose buffer serves item after item.
void assignWithAccelerator(std::string& shown, const std::string& text, const std::string& accelerator);

// Redraws the main window's menu bar, whatever kind of menu changed; a failure is reported (which
// may run the application's events) and the change stays.
void redrawMenuBar(RunData& rd);

}  // namespace tarnwick
