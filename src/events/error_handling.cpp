// The error ACEs: the condition that every report raises and the expressions that read the code.
#include "events/error_handling.h"

#include "contract/host_services.h"
#include "store/errors.h"

namespace tarnwick {

// -1 stands for any code.
bool onError(RunData& rd, int32_t code) {
    return code == -1 || code == rd.lastError;
}

// The system's text for the code, line break included; kept until the next call or the end.
const char* errorString(RunData& rd) {
    releaseErrorText(rd);
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
        static_cast<DWORD>(rd.lastError), LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    if (length == 0 || !text) {
        return kEmptyText;
    }
    rd.errorText = text;
    return text;
}

}  // namespace tarnwick
