// A scenario as the parser leaves it: events that read like the host's event sheets (a start event
// and events triggered by the object's conditions, each with further conditions and a body), and
// the scripted input played on a timer while the menus are shown. Every ACE is already resolved
// against the DLL's vocabulary and every value has a known kind, so playing cannot meet a name or
// a kind it does not know.
#pragma once

#include "library.h"
#include "scenario_error.h"
#include "value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::play {

enum class Kind { Integer, Text };

const char* kindName(Kind kind);  // "an integer", "a text"

// A value to work out: a literal, an expression of the object named by its keyword, or
// arithmetic on integers and the joining of texts.
struct Expr {
    // TextField: the text of the host's text field `literal` (1 or 2); Clipboard: the clipboard's text.
    enum class Op { Literal, Call, Negate, Add, Subtract, Multiply, Divide, Remainder, Join, TextField, Clipboard };

    Op op = Op::Literal;
    Kind kind = Kind::Integer;
    Where where;
    host::Value literal = 0;              // a text in the ANSI code page, as the DLL takes it
    const host::AceEntry* ace = nullptr;  // Call
    std::vector<Expr> operands;           // the call's arguments, or one or two operands
};

// An ACE named by its editor title with its arguments, checked against its info entry.
struct AceCall {
    const host::AceEntry* ace = nullptr;
    std::vector<Expr> args;
    Where where;
};

// How expect and wait until compare two values: = and <> any two of a kind, < > <= >= integers,
// ~= texts once the blanks and line breaks at their ends are taken off.
enum class Comparison { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, EqualTrimmed };

// How each comparison is written: the parser reads these and the log writes them.
struct ComparisonSymbol {
    std::string_view symbol;
    Comparison comparison;
};
inline constexpr ComparisonSymbol kComparisonSymbols[] = {
    {"=", Comparison::Equal},         {"<>", Comparison::NotEqual},    {"<", Comparison::Less},
    {">", Comparison::Greater},       {"<=", Comparison::LessOrEqual}, {">=", Comparison::GreaterOrEqual},
    {"~=", Comparison::EqualTrimmed},
};

struct KeyStroke {
    bool alt = false;
    bool character = false;  // a letter, digit or punctuation character, posted as the character it types
    uint32_t code = 0;       // the virtual key, or the character
    bool ctrl = false;       // chords are typed as a user types them (SendInput)
    bool shift = false;
    uint32_t typedKey = 0;    // the virtual key that types it, 0 when no key of the layout does
    bool typedShift = false;  // the character needs Shift on the layout
};

struct Statement {
    enum class Type {
        Action,      // "Add Item" 10, "Open", "File", "", -1, 1, "Ctrl+O"
        Print,       // print EXPR
        Expect,      // expect EXPR = EXPR, or another comparison
        ExpectIf,    // expect [not] "Menu Exists" "File"
        Screenshot,  // screenshot FILE.png
        Focus,       // focus field 1, focus window
        Key,         // key ALT+F (input only, like the rest)
        Type,        // type "Hello"
        Click,
        RightClick,
        Move,
        Wait,
        WaitUntil,  // wait until [not] "Condition" ... | EXPR <> EXPR, [within 2s]
    };

    Type type = Type::Action;
    Where where;
    std::string source;  // the line as written, without indentation and comment
    AceCall call;        // Action, ExpectIf, WaitUntil and an and line on a condition
    bool negated = false;
    std::vector<Expr> values;  // Print, Type: 1; Expect, WaitUntil: actual, wanted; Click, RightClick, Move: x, y
    Comparison comparison = Comparison::Equal;
    std::string file;  // Screenshot, in UTF-8
    KeyStroke key;
    int waitMs = 0;      // Wait; WaitUntil: how long at most
    int focusField = 0;  // Focus: the text field, or 0 for the main window

    bool isInput() const { return type >= Type::Key; }
};

// An and line: a state condition or a comparison, as expect and wait until take them.
struct Condition {
    Statement check;
};

struct Event {
    Where where;
    bool atStart = false;                     // on start
    const host::AceEntry* trigger = nullptr;  // on "On Popup Item Selected" -1, ""
    std::vector<host::Value> triggerArgs;
    std::string header;                 // the on line as written
    std::vector<Condition> conditions;  // and [not] ...
    std::vector<Statement> body;
};

struct Scenario {
    std::string file;
    std::vector<Event> events;
    std::vector<Statement> input;
    int stepMs = 100;             // the time between two steps of the input
    bool usesTextFields = false;  // a line names one: the host's two text fields are there from the start
};

}  // namespace tarnwick::play
