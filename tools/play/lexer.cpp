/*
 * Cuts one line into tokens in a single pass from left to right. LineLexer holds one byte
 * position: it skips blanks, lets the first character of what follows choose a reader, and that
 * reader leaves the position just behind its token, until an End token closes the list. Input that
 * starts no token or breaks off inside one throws a ScenarioError with the file, line number and
 * column. The functions after the class word characters and tokens for messages, and find comments
 * in a raw line by the same rule for quotes and backslashes, without building tokens.
 */
#include "lexer.h"

#include "encoding.h"

#include <cctype>
#include <optional>

namespace tarnwick::play {
namespace {

// The cast matters for UTF-8: where char is signed, bytes from 0x80 up are negative, and the
// cctype functions are undefined for such values.
bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

constexpr std::string_view kSymbols = "+-*/%(),=<>";
// Tried before the single symbols, or "<=" would come out as "<" and "=". "~" is not in kSymbols,
// so it counts only as part of "~=".
constexpr std::string_view kPairedSymbols[] = {"<>", "<=", ">=", "~="};
constexpr uint64_t kLargestLiteral = 0xFFFFFFFFull;
constexpr size_t kShownTextLength = 40;  // of a text named in a message

// A long text named in a message is cut, at a character's start.
std::string shortened(const std::string& text) {
    if (text.size() <= kShownTextLength) {
        return text;
    }
    size_t end = kShownTextLength;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the byte that
    // starts it. With a two-byte character at offsets 39 and 40, end goes from 40 to 39 and the
    // whole character is dropped. text[40] exists, as texts of up to 40 bytes have returned above.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end) + "...";
}

class LineLexer {
  public:
    // Keeps a reference to the file name and a view of the line, so both must outlive the lexer;
    // tokenize() uses it within one expression.
    LineLexer(const std::string& file, std::string_view line, int lineNumber)
        : file_(file), line_(line), lineNumber_(lineNumber) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        while (skipBlanks()) {
            tokens.push_back(next());
        }
        // End gets the position where skipBlanks() stopped: the "#" of a comment or the end of the
        // line.
        tokens.push_back(make(Token::Type::End));
        return tokens;
    }

  private:
    // False at the end of the line or at a comment.
    bool skipBlanks() {
        while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t' || line_[at_] == '\r')) {
            ++at_;
        }
        return at_ < line_.size() && line_[at_] != '#';
    }

    // Columns count characters, and tokens come from left to right: count on from the last one.
    int columnOf(size_t at) {
        // column_ is the column of byte countedTo_, so only the bytes from there to at are
        // counted; an earlier position restarts at column 1. In the line "é" = 1 the "=" has
        // offset 5 and column 5, not 6, because é takes two bytes.
        if (at < countedTo_) {
            countedTo_ = 0;
            column_ = 1;
        }
        column_ += static_cast<int>(utf8Length(line_.substr(countedTo_, at - countedTo_)));
        countedTo_ = at;
        return column_;
    }

    // Stamps the token with the current position, so a reader must call it before moving at_.
    Token make(Token::Type type) {
        Token token;
        token.type = type;
        token.offset = at_;
        token.where = {lineNumber_, columnOf(at_)};
        return token;
    }

    [[noreturn]] void fail(size_t at, const std::string& message) {
        throw ScenarioError(file_, {lineNumber_, columnOf(at)}, message);
    }

    // Needs at_ on a character, which skipBlanks() has just confirmed.
    Token next() {
        const char c = line_[at_];
        if (c == '"') {
            return text();
        }
        if (isDigit(c)) {
            return number();
        }
        if (isNameStart(c)) {
            return name();
        }
        for (std::string_view pair : kPairedSymbols) {
            if (line_.substr(at_).starts_with(pair)) {
                return symbol(pair.size());
            }
        }
        if (kSymbols.find(c) != std::string_view::npos) {
            return symbol(1);
        }
        fail(at_, "unexpected " + describeCharacter(line_.substr(at_)));
    }

    Token symbol(size_t length) {
        Token token = make(Token::Type::Symbol);
        token.text = std::string(line_.substr(at_, length));
        at_ += length;
        return token;
    }

