// The host's editor calling GetProperties with an editor header of its own. What else the editor
// reads (the ACE menus, the texts and titles, the names the menus give the ACEs) the library reads
// with its vocabulary (library.h).
#pragma once

#include "library.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick::host {

// GetProperties and the editor routine it calls back.
inline constexpr size_t kEditorHeaderSize = 512;
inline constexpr size_t kEditorRoutineAt = 340;  // byte of the editor header
inline constexpr size_t kPropertyWordsRead = 4;  // words of the property table the host looks at

struct EditorRoutineCall {
    uint32_t args[5] = {};                            // as the DLL passed them: edit data, 1, property table, 1, 1
    uint32_t propertyWords[kPropertyWordsRead] = {};  // the table's first words
};

struct PropertiesOutcome {
    uint32_t result = 0;  // what GetProperties answered
    std::vector<EditorRoutineCall> calls;
};

// Calls GetProperties(editor header, edit data, 0) with a header of the host's own whose byte 340
// holds the editor routine, and records every call of that routine.
PropertiesOutcome callGetProperties(const Library& library, uint32_t editData);

}  // namespace tarnwick::host
