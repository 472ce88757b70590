// The values that pass between the host and the object's routines: ACE arguments and expression
// results, each a signed 32-bit integer or a text.
#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace tarnwick::host {

enum class AceKind { Condition, Action, Expression };

// "condition", "action" or "expression".
const char* kindName(AceKind kind);

// A setup the host cannot work with (the DLL or an export is missing, an ACE index or title that
// does not exist). Faults of the DLL are violations instead (violations.h).
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Value {
  public:
    template <std::integral T>
    Value(T integer) : value_(static_cast<int32_t>(integer)) {}
    Value(const char* text) : value_(std::string(text ? text : "")) {}
    Value(std::string text) : value_(std::move(text)) {}
    Value(std::string_view text) : value_(std::string(text)) {}

    bool isText() const { return std::holds_alternative<std::string>(value_); }
    int32_t integer() const;          // HostError when the value is a text
    const std::string& text() const;  // HostError when the value is an integer
    std::string describe() const;     // 42 or "File"

    friend bool operator==(const Value&, const Value&) = default;

  private:
    std::variant<int32_t, std::string> value_;
};

std::ostream& operator<<(std::ostream& out, const Value& value);

}  // namespace tarnwick::host
