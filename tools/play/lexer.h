// Splits one line of a scenario into tokens: words, keyword calls (a name directly followed by
// "("), quoted texts, numbers (with an optional unit: 200ms) and the symbols + - * / % ( ) , and
// the comparisons = <> < > <= >= ~=. A "#" outside a text starts a comment that runs to the end
// of the line. The line is UTF-8; columns count characters.
#pragma once

#include "scenario.h"
#include "text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::play {

struct Token {
    enum class Type { Word, Call, Text, Number, Symbol, End };

    Type type = Type::End;
    Where where;
    size_t offset = 0;    // the byte where it starts in the line
    std::string text;     // the word, the call's name, the text's contents (UTF-8), the symbol, the unit
    uint64_t number = 0;  // Number

    bool is(Type t) const { return type == t; }
    bool isSymbol(char c) const { return type == Type::Symbol && text.size() == 1 && text[0] == c; }
    bool isSymbol(std::string_view symbol) const { return type == Type::Symbol && text == symbol; }
    bool isWord(std::string_view word) const { return type == Type::Word && text == word; }
    std::string describe() const;  // for messages: the word "and", the text "File", the end of the line
};

// Throws ScenarioError at the first character that starts no token. The last token is End.
std::vector<Token> tokenize(const std::string& file, std::string_view line, int lineNumber);

// How a message names the character that starts `at`: "character ';'", "NUL byte", "control
// character 0x01".
std::string describeCharacter(std::string_view at);

// Calls `visit` with each byte of the line that stands outside its texts (and their quotes), from
// left to right, until it answers false.
void forEachOutsideTexts(std::string_view line, const std::function<bool(size_t at)>& visit);

// The line without its comment and surrounding blanks (a "#" inside a text stays).
std::string_view withoutComment(std::string_view line);

}  // namespace tarnwick::play