    Token text() {
        Token token = make(Token::Type::Text);
        const size_t start = at_++;
        for (;;) {
            if (at_ >= line_.size()) {
                // Reported at the opening quote, since the end of the line would not show which
                // text is open.
                fail(start, "this text has no closing quote");
            }
            const char c = line_[at_++];
            if (c == '"') {
                requireTextEnd(token, at_ - 1);
                return token;
            }
            if (c == '\0') {
                fail(at_ - 1, "a text cannot hold a NUL byte: the DLL's texts end at the first one");
            }
            // at_ already stands behind the backslash, and escaped() moves it over the rest of the
            // escape, so an escaped quote never reaches the test for the closing one.
            token.text += c == '\\' ? escaped() : c;
        }
    }

    // Nothing in the language follows a text without a blank but a symbol or a comment: a word, a
    // number or another quote right after it means a quote meant to be inside it ("Say "hi"").
    void requireTextEnd(const Token& text, size_t quote) {
        const char next = at_ < line_.size() ? line_[at_] : ' ';
        if (isNameChar(next) || next == '"') {
            fail(quote, "the text " + quoted(shortened(text.text)) +
                            " ends at this quote; a quote inside a text is written \\\"");
        }
    }

    // The character an escape after a backslash stands for.
    char escaped() {
        const size_t backslash = at_ - 1;
        // Needs its own test because the next statement uses '\0' for a line that ends after the
        // backslash, which the switch then reports as an unknown escape.
        if (at_ < line_.size() && line_[at_] == '\0') {
            fail(at_, "a text cannot hold a NUL byte: the DLL's texts end at the first one");
        }
        const char c = at_ < line_.size() ? line_[at_++] : '\0';
        switch (c) {
            case '"':
            case '\\':
                return c;
            case 't':
                return '\t';
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 'x':
                return hexEscape(backslash);
            default:
                fail(backslash, "unknown escape in a text; use \\\" \\\\ \\t \\n \\r or \\xHH");
        }
    }

    // \xHH: an ASCII character by its code, which is the same in UTF-8 and in the ANSI code page.
    char hexEscape(size_t backslash) {
        const std::string_view digits = line_.substr(at_, 2);
        // substr() gives fewer than two characters near the end of the line. Both must be
        // hexadecimal digits before std::stoul sees them, as it would also accept a sign or a
        // leading blank, such as "+5".
        if (digits.size() < 2 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
            !std::isxdigit(static_cast<unsigned char>(digits[1]))) {
            fail(backslash, "\\x takes two hexadecimal digits: \\x0D");
        }
        const auto code = static_cast<unsigned>(std::stoul(std::string(digits), nullptr, 16));
        if (code == 0) {
            fail(backslash, "a text cannot hold a NUL byte: the DLL's texts end at the first one");
        }
        if (code > 0x7F) {
            fail(backslash, "\\x stands for an ASCII character (01 to 7F); write other characters as they are");
        }
        at_ += 2;
        return static_cast<char>(code);
    }

    // Name characters directly after the digits become the unit: 200ms gives number 200 and text
    // "ms", 0x1Fms gives 31 and "ms", 12ab gives 12 and "ab". A minus is no part of the number; it
    // comes as a symbol before it.
    Token number() {
        Token token = make(Token::Type::Number);
        const size_t start = at_;
        int base = 10;
        if (line_[at_] == '0' && at_ + 1 < line_.size() && (line_[at_ + 1] == 'x' || line_[at_ + 1] == 'X')) {
            base = 16;
            at_ += 2;
        }
        const size_t digitsStart = at_;
        for (; at_ < line_.size() && std::isxdigit(static_cast<unsigned char>(line_[at_])); ++at_) {
            const char c = line_[at_];
            if (base == 10 && !isDigit(c)) {
                break;
            }
            const uint64_t digit = isDigit(c) ? c - '0' : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
            token.number = token.number * base + digit;
            // Tested after each digit, so the 64-bit value cannot overflow: it is at most
            // 0xFFFFFFFF before a step, and 16 times that plus 15 still fits.
            if (token.number > kLargestLiteral) {
                fail(start, "this number does not fit in 32 bits");
            }
        }
        if (at_ == digitsStart) {
            fail(start, "a hexadecimal number needs digits after 0x");
        }
        while (at_ < line_.size() && isNameChar(line_[at_])) {
            token.text += line_[at_++];  // a unit: 200ms
        }
        return token;
    }

