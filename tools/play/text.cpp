/*
 * Escapes control characters, writes hexadecimal digits and cuts texts into parts. Both escaping
 * functions rely on controlEscape, so they write a control character alike. The functions that
 * return a string_view copy nothing: their results point into the caller's text, which must
 * outlive them.
 */
#include "text.h"

#include <cstdio>

namespace tarnwick::play {
namespace {

// A control character as a scenario's text escapes it; empty for any other character.
std::string controlEscape(char c) {
    switch (c) {
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        default:
            // Tab, LF and CR have their short forms above; the rest get two digits, so 0x1B
            // becomes \x1B.
            return isControl(c) ? "\\x" + hexByte(static_cast<unsigned char>(c)) : std::string();
    }
}

}  // namespace

bool isControl(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as controls.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            const std::string escape = controlEscape(c);
            out += escape.empty() ? std::string(1, c) : escape;
        }
    }
    return out + "\"";
}

// Quotes and backslashes stay as they are, unlike in quoted, so the result is for reading and
// cannot be turned back reliably.
std::string withControlsEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        const std::string escape = controlEscape(c);
        out += escape.empty() ? std::string(1, c) : escape;
    }
    return out;
}

std::string hexDigits(unsigned value, int width) {
    // Room for 15 digits and the terminator; a larger width would be cut.
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", width, value);
    return text;
}

std::string hexByte(unsigned char byte) {
    return hexDigits(byte, 2);
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  ab " first is 2 and the last character kept is at 3, so the length is 2.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    const size_t last = text.find_last_not_of(" \t\r\n");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Without a further LF, end is npos and substr takes all that is left. "a\n\nb" gives "a",
        // an empty line and "b"; a CR stays on its line.
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::string_view withoutOpeningParenthesis(std::string_view keyword) {
    return keyword.ends_with('(') ? keyword.substr(0, keyword.size() - 1) : keyword;
}

}  // namespace tarnwick::play
