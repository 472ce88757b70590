// The tokens of one line of a scenario, read from left to right: the values (literals,
// expressions of the object named by their keywords, arithmetic and joined texts) and the calls
// of conditions and actions named by their titles, each checked against the ACE's info entry.
// Wrong input throws ScenarioError at its place. Texts are given to the DLL in the ANSI code page,
// so a text with a character that the code page cannot hold is wrong input too. A line holds at
// most kMostTerms values and kDeepestNesting levels of parentheses, calls and signs: the values are
// worked out by recursion, which must not overflow the stack.
#pragma once

#include "lexer.h"
#include "library.h"
#include "scenario.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::play {

// The comparison a symbol makes (= <> < > <= >= ~=), or nothing.
std::optional<Comparison> comparisonOf(const Token& token);

// A triggered condition carries no flags in its info entry; one that tests a state does.
bool isTriggered(const host::AceEntry& ace);

inline constexpr int kMostTerms = 1000;
inline constexpr int kDeepestNesting = 50;

class LineParser {
  public:
    LineParser(const std::string& file, std::vector<Token> tokens, const host::Vocabulary& vocabulary)
        : file_(file), tokens_(std::move(tokens)), vocabulary_(vocabulary) {}

    const Token& peek(size_t ahead = 0) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }
    const Token& take();
    bool atEnd() const { return peek().is(Token::Type::End); }

    [[noreturn]] void fail(Where where, const std::string& message) const;
    [[noreturn]] void unexpected(const std::string& wanted) const;
    // The same, with the closest of these words when a word was found ("did you mean on?").
    [[noreturn]] void unexpected(const std::string& wanted, const std::vector<std::string>& words) const;
    void expectEnd() const;
    void skipSymbol(char c);

    const host::AceEntry& resolve(host::AceKind kind, const Token& name) const;
    std::string whereItBelongs(host::AceKind kind, const std::string& name) const;

    // "Title" followed by its arguments, separated by commas, up to the end of the line or, when
    // given, the word that ends the list.
    AceCall aceCall(host::AceKind kind, std::string_view endWord = {});

    // The ACE's arguments, separated by commas, each read by `readOne`; none when `none` says the
    // list is empty. Gives where each argument starts, for checkArguments.
    std::vector<Where> arguments(const host::AceEntry& ace, bool none, const std::function<void()>& readOne);

    // A missing parameter is shown where it would go (at `end`), a wrong one where it starts.
    void checkArguments(const host::AceEntry& ace,
                        const std::vector<Expr>& args,
                        const std::vector<Where>& places,
                        Where end) const;

    // expression := term { (+ | -) term }
    Expr expression();

    // The comparison that the next token makes, which is then taken; nothing when it makes none.
    std::optional<Comparison> takeComparison();

    // A number (with an optional minus) or a text, fixed when the events are set up.
    host::Value fixedValue();

    // The number of one of the host's text fields after the word field: 1 or 2.
    int textFieldNumber();
    // Whether a value of the line named a text field.
    bool namedATextField() const { return namedATextField_; }

  private:
    // After the given number of the ACE's parameters and no comma: a value next is a comma missing.
    void requireNoValueNext(const host::AceEntry& ace, size_t given) const;
    // term := unary { (* | / | %) unary }
    Expr term();
    Expr unary();
    Expr primary();
    // Keyword(arguments): an expression of the object.
    Expr call();
    Expr hostText();
    void requireInteger(const Expr& operand, const Token& op) const;
    host::Value ansiText(const Token& text) const;

    // One level deeper into the nesting for its lifetime.
    class Deeper {
      public:
        Deeper(LineParser& parser, const Token& at);
        ~Deeper() { --parser_.depth_; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;

      private:
        LineParser& parser_;
    };
    void countTerm(const Token& at);

    const std::string& file_;
    std::vector<Token> tokens_;
    const host::Vocabulary& vocabulary_;
    size_t at_ = 0;
    int depth_ = 0;
    int terms_ = 0;
    bool namedATextField_ = false;
};

}  // namespace tarnwick::play