    Token name() {
        Token token = make(Token::Type::Word);
        while (at_ < line_.size() && isNameChar(line_[at_])) {
            token.text += line_[at_++];
        }
        if (at_ < line_.size() && line_[at_] == '$') {
            token.text += line_[at_++];
        }
        // The "(" is only looked at and becomes the next token: ItemText$( gives a Call with the
        // text "ItemText$", then a Symbol.
        if (at_ < line_.size() && line_[at_] == '(') {
            token.type = Token::Type::Call;
        } else if (token.text.back() == '$') {
            fail(at_ - 1, "a name ending in $ is an expression: give its arguments in ( )");
        }
        return token;
    }

    const std::string& file_;
    std::string_view line_;
    int lineNumber_;
    size_t at_ = 0;
    size_t countedTo_ = 0;
    int column_ = 1;
};

struct InvisibleCharacter {
    wchar_t code;
    const char* name;
};

// Characters an editor shows as nothing or as a blank, which a user cannot see in the line.
constexpr InvisibleCharacter kInvisibleCharacters[] = {
    {0x00A0, "a no-break space"},        {0x00AD, "a soft hyphen"},       {0x200B, "a zero-width space"},
    {0x200C, "a zero-width non-joiner"}, {0x200D, "a zero-width joiner"}, {0x200E, "a left-to-right mark"},
    {0x200F, "a right-to-left mark"},    {0x2060, "a word joiner"},       {0xFEFF, "a byte order mark"},
};

// "U+FEFF (a byte order mark)", for one that is invisible.
std::optional<std::string> invisibleCharacter(wchar_t code) {
    for (const InvisibleCharacter& invisible : kInvisibleCharacters) {
        if (invisible.code == code) {
            return "U+" + hexDigits(code, 4) + " (" + invisible.name + ")";
        }
    }
    return std::nullopt;
}

}  // namespace

std::string describeCharacter(std::string_view at) {
    const char c = at.empty() ? '\0' : at[0];
    if (c == '\0') {
        return "NUL byte";
    }
    if (isControl(c)) {
        return "control character 0x" + hexByte(static_cast<unsigned char>(c));
    }
    const std::string character(firstUtf8Character(at));
    const std::wstring wide = wideFromUtf8(character);
    // Only a character that fits in one wchar_t is looked up, as each table entry is a single one.
    const std::optional<std::string> invisible = wide.size() == 1 ? invisibleCharacter(wide[0]) : std::nullopt;
    return invisible ? "invisible character " + *invisible : "character '" + character + "'";
}

std::string Token::describe() const {
    switch (type) {
        case Type::Word:
            return "the word " + shortened(text);
        case Type::Call:
            return "the expression " + shortened(text) + "(";
        case Type::Text:
            return "the text " + quoted(shortened(text));
        case Type::Number:
            // The value is printed in decimal with its unit behind it: 0x10 reads "the number 16",
            // 200ms reads "the number 200ms".
            return "the number " + std::to_string(number) + shortened(text);
        case Type::Symbol:
            return "'" + text + "'";
        case Type::End:
            break;
    }
    return "the end of the line";
}

std::vector<Token> tokenize(const std::string& file, std::string_view line, int lineNumber) {
    return LineLexer(file, line, lineNumber).run();
}

void forEachOutsideTexts(std::string_view line, const std::function<bool(size_t at)>& visit) {
    bool inText = false;
    for (size_t at = 0; at < line.size(); ++at) {
        // Inside a text a backslash takes the next byte with it, so \" does not end the text. A
        // text that is never closed hides the rest of the line from visit.
        if (inText && line[at] == '\\') {
            ++at;
        } else if (line[at] == '"') {
            inText = !inText;
        } else if (!inText && !visit(at)) {
            return;
        }
    }
}

std::string_view withoutComment(std::string_view line) {
    size_t end = line.size();
    forEachOutsideTexts(line, [&](size_t at) {
        if (line[at] == '#') {
            end = at;
        }
        // True until a "#" is found, as at is below line.size(); false then ends the walk, so the
        // first "#" decides. For wait 200ms # x, end becomes 11 and trimming leaves "wait 200ms".
        return end == line.size();
    });
    return trimmed(line.substr(0, end));
}

}  // namespace tarnwick::play
