#include "actions/action_steps.h"

#include "contract/host_services.h"
#include "store/errors.h"

namespace tarnwick {

std::string withAccelerator(const std::string& text, const std::string& accelerator) {
    std::string shown;
    assignWithAccelerator(shown, text, accelerator);
    return shown;
}

void assignWithAccelerator(std::string& shown, const std::string& text, const std::string& accelerator) {
    shown.assign(text);
    if (!accelerator.empty()) {
        shown.append(1, '\t').append(accelerator);
    }
}

void redrawMenuBar(RunData& rd) {
    // DrawMenuBar fails without a code only for a window that is none.
    reportIfFailed(rd, failureOfCall(ERROR_INVALID_WINDOW_HANDLE, [&rd] { return DrawMenuBar(mainWindow(rd)); }));
}

}  // namespace tarnwick
