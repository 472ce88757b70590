// Splits one line of a scenario into tokens: words, keyword calls (a name directly followed by
// "("), quoted texts, numbers (with an optional unit: 200ms) and the symbols + - * / % ( ) , and
// the comparisons = <> < > <= >= ~=. A "#" outside a text starts a comment that runs to the end
// of the line. The line is UTF-8; columns count characters.
#pragma once

#include "scenario.h"

#include <cstdint>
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

// A byte as two hexadecimal digits: 0D.
std::string hexByte(unsigned char byte);

// The line without its comment and surrounding blanks (a "#" inside a text stays).
std::string_view withoutComment(std::string_view line);

// A text as a scenario writes it, in quotes with \" \\ \t \n \r escaped and other control
// characters as \xHH.
std::string quoted(std::string_view text);

// The text with its control characters written as a scenario escapes them (\t \n \r \xHH), so
// that it stays on one line.
std::string withControlsEscaped(std::string_view text);

}  // namespace tarnwick::play
