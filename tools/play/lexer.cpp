#include "lexer.h"

#include <cctype>

namespace tarnwick::play {
namespace {

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

constexpr std::string_view kSymbols = "+-*/%(),=";
constexpr uint64_t kLargestLiteral = 0xFFFFFFFFull;

class LineLexer {
  public:
    LineLexer(const std::string& file, std::string_view line, int lineNumber)
        : file_(file), line_(line), lineNumber_(lineNumber) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        while (skipBlanks()) {
            tokens.push_back(next());
        }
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

    Token make(Token::Type type) const {
        Token token;
        token.type = type;
        token.where = {lineNumber_, static_cast<int>(at_) + 1};
        return token;
    }

    [[noreturn]] void fail(size_t at, const std::string& message) const {
        throw ScenarioError(file_, {lineNumber_, static_cast<int>(at) + 1}, message);
    }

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
        if (kSymbols.find(c) != std::string_view::npos) {
            Token token = make(Token::Type::Symbol);
            token.text = std::string(1, c);
            ++at_;
            return token;
        }
        fail(at_, std::string("unexpected character '") + c + "'");
    }

    Token text() {
        Token token = make(Token::Type::Text);
        const size_t start = at_++;
        for (;;) {
            if (at_ >= line_.size()) {
                fail(start, "this text has no closing quote");
            }
            const char c = line_[at_++];
            if (c == '"') {
                return token;
            }
            if (c != '\\') {
                token.text += c;
                continue;
            }
            const char escaped = at_ < line_.size() ? line_[at_] : '\0';
            switch (escaped) {
                case '"':
                case '\\':
                    token.text += escaped;
                    break;
                case 't':
                    token.text += '\t';
                    break;
                case 'n':
                    token.text += '\n';
                    break;
                default:
                    fail(at_ - 1, "unknown escape in a text; use \\\" \\\\ \\t or \\n");
            }
            ++at_;
        }
    }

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
};

}  // namespace

std::string Token::describe() const {
    switch (type) {
        case Type::Word:
            return "the word " + text;
        case Type::Call:
            return "the expression " + text + "(";
        case Type::Text:
            return "the text " + quoted(text);
        case Type::Number:
            return "the number " + std::to_string(number) + text;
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

std::string_view withoutComment(std::string_view line) {
    bool inText = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        if (inText && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            inText = !inText;
        } else if (!inText && line[i] == '#') {
            end = i;
            break;
        }
    }
    line = line.substr(0, end);
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

}  // namespace tarnwick::play
