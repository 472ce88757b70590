// Small text helpers that every part of the player shares, from the lexer to the documents:
// quoting and escaping as a scenario writes a text, hexadecimal digits, blanks taken off, lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::play {

// A control character: below 0x20, or DEL.
bool isControl(char c);

// A text as a scenario writes it, in quotes with \" \\ \t \n \r escaped and other control
// characters as \xHH.
std::string quoted(std::string_view text);

// The text with its control characters written as a scenario escapes them (\t \n \r \xHH), so
// that it stays on one line.
std::string withControlsEscaped(std::string_view text);

// The value in upper-case hexadecimal digits, at least `width` of them: hexDigits(13, 2) is "0D".
std::string hexDigits(unsigned value, int width);

// A byte as two hexadecimal digits: 0D.
std::string hexByte(unsigned char byte);

// The text without the blanks (spaces, tabs, CRs) at both ends.
std::string_view trimmed(std::string_view text);

// The text without the blanks and line breaks at its end (an error's text ends in the system's
// CR LF).
std::string_view withoutTrailingBlanks(std::string_view text);

// The lines of a text, without their LFs; a last LF starts no further line.
std::vector<std::string_view> linesOf(std::string_view text);

// An expression's keyword without the "(" that the host writes after it: ItemText$( is ItemText$.
std::string_view withoutOpeningParenthesis(std::string_view keyword);

}  // namespace tarnwick::play
