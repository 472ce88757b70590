#include "evaluator.h"

#include "lexer.h"

#include <cstdint>

namespace tarnwick::play {
namespace {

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
    if (right == 0) {
        throw ScenarioError(file, expr.where,
                            expr.op == Expr::Op::Divide ? "division by zero" : "remainder of a division by zero");
    }
    // In 64 bits, INT32_MIN / -1 is 2^31 and wraps back to INT32_MIN.
    return wrap(expr.op == Expr::Op::Divide ? int64_t{left} / right : int64_t{left} % right);
}

}  // namespace

host::Value evaluate(const Expr& expr, host::HostedObject& object, const std::string& file) {
    switch (expr.op) {
        case Expr::Op::Literal:
            return expr.literal;
        case Expr::Op::Call: {
            std::vector<host::Value> args;
            for (const Expr& operand : expr.operands) {
                args.push_back(evaluate(operand, object, file));
            }
            return object.callExpression(expr.ace->index, args);
        }
        case Expr::Op::Negate:
            return wrap(-int64_t{evaluate(expr.operands[0], object, file).integer()});
        case Expr::Op::Join:
            return textOf(evaluate(expr.operands[0], object, file)) + textOf(evaluate(expr.operands[1], object, file));
        default: {
            const int32_t left = evaluate(expr.operands[0], object, file).integer();
            const int32_t right = evaluate(expr.operands[1], object, file).integer();
            return arithmetic(expr, left, right, file);
        }
    }
}

std::string describe(const host::Value& value) {
    return value.isText() ? quoted(value.text()) : std::to_string(value.integer());
}

}  // namespace tarnwick::play
