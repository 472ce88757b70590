/*
 * Builds item text and redraws the menu bar for the actions.
 */
#include "actions/action_steps.h"

#include "contract/host_services.h"
#include "store/errors.h"

namespace tarnwick {

std::string withAccelerator(const std::string& text, const std::string& accelerator) {
    // An empty accelerator adds no TAB, so "Open" stays "Open".
    if (accelerator.empty()) {
        return text;
    }
    return text + '\t' + accelerator;
}

void redrawMenuBar(RunData& rd) {
    reportIfFailed(rd, failureByResult(DrawMenuBar(mainWindow(rd))));
}

}  // namespace tarnwick
