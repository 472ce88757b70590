/*
 * Evaluation walks the expression tree recursively: operands are worked out first, then the node's
 * operator is applied, and calls and the text field or clipboard readings go to the live object.
 * Arithmetic runs in 64 bits and is cut back to 32, so it cannot overflow on the way. The
 * comparison and describing functions work on the finished values and do not touch the object.
 */
#include "evaluator.h"

#include "desktop_text.h"
#include "encoding.h"
#include "text.h"

#include <windows.h>

#include <cstdint>

namespace tarnwick::play {
namespace {

// Keeps the low 32 bits and reads them as signed: 2147483647 + 1 is 2147483648 in 64 bits and
// comes out as -2147483648.
int32_t wrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

std::string textOf(const host::Value& value) {
    return value.isText() ? value.text() : std::to_string(value.integer());
}

int32_t arithmetic(const Expr& expr, int32_t left, int32_t right, const std::string& file) {
    switch (expr.op) {
        case Expr::Op::Add:
            return wrap(int64_t{left} + right);
        case Expr::Op::Subtract:
            return wrap(int64_t{left} - right);
        case Expr::Op::Multiply:
            return wrap(int64_t{left} * right);
        default:
            break;
    }
    // Only division and remainder get this far, and the 64-bit operators below need a divisor
    // other than zero.
    if (right == 0) {
        throw ScenarioError(file, expr.where,
                            expr.op == Expr::Op::Divide ? "division by zero" : "remainder of a division by zero");
    }
    // In 64 bits, INT32_MIN / -1 is 2^31 and wraps back to INT32_MIN.
    return wrap(expr.op == Expr::Op::Divide ? int64_t{left} / right : int64_t{left} % right);
}

}  // namespace

host::Value evaluate(const Expr& expr, host::HostedObject& object, const std::string& file, const CallSeen& seen) {
    const auto operand = [&](size_t k) { return evaluate(expr.operands[k], object, file, seen); };
    switch (expr.op) {
        case Expr::Op::Literal:
            return expr.literal;
        case Expr::Op::Call: {
            std::vector<host::Value> args;
            for (size_t k = 0; k < expr.operands.size(); ++k) {
                args.push_back(operand(k));
            }
            host::Value result = object.callExpression(expr.ace->index, args);
            // An empty callback may not be called, hence the test. Arguments have been evaluated
            // by now, so for F(G(1)) the callback hears of G before F.
            if (seen) {
                seen(expr, args, result);
            }
            return result;
        }
        case Expr::Op::Negate:
            // Widened before the sign changes: the negative of -2147483648 does not fit in 32 bits
            // and wraps back to itself.
            return wrap(-int64_t{operand(0).integer()});
        case Expr::Op::Join:
            return textOf(operand(0)) + textOf(operand(1));
        case Expr::Op::TextField:
            return host::windowText(object.host().textField(expr.literal.integer()));
        case Expr::Op::Clipboard:
            return host::clipboardText(object.host().window());
        // Every operator without a case of its own is taken as binary arithmetic, so one with
        // another number of operands needs a case above.
        default: {
            // Two statements fix the order: the calls in the left operand reach the object before
            // those in the right one.
            const int32_t left = operand(0).integer();
            const int32_t right = operand(1).integer();
            return arithmetic(expr, left, right, file);
        }
    }
}

bool compare(Comparison comparison, const host::Value& left, const host::Value& right) {
    switch (comparison) {
        case Comparison::Equal:
            return left == right;
        case Comparison::NotEqual:
            return left != right;
        case Comparison::Less:
            return left.integer() < right.integer();
        case Comparison::Greater:
            return left.integer() > right.integer();
        case Comparison::LessOrEqual:
            return left.integer() <= right.integer();
        case Comparison::GreaterOrEqual:
            return left.integer() >= right.integer();
        case Comparison::EqualTrimmed:
            return withoutTrailingBlanks(left.text()) == withoutTrailingBlanks(right.text());
    }
    return false;
}

const char* comparisonSymbol(Comparison comparison) {
    for (const auto& [symbol, listed] : kComparisonSymbols) {
        if (listed == comparison) {
            return symbol.data();  // the symbols are literals, so the text ends where the view does
        }
    }
    // Reached for a comparison that the symbol table does not list.
    return "?";
}

std::string describe(const host::Value& value) {
    return value.isText() ? quoted(utf8FromAnsi(value.text())) : std::to_string(value.integer());
}

std::string describeCall(const Expr& call, const std::vector<host::Value>& args) {
    std::string text;
    for (const host::Value& arg : args) {
        text += (text.empty() ? "" : ", ") + describe(arg);
    }
    // The parenthesis is taken off the display string and put back here, so a call without
    // arguments still reads Name().
    return std::string(withoutOpeningParenthesis(call.ace->display)) + "(" + text + ")";
}

}  // namespace tarnwick::play
