/*
 * Parses the tokens of one line by recursive descent: expression() calls term(), which calls
 * unary(), which calls primary(), and primary() goes back to expression() for parentheses and
 * arguments. The result is a tree of Expr nodes whose kind, text or integer, is settled as they
 * are built, so a mismatch is found while parsing. Conditions, actions and object expressions
 * share one path: resolve() finds the entry, arguments() reads the list, checkArguments() compares
 * the two. The read position, the nesting depth and the number of values are shared by these
 * methods, and wrong input leaves through a ScenarioError.
 */
#include "line_parser.h"

#include "encoding.h"
#include "names.h"

#include <algorithm>

namespace tarnwick::play {
namespace {

using host::AceEntry;
using host::AceKind;
using Type = Token::Type;

std::string countOf(size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Whatever is not a text counts as an integer, so this gives an answer even for a type code that
// isKnownType() rejects.
Kind paramKind(const AceEntry& ace, size_t k) {
    return ace.paramIsText(k) ? Kind::Text : Kind::Integer;
}

// How a message names the ACE: "Add Item" for a condition or an action, its keyword otherwise.
std::string describeName(const AceEntry& ace) {
    if (ace.kind == AceKind::Expression) {
        return ace.display;
    }
    return "\"" + ace.menuTitle + "\"";
}

// "action "Add Item"", "expression ItemText$(".
std::string kindAndName(const AceEntry& ace) {
    return host::kindName(ace.kind) + std::string(" ") + describeName(ace);
}

// Whether the token can start a value: what a missing comma leaves after the value before it.
bool startsValue(const Token& token) {
    // A "-" is not listed because expression() has already read it as a subtraction: 1 -2 is one
    // value. A word is not listed either, since one may end the list in aceCall().
    return token.is(Type::Text) || token.is(Type::Call) || token.isSymbol('(') ||
           (token.is(Type::Number) && token.text.empty());
}

// The operands keep their written order, left first, which Subtract, Divide, Remainder and Join
// depend on.
Expr binary(Expr::Op op, Kind kind, Where where, Expr left, Expr right) {
    Expr expr;
    expr.op = op;
    expr.kind = kind;
    expr.where = where;
    expr.operands.push_back(std::move(left));
    expr.operands.push_back(std::move(right));
    return expr;
}

}  // namespace

std::optional<Comparison> comparisonOf(const Token& token) {
    for (const auto& [symbol, comparison] : kComparisonSymbols) {
        if (token.isSymbol(symbol)) {
            return comparison;
        }
    }
    return std::nullopt;
}

// Never moves past End, so peek() has a token however often this is called. The reference points
// into tokens_, which no method here changes, so callers may keep it while they read on, as
// expression() does with its operator.
const Token& LineParser::take() {
    const Token& token = peek();
    if (!token.is(Type::End)) {
        ++at_;
    }
    return token;
}

void LineParser::fail(Where where, const std::string& message) const {
    throw ScenarioError(file_, where, message);
}

void LineParser::unexpected(const std::string& wanted) const {
    fail(peek().where, "expected " + wanted + ", found " + peek().describe());
}

void LineParser::unexpected(const std::string& wanted, const std::vector<std::string>& words) const {
    // Only a word gets a suggestion; for other tokens the hint stays empty.
    const std::string hint = peek().is(Type::Word) ? didYouMean(peek().text, words, false) : std::string();
    fail(peek().where, "expected " + wanted + ", found " + peek().describe() + hint);
}

void LineParser::expectEnd() const {
    if (!atEnd()) {
        unexpected("the end of the line");
    }
}

void LineParser::requireNoValueNext(const AceEntry& ace, size_t given) const {
    // Without this test a second value with no comma before it would be reported only as a missing
    // end of line or ")". After "Add Item" "a" "b" the message names parameters 1 and 2 and points
    // at "b".
    if (startsValue(peek())) {
        fail(peek().where, "a comma is missing between parameters " + std::to_string(given) + " and " +
                               std::to_string(given + 1) + " of " + kindAndName(ace) + ", before " + peek().describe());
    }
}

void LineParser::skipSymbol(char c) {
    if (!peek().isSymbol(c)) {
        unexpected(std::string("'") + c + "'");
    }
    take();
}

bool isTriggered(const AceEntry& ace) {
    return ace.flags == 0;
}

// Where a condition's or an action's name belongs, for one written in the other's place.
std::string LineParser::whereItBelongs(AceKind kind, const std::string& name) const {
    if (kind == AceKind::Expression) {
        return {};
    }
    const AceKind other = kind == AceKind::Action ? AceKind::Condition : AceKind::Action;
    const AceEntry* ace = nullptr;
    try {
        // A HostError here means that the name does not exist in the other place either. The empty
        // answer then lets resolve() offer similar names instead.
        ace = &vocabulary_.find(other, name);
    } catch (const host::HostError&) {
        return {};
    }
    if (other == AceKind::Action) {
        return ": \"" + name + "\" is an action, which runs as a line of its own in an event or the input block";
    }
    return ": \"" + name + "\" is a condition, which " +
           (isTriggered(*ace) ? "starts an event on an on line" : "is tested on an and line or after expect");
}

// Returns the vocabulary's own entry, and AceCall and Expr keep its address, so the vocabulary
// must outlive what is parsed from it.
const AceEntry& LineParser::resolve(AceKind kind, const Token& name) const {
    try {
        return vocabulary_.find(kind, name.text);
    } catch (const host::HostError& error) {
        const std::string belongs = whereItBelongs(kind, name.text);
        fail(name.where, error.what() + (belongs.empty() ? didYouMean(name.text, scenarioNames(vocabulary_, kind),
                                                                      kind != AceKind::Expression)
                                                         : belongs));
    }
}

AceCall LineParser::aceCall(AceKind kind, std::string_view endWord) {
    if (!peek().is(Type::Text)) {
        unexpected(std::string("the title of ") + (kind == AceKind::Action ? "an action" : "a condition") +
                   " in quotes");
    }
    const Token& title = take();
    AceCall call;
    call.ace = &resolve(kind, title);
    call.where = title.where;
    // The title is resolved first because arguments() needs the entry for its messages. A title
    // directly before the end of the line has no arguments.
    const std::vector<Where> places = arguments(*call.ace, atEnd(), [&] { call.args.push_back(expression()); });
    // The place of the end word or of the end of the line, where a missing parameter is shown. The
    // end word is not taken but left for the caller.
    const Where end = peek().where;
    if (endWord.empty() || !peek().isWord(endWord)) {
        expectEnd();
    }
    checkArguments(*call.ace, call.args, places, end);
    return call;
}

// Fills places with one entry per call of readOne, so it matches the arguments index by index if
// readOne adds exactly one. The caller must say whether the list is empty, since the loop reads at
// least one argument; after a comma another must follow, so a trailing comma makes readOne fail.
std::vector<Where> LineParser::arguments(const AceEntry& ace, bool none, const std::function<void()>& readOne) {
    std::vector<Where> places;
    if (none) {
        return places;
    }
    for (;;) {
        places.push_back(peek().where);
        readOne();
        if (!peek().isSymbol(',')) {
            requireNoValueNext(ace, places.size());
            return places;
        }
        take();
    }
}

void LineParser::checkArguments(const AceEntry& ace,
                                const std::vector<Expr>& args,
                                const std::vector<Where>& places,
                                Where end) const {
    const std::string name = kindAndName(ace);
    const size_t wanted = ace.params.size();
    if (args.size() > wanted) {
        // Index wanted is the first argument too many: with one parameter and three arguments,
        // places[1] is shown.
        fail(places[wanted],
             name + " takes " + countOf(wanted, "parameter") + ", " + std::to_string(args.size()) + " given");
    }
    if (args.size() < wanted) {
        // The first parameter without an argument has the index args.size(): with one of three
        // given, params[1] is named as parameter 2.
        const host::ParamInfo& missing = ace.params[args.size()];
        fail(end, name + " takes " + countOf(wanted, "parameter") + ", " + std::to_string(args.size()) +
                      " given; parameter " + std::to_string(args.size() + 1) + " is " +
                      kindName(paramKind(ace, args.size())) + " \"" + missing.title + "\"");
    }
    // Both counts are equal from here on, so k is valid in args, places and the entry's
    // parameters. Kinds must match exactly; an integer is not turned into a text.
    for (size_t k = 0; k < wanted; ++k) {
        if (!ace.isKnownType(k)) {
            fail(places[k], name + ": parameter " + std::to_string(k + 1) + " has the type code " +
                                std::to_string(ace.params[k].type) + ", which the host does not know");
        }
        if (args[k].kind != paramKind(ace, k)) {
            fail(places[k], name + ": parameter " + std::to_string(k + 1) + " \"" + ace.params[k].title + "\" is " +
                                kindName(paramKind(ace, k)) + ", given " + kindName(args[k].kind));
        }
    }
}

// expression := term { (+ | -) term }
Expr LineParser::expression() {
    // The loop groups from the left: 10 - 3 - 2 becomes (10 - 3) - 2. A "+" joins as soon as one
    // side is a text, decided at each operator: 1 + 2 + "a" adds 1 and 2 and joins the sum with
    // "a", while "a" + 1 + 2 joins twice.
    Expr left = term();
    while (peek().isSymbol('+') || peek().isSymbol('-')) {
        const Token& op = take();
        Expr right = term();
        if (op.text == "+" && (left.kind == Kind::Text || right.kind == Kind::Text)) {
            left = binary(Expr::Op::Join, Kind::Text, op.where, std::move(left), std::move(right));
        } else {
            requireInteger(left, op);
            requireInteger(right, op);
            left = binary(op.text == "+" ? Expr::Op::Add : Expr::Op::Subtract, Kind::Integer, op.where, std::move(left),
                          std::move(right));
        }
    }
    return left;
}

// term := unary { (* | / | %) unary }
Expr LineParser::term() {
    // Binds tighter than + and -: in 2 + 3 * 4 the first call returns 2 at the "+", and the second
    // reads 3 * 4 whole. Operators of this level group from the left too.
    Expr left = unary();
    while (peek().isSymbol('*') || peek().isSymbol('/') || peek().isSymbol('%')) {
        const Token& op = take();
        Expr right = unary();
        requireInteger(left, op);
        requireInteger(right, op);
        const Expr::Op kind = op.text == "*"   ? Expr::Op::Multiply
                              : op.text == "/" ? Expr::Op::Divide
                                               : Expr::Op::Remainder;
        left = binary(kind, Kind::Integer, op.where, std::move(left), std::move(right));
    }
    return left;
}

std::optional<Comparison> LineParser::takeComparison() {
    const std::optional<Comparison> comparison = comparisonOf(peek());
    if (comparison) {
        take();
    }
    return comparison;
}

LineParser::Deeper::Deeper(LineParser& parser, const Token& at) : parser_(parser) {
    // The level is counted before the test, so 50 levels pass and the 51st throws. The destructor
    // takes the level back when the bracket, call or sign has been read, so ((1)) + (2) reaches
    // depth 2, not 3.
    if (++parser_.depth_ > kDeepestNesting) {
        parser_.fail(at.where, "more than " + std::to_string(kDeepestNesting) +
                                   " levels of parentheses, calls and signs in one line");
    }
}

void LineParser::countTerm(const Token& at) {
    // Never counted down, so the limit holds for the whole line. The depth limit alone would not
    // do: 1 + 1 + 1 has no nesting in the text, but every "+" puts the tree so far under a new
    // node, so 1000 values can make a tree 999 operators deep.
    if (++terms_ > kMostTerms) {
        fail(at.where, "more than " + std::to_string(kMostTerms) +
                           " values (numbers, texts and expressions of the object) in one line");
    }
}

Expr LineParser::unary() {
    if (!peek().isSymbol('-')) {
        return primary();
    }
    const Token& minus = take();
    // Must be a named object: it lives until the return and so covers the recursive call, which
    // lets --5 count as two levels.
    const Deeper deeper(*this, minus);
    // Reads only a unary operand, so the sign binds before the operators: -2 * 3 is (-2) * 3.
    Expr operand = unary();
    requireInteger(operand, minus);
    Expr negated;
    negated.op = Expr::Op::Negate;
    negated.where = minus.where;
    negated.operands.push_back(std::move(operand));
    return negated;
}

Expr LineParser::primary() {
    const Token& token = peek();
    Expr expr;
    expr.where = token.where;
    switch (token.type) {
        case Type::Number:
            if (!token.text.empty()) {
                fail(token.where, "a number with a unit (" + token.text + ") belongs to wait only");
            }
            countTerm(token);
            take();
            // The lexer keeps numbers within 32 bits, so the unsigned cast loses nothing. The
            // signed one reuses the same bits: 0xFFFFFFFF becomes -1, and 2147483648 becomes
            // -2147483648.
            expr.literal = static_cast<int32_t>(static_cast<uint32_t>(token.number));
            return expr;
        case Type::Text:
            countTerm(token);
            take();
            expr.kind = Kind::Text;
            expr.literal = ansiText(token);
            return expr;
        case Type::Call:
            return call();
        case Type::Word:
            if (token.isWord("field") || token.isWord("clipboard")) {
                return hostText();
            }
            break;
        case Type::Symbol:
            if (token.isSymbol('(')) {
                const Deeper deeper(*this, token);
                take();
                Expr inner = expression();
                // Parentheses leave no node of their own; the grouping is already in the shape of
                // inner.
                skipSymbol(')');
                return inner;
            }
            break;
        default:
            break;
    }
    // Reached with the token still untaken, so the message describes the one that starts no value.
    unexpected("a number, a text, an expression of the object or '('");
}

// field N: the text of the host's text field; clipboard: the clipboard's text.
Expr LineParser::hostText() {
    const Token& word = take();
    countTerm(word);
    Expr expr;
    expr.kind = Kind::Text;
    expr.where = word.where;
    // Stands for the word clipboard and is replaced for field, whose number goes into literal.
    expr.op = Expr::Op::Clipboard;
    if (word.isWord("field")) {
        expr.op = Expr::Op::TextField;
        expr.literal = textFieldNumber();
    }
    return expr;
}

int LineParser::textFieldNumber() {
    const Token& number = peek();
    if (!number.is(Type::Number) || !number.text.empty()) {
        unexpected("the number of a text field, 1 or 2");
    }
    // Tested on the 64-bit value, before the cast to int. Only a number that passes sets
    // namedATextField_.
    if (number.number < 1 || number.number > 2) {
        fail(number.where, "the host has text fields 1 and 2");
    }
    take();
    namedATextField_ = true;
    return static_cast<int>(number.number);
}

// Keyword(arguments): an expression of the object.
Expr LineParser::call() {
    const Token& name = take();
    countTerm(name);
    const Deeper deeper(*this, name);
    Expr expr;
    expr.op = Expr::Op::Call;
    expr.where = name.where;
    expr.ace = &resolve(AceKind::Expression, name);
    expr.kind = expr.ace->returnsText() ? Kind::Text : Kind::Integer;
    // The lexer makes a Call only when "(" follows directly, so this takes that bracket.
    skipSymbol('(');
    const std::vector<Where> places =
        arguments(*expr.ace, peek().isSymbol(')'), [&] { expr.operands.push_back(expression()); });
    // Read before the ")" is taken, so that a missing parameter is shown at the bracket.
    const Where end = peek().where;
    skipSymbol(')');
    checkArguments(*expr.ace, expr.operands, places, end);
    return expr;
}

host::Value LineParser::ansiText(const Token& text) const {
    AnsiText ansi = ansiFromUtf8(text.text);
    if (ansi.unheldAt != std::string_view::npos) {
        // unheldAt is a byte offset into the UTF-8 text, so the whole character is cut out from
        // there for the message.
        fail(text.where, "this text holds '" +
                             std::string(firstUtf8Character(std::string_view(text.text).substr(ansi.unheldAt))) +
                             "', which the ANSI code page (" + std::to_string(ansiCodePage()) +
                             ") cannot hold, and the DLL takes its texts in that code page");
    }
    // The move is written out because a member of a local variable is not moved from on return by
    // itself.
    return std::move(ansi.text);
}

void LineParser::requireInteger(const Expr& operand, const Token& op) const {
    if (operand.kind != Kind::Integer) {
        fail(operand.where, "'" + op.text + "' works on integers, and this is a text");
    }
}

// A number (with an optional minus) or a text, fixed when the events are set up.
host::Value LineParser::fixedValue() {
    const Token& first = peek();
    bool negative = false;
    if (first.isSymbol('-')) {
        take();
        negative = true;
    }
    const Token& token = take();
    if (token.is(Type::Number) && token.text.empty()) {
        const auto value = static_cast<int32_t>(static_cast<uint32_t>(token.number));
        // Negated as unsigned because negating the smallest int32_t would overflow: for
        // -2147483648 the value is already -2147483648, and 0u - 0x80000000 gives the same bits
        // back. For -5 the result is 0xFFFFFFFB, which is -5.
        return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
    }
    if (token.is(Type::Text) && !negative) {
        return ansiText(token);
    }
    // Also reached by a minus before a text and by a number with a unit. The place is that of the
    // first token, so of the minus if there is one.
    fail(first.where, "the values of an on line are fixed: give a number or a text");
}

}  // namespace tarnwick::play
