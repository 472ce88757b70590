/*
 * Gives checked access to a value's integer or text and the printable forms used in messages; a
 * mismatched kind throws HostError, with no conversion.
 */
#include "value.h"

namespace tarnwick::host {

const char* kindName(AceKind kind) {
    switch (kind) {
        case AceKind::Condition:
            return "condition";
        case AceKind::Action:
            return "action";
        case AceKind::Expression:
            return "expression";
    }
    // Reached only by a number cast to AceKind outside its enumerators.
    return "?";
}

int32_t Value::integer() const {
    if (isText()) {
        throw HostError("expected an integer, got the text " + describe());
    }
    return std::get<int32_t>(value_);
}

const std::string& Value::text() const {
    if (!isText()) {
        throw HostError("expected a text, got the integer " + describe());
    }
    return std::get<std::string>(value_);
}

std::string Value::describe() const {
    // Quotes tell the text "42" from the integer 42; inner quotes stay unescaped.
    return isText() ? "\"" + std::get<std::string>(value_) + "\"" : std::to_string(std::get<int32_t>(value_));
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
    return out << value.describe();
}

}  // namespace tarnwick::host
