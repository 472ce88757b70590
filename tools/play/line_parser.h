// The tokens of one line of a scenario, read from left to right: the values (literals,
// expressions of the object named by their keywords, arithmetic and joined texts) and the calls
// of conditions and actions named by their titles, each checked against the ACE's info entry.
// Wrong input throws ScenarioError at its place.
#pragma once

#include "lexer.h"
#include "library.h"
#include "scenario.h"

#include <string>
#include <vector>

namespace tarnwick::play {

class LineParser {
  public:
    LineParser(const std::string& file, std::vector<Token> tokens, const host::Vocabulary& vocabulary)
        : file_(file), tokens_(std::move(tokens)), vocabulary_(vocabulary) {}

    const Token& peek(size_t ahead = 0) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }
    const Token& take();
    bool atEnd() const { return peek().is(Token::Type::End); }

    [[noreturn]] void fail(Where where, const std::string& message) const;
    [[noreturn]] void unexpected(const std::string& wanted) const;
    void expectEnd() const;
    void skipSymbol(char c);

    const host::AceEntry& resolve(host::AceKind kind, const Token& name) const;

    // "Title" followed by its arguments, separated by commas, up to the end of the line.
    AceCall aceCall(host::AceKind kind);

    // A missing parameter is shown where it would go (at `end`), a wrong one where it starts.
    void checkArguments(const host::AceEntry& ace,
                        const std::vector<Expr>& args,
                        const std::vector<Where>& places,
                        Where end) const;

    // expression := term { (+ | -) term }
    Expr expression();

    // A number (with an optional minus) or a text, fixed when the events are set up.
    host::Value fixedValue();

  private:
    // term := unary { (* | / | %) unary }
    Expr term();
    Expr unary();
    Expr primary();
    // Keyword(arguments): an expression of the object.
    Expr call();
    void requireInteger(const Expr& operand, const Token& op) const;

    const std::string& file_;
    std::vector<Token> tokens_;
    const host::Vocabulary& vocabulary_;
    size_t at_ = 0;
};

}  // namespace tarnwick::play
