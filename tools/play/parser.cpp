/*
 * Reads a scenario's text line by line into a Scenario of events and scripted input, and stops
 * with an exception that gives the place of the first wrong input. Each line is checked for its
 * encoding and line end, rid of its comment and split into tokens; a line at the left edge then
 * goes to header, an indented one to statement. header sets block_, which decides where the
 * statements after it are stored: in the input block or in the body of the latest event. Titles
 * are resolved against the vocabulary while reading, so unknown names and wrong kinds of values
 * show before anything is played.
 */
#include "parser.h"

#include "encoding.h"
#include "keys.h"
#include "lexer.h"
#include "line_parser.h"
#include "names.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tarnwick::play {
namespace {

using host::AceEntry;
using host::AceKind;
using Type = Token::Type;

// Five characters are the least that leave a name before the ending: "a.PNG" passes, ".png" alone
// does not.
bool endsWithPng(std::string_view file) {
    if (file.size() < 5) {
        return false;
    }
    std::string end(file.substr(file.size() - 4));
    for (char& c : end) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return end == ".png";
}

// The candidates for the hint on an unknown statement. A new statement needs its word here as well
// as a branch in statement() and a mention in the message there.
const std::vector<std::string> kStatementWords = {"print", "expect", "screenshot", "focus", "key",
                                                  "type",  "click",  "rclick",     "move",  "wait"};

const std::vector<std::string> kBlockWords = {"on", "and", "input"};

// For the messages of point(), which is called for these three types alone; whatever is neither
// Click nor RightClick comes out as "move".
const char* statementWord(Statement::Type type) {
    return type == Statement::Type::Click ? "click" : type == Statement::Type::RightClick ? "rclick" : "move";
}

// The line as the log shows it: a tab between words as a blank, a tab inside a text as it is.
std::string blanksForTabs(std::string_view content) {
    std::string shown(content);
    forEachOutsideTexts(shown, [&](size_t at) {
        if (shown[at] == '\t') {
            shown[at] = ' ';
        }
        return true;
    });
    return shown;
}

// The blocks of a scenario, line by line: on, and and input at the left edge, the lines of their
// blocks indented.
class ScenarioParser {
  public:
    // Only references to the file name and the vocabulary are held, so both must outlive the
    // parser.
    ScenarioParser(const std::string& file, const host::Vocabulary& vocabulary) : file_(file), vocabulary_(vocabulary) {
        scenario_.file = file;
    }

    Scenario run(std::string_view text) {
        if (text.starts_with(kByteOrderMark)) {
            text.remove_prefix(kByteOrderMark.size());
        }
        int number = 0;
        for (const std::string_view raw : linesOf(text)) {
            ++number;
            // The UTF-8 check comes first because the columns in later messages are counted in
            // characters, which needs valid text.
            requireUtf8(raw, number);
            requireLineEnds(raw, number);
            line(raw, number);
        }
        // Reached by a file of blank lines and comments, or by an input line with no steps under
        // it. An on line with an empty body counts as an event and passes. No single line is to
        // blame, hence the place 1, 1.
        if (scenario_.events.empty() && scenario_.input.empty()) {
            throw ScenarioError(file_, {1, 1}, "the scenario has no events and no input");
        }
        // A member is not moved by a plain return. The move leaves scenario_ emptied, so a parser
        // can run once.
        return std::move(scenario_);
    }

  private:
    enum class Block { None, Event, Input };

    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    static constexpr int kDefaultWaitUntilMs = 5000;

    void requireUtf8(std::string_view raw, int number) const {
        // The column counts the characters of the valid part before the bad byte, plus one: after
        // a single two-byte letter such as é, the bad byte is in column 2.
        const size_t bad = invalidUtf8At(raw);
        if (bad != std::string_view::npos) {
            throw ScenarioError(file_, {number, static_cast<int>(utf8Length(raw.substr(0, bad))) + 1},
                                "this is not UTF-8 text (the byte 0x" + hexByte(static_cast<unsigned char>(raw[bad])) +
                                    "); save the scenario as UTF-8");
        }
    }

    // A NUL byte is wrong input wherever it stands, in a comment too: the lexer names one among the
    // line's words and texts.
    void requireNoNulInComment(std::string_view raw, std::string_view content, int number) const {
        // content is a view into raw, so the difference of the pointers is its offset. When it is
        // empty the search starts at 0, since line() returns before the lexer would see any of the
        // line.
        const size_t contentEnd =
            content.empty() ? 0 : static_cast<size_t>(content.data() - raw.data()) + content.size();
        const size_t nul = raw.find('\0', contentEnd);
        if (nul != std::string_view::npos) {
            throw ScenarioError(file_, {number, static_cast<int>(utf8Length(raw.substr(0, nul))) + 1},
                                "unexpected NUL byte in a comment");
        }
    }

    // A CR is a line's end only before its LF: a file whose lines end in CR alone reads as one line.
    void requireLineEnds(std::string_view raw, int number) const {
        // Looking at the first CR is enough: it is either the last byte of the line, as before an
        // LF, or wrong. "on start" followed by a CR and more text is refused at column 9.
        const size_t cr = raw.find('\r');
        if (cr != std::string_view::npos && cr + 1 < raw.size()) {
            throw ScenarioError(file_, {number, static_cast<int>(utf8Length(raw.substr(0, cr))) + 1},
                                "a line ends in a CR alone here (a file with CR-only line endings); end the lines "
                                "in LF or CR LF");
        }
    }

    void line(std::string_view raw, int number) {
        const std::string_view content = withoutComment(raw);
        requireNoNulInComment(raw, content, number);
        if (content.empty()) {
            return;
        }
        // One blank or tab is enough to make a line part of a block, and the depth has no meaning.
        // raw[0] exists, since content is not empty and lies within raw.
        const bool indented = raw[0] == ' ' || raw[0] == '\t';
        const int column = static_cast<int>(content.data() - raw.data()) + 1;
        // A key or a bare file name is read as written, not as tokens (ALT+F, tour.png).
        const std::string_view word = content.substr(0, content.find_first_of(" \t"));
        // Rid of the blanks before it, so that a quote directly after them shows. A quoted
        // screenshot name is tokenized like any text; a bare one is not.
        const std::string_view after = withoutComment(content.substr(word.size()));
        const bool readAsWritten = indented && (word == "key" || (word == "screenshot" && !after.starts_with('"')));
        // For a line read as written, the tokens stop right after the statement's word. The end
        // token then marks where rest() picks up the remainder from raw, so fileName and key must
        // be given the same raw line.
        const std::string_view lexed =
            readAsWritten ? raw.substr(0, static_cast<size_t>(content.data() - raw.data()) + word.size()) : raw;
        LineParser parser(file_, tokenize(file_, lexed, number), vocabulary_);
        const Where where{number, column};
        if (!indented) {
            header(parser, where, std::string(content));
        } else if (block_ == Block::None) {
            throw ScenarioError(file_, where, "this indented line belongs to no event and no input block");
        } else {
            // The variable hides the method of the same name from its own declaration on, so
            // this-> is needed.
            Statement statement = this->statement(parser, where, content, raw);
            // One statement that names a text field marks the whole scenario; later lines must not
            // clear the flag, hence the or.
            scenario_.usesTextFields = scenario_.usesTextFields || parser.namedATextField();
            if (block_ == Block::Input) {
                scenario_.input.push_back(std::move(statement));
            } else if (statement.isInput()) {
                // source has blanks in place of the tabs between words, so cutting at the first
                // blank gives the statement's word even when a tab follows it.
                throw ScenarioError(file_, where,
                                    statement.source.substr(0, statement.source.find(' ')) +
                                        " is scripted input: it belongs in the input block");
            } else {
                // There is a last event here: block_ becomes Event only after header has stored
                // one.
                scenario_.events.back().body.push_back(std::move(statement));
            }
        }
    }

    void header(LineParser& p, Where where, std::string content) {
        // word is read again after p.take(), so the parser's tokens must stay in place while it
        // advances.
        const Token& word = p.peek();
        if (word.isWord("on")) {
            p.take();
            Event event;
            event.where = where;
            event.header = blanksForTabs(content);
            if (p.peek().isWord("start")) {
                p.take();
                p.expectEnd();
                event.atStart = true;
            } else {
                onTrigger(p, event);
            }
            scenario_.events.push_back(std::move(event));
            block_ = Block::Event;
            return;
        }
        if (word.isWord("and")) {
            // Conditions and body are separate lists, so an and line after a statement could not
            // keep its place between the steps. It is refused once the body has a line.
            if (block_ != Block::Event || !scenario_.events.back().body.empty()) {
                p.fail(word.where, "an and line belongs right after an on line or another and line");
            }
            p.take();
            // A condition wraps a Statement, so and lines go through the same check() as expect
            // and wait until. check() does not set the place, so it is set here.
            Condition condition;
            condition.check.where = word.where;
            check(p, condition.check, {});
            p.expectEnd();
            scenario_.events.back().conditions.push_back(std::move(condition));
            return;
        }
        if (word.isWord("input")) {
            // block_ cannot answer this: an on line after the input block changes it to Event, and
            // a second input line would then slip through.
            if (sawInput_) {
                p.fail(word.where, "a scenario has one input block");
            }
            p.take();
            sawInput_ = true;
            if (p.peek().isWord("every")) {
                p.take();
                // Without "every", stepMs keeps the value a new Scenario has.
                scenario_.stepMs = duration(p);
            } else if (!p.atEnd()) {
                p.unexpected("the end of the line", {"every"});
            }
            p.expectEnd();
            block_ = Block::Input;
            return;
        }
        p.unexpected("on, and or input at the start of a line (the lines of a block are indented)", kBlockWords);
    }

    // Reads the title and arguments of an on line. The arguments are taken as fixed values, not as
    // expressions to be worked out during the play as a statement's are.
    void onTrigger(LineParser& p, Event& event) {
        if (!p.peek().is(Type::Text)) {
            p.unexpected("start or the title of a condition in quotes", {"start"});
        }
        const Token& title = p.take();
        const AceEntry& ace = p.resolve(AceKind::Condition, title);
        if (!isTriggered(ace)) {
            p.fail(title.where,
                   "condition \"" + ace.menuTitle + "\" tests a state and is never triggered: use it on an and line");
        }
        std::vector<Expr> shapes;  // the values' kinds, for the same checks as elsewhere
        // The callback adds one entry to shapes and one to triggerArgs for each value it reads, so
        // the two lists stay in step and checkArguments judges the values that are stored.
        const std::vector<Where> places = p.arguments(ace, p.atEnd(), [&] {
            host::Value value = p.fixedValue();
            Expr shape;
            shape.kind = value.isText() ? Kind::Text : Kind::Integer;
            shapes.push_back(shape);
            event.triggerArgs.push_back(std::move(value));
        });
        // The end's place is noted for checkArguments. expectEnd comes before that call, so
        // leftover words on the line are reported ahead of wrong arguments.
        const Where end = p.peek().where;
        p.expectEnd();
        p.checkArguments(ace, shapes, places, end);
        // The event keeps the address of the resolved entry, so the vocabulary must live as long
        // as the scenario.
        event.trigger = &ace;
    }

    // The counterpart of the test in onTrigger: a triggered condition fits only an on line, and
    // any other only and, expect and wait until. The place is noted before aceCall takes the
    // title, so that the message points at it.
    AceCall stateCondition(LineParser& p, std::string_view endWord = {}) {
        const Where where = p.peek().where;
        AceCall call = p.aceCall(AceKind::Condition, endWord);
        if (isTriggered(*call.ace)) {
            p.fail(where, "condition \"" + call.ace->menuTitle +
                              "\" is triggered by the object: it starts an event on an on line");
        }
        return call;
    }

    static bool takeNot(LineParser& p) {
        if (p.peek().isWord("not")) {
            p.take();
            return true;
        }
        return false;
    }

    // The lexer gives the number and its unit in one token: 2s has the number 2 and the text "s"
    // and becomes 2000. A bare 200 is refused for want of a unit, 0ms passes, and 60s is the
    // longest time accepted.
    int duration(LineParser& p) {
        const Token& token = p.take();
        if (!token.is(Type::Number) || (token.text != "ms" && token.text != "s")) {
            p.fail(token.where, "expected a time such as 200ms or 2s, found " + token.describe());
        }
        const uint64_t ms = token.text == "s" ? token.number * 1000 : token.number;
        if (ms > 60000) {
            p.fail(token.where, "a time of at most 60s, please");
        }
        return static_cast<int>(ms);
    }

    Statement statement(LineParser& p, Where where, std::string_view content, std::string_view raw) {
        Statement s;
        s.where = where;
        s.source = blanksForTabs(content);
        const Token& first = p.peek();
        if (first.is(Type::Text)) {
            s.type = Statement::Type::Action;
            s.call = p.aceCall(AceKind::Action);
            return s;
        }
        if (!first.is(Type::Word)) {
            p.unexpected(
                "an action's title in quotes, print, expect, screenshot, focus, key, type, click, rclick, move or "
                "wait");
        }
        const std::string word = p.take().text;
        if (word == "print") {
            s.type = Statement::Type::Print;
            s.values.push_back(p.expression());
            p.expectEnd();
        } else if (word == "expect") {
            expectation(p, s);
        } else if (word == "screenshot") {
            s.type = Statement::Type::Screenshot;
            s.file = fileName(p, raw);
        } else if (word == "focus") {
            focusStep(p, s);
        } else if (word == "key") {
            s.type = Statement::Type::Key;
            s.key = key(p, raw);
        } else if (word == "type") {
            s.type = Statement::Type::Type;
            s.values.push_back(p.expression());
            // An expression's kind is known once it is read, so an integer is refused here and not
            // in the middle of a play.
            if (s.values[0].kind != Kind::Text) {
                p.fail(s.values[0].where, "type takes a text, given an integer");
            }
            p.expectEnd();
        } else if (word == "click" || word == "rclick" || word == "move") {
            s.type = word == "click"    ? Statement::Type::Click
                     : word == "rclick" ? Statement::Type::RightClick
                                        : Statement::Type::Move;
            point(p, s);
        } else if (word == "wait") {
            waitStep(p, s);
        } else {
            // "clik" is one edit from click and gets that hint. A word close to no statement is
            // more likely an action's title without its quotes, which the other message explains.
            const std::string hint = didYouMean(word, kStatementWords, false);
            p.fail(first.where, "unknown statement " + word +
                                    (hint.empty() ? "; an action's title is written in quotes: \"Create Popup Menu\" "
                                                    "\"File\""
                                                  : hint));
        }
        return s;
    }

    // focus field 1, focus field 2, or focus window.
    void focusStep(LineParser& p, Statement& s) {
        s.type = Statement::Type::Focus;
        // For the window focusField is left as a new Statement has it; only the field form sets
        // it.
        if (p.peek().isWord("window")) {
            p.take();
        } else if (p.peek().isWord("field")) {
            p.take();
            s.focusField = p.textFieldNumber();
        } else {
            p.unexpected("field 1, field 2 or window", {"field", "window"});
        }
        p.expectEnd();
    }

    // wait 200ms, or wait until CHECK [within 2s].
    void waitStep(LineParser& p, Statement& s) {
        if (!p.peek().isWord("until")) {
            s.type = Statement::Type::Wait;
            s.waitMs = duration(p);
            p.expectEnd();
            return;
        }
        p.take();
        s.type = Statement::Type::WaitUntil;
        // "within" ends the condition's arguments, which would otherwise run on into the time
        // limit. A comparison needs no end word: its second expression stops by itself before the
        // word.
        check(p, s, "within");
        s.waitMs = kDefaultWaitUntilMs;
        if (p.peek().isWord("within")) {
            p.take();
            s.waitMs = duration(p);
        }
        p.expectEnd();
    }

    // expect CHECK: a comparison of two values or a state condition.
    void expectation(LineParser& p, Statement& s) {
        s.type = check(p, s, {}) ? Statement::Type::ExpectIf : Statement::Type::Expect;
        p.expectEnd();
    }

    // [not] "Condition Title" arguments, or EXPR COMPARISON EXPR, up to the end of the line or the
    // end word; true for a condition.
    bool check(LineParser& p, Statement& s, std::string_view endWord) {
        // After not, only a condition is accepted; a comparison has <> for that.
        const bool negated = takeNot(p);
        // A text in quotes can open either form, so the token after it decides: "Menu Exists"
        // "ctx" is a condition, while a text followed by = or + begins a comparison. Both tokens
        // are only looked at, and the branch chosen reads them.
        const bool isCondition = p.peek().is(Type::Text) && !comparisonOf(p.peek(1)) && !p.peek(1).isSymbol('+');
        if (negated || isCondition) {
            s.negated = negated;
            s.call = stateCondition(p, endWord);
            return true;
        }
        // The values are read back as values[0] and values[1] below, so s must come in with none;
        // the callers pass a fresh statement.
        s.values.push_back(p.expression());
        // Kept from before the comparison is taken, so that the messages on kinds can name the
        // symbol and point at it.
        const Token& symbol = p.peek();
        const std::optional<Comparison> comparison = p.takeComparison();
        if (!comparison) {
            p.unexpected("a comparison: = <> < > <= >= or ~=");
        }
        s.comparison = *comparison;
        s.values.push_back(p.expression());
        const Kind left = s.values[0].kind;
        const Kind right = s.values[1].kind;
        if (left != right) {
            p.fail(symbol.where, "'" + symbol.text + "' compares " + kindName(left) + " with " + kindName(right));
        }
        // Ordering is found by exclusion: a new Comparison counts as ordering, and so is refused
        // for texts, unless it is added here.
        const bool ordered = s.comparison != Comparison::Equal && s.comparison != Comparison::NotEqual &&
                             s.comparison != Comparison::EqualTrimmed;
        if (ordered && left == Kind::Text) {
            p.fail(symbol.where, "'" + symbol.text + "' compares integers; texts are compared with =, <> or ~=");
        }
        if (s.comparison == Comparison::EqualTrimmed && left != Kind::Text) {
            p.fail(symbol.where, "'~=' compares texts; integers are compared with =");
        }
        return false;
    }

    // The rest of the line after the statement's word, as written (a file name, a key).
    std::pair<std::string_view, Where> rest(LineParser& p, std::string_view raw) const {
        const Token& end = p.peek();  // just after the statement's word
        // tail is a view into raw, which lets columnOf turn a pointer into a byte offset and that
        // into a column in characters.
        const std::string_view tail = withoutComment(raw.substr(end.offset));
        const auto columnOf = [&](std::string_view at) {
            return Where{end.where.line, static_cast<int>(utf8Length(raw.substr(0, at.data() - raw.data()))) + 1};
        };
        // The lexer has not seen this part of the line, so control characters have to be caught
        // here. A tab is let through, to be treated as a blank by the callers.
        const auto control = std::find_if(tail.begin(), tail.end(), [](char c) {
            return c != '\t' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
        });
        if (control != tail.end()) {
            const std::string_view at = tail.substr(static_cast<size_t>(control - tail.begin()));
            throw ScenarioError(file_, columnOf(at), "unexpected " + describeCharacter(at));
        }
        // An empty tail has no place of its own in the line, so the end token's is given.
        return {tail, tail.empty() ? end.where : columnOf(tail)};
    }

    std::string fileName(LineParser& p, std::string_view raw) {
        if (p.peek().is(Type::Text)) {
            const Token& text = p.take();
            p.expectEnd();
            if (!endsWithPng(text.text)) {
                p.fail(text.where, "a screenshot is written as PNG: name a .png file");
            }
            return text.text;
        }
        const auto [name, where] = rest(p, raw);
        if (name.empty()) {
            p.unexpected("the name of a .png file");
        }
        // Checked before the ending, since my tour.png ends rightly and would pass as one name.
        if (name.find_first_of(" \t") != std::string_view::npos) {
            p.fail(where, "a file name with blanks is written in quotes");
        }
        if (!endsWithPng(name)) {
            p.fail(where, "a screenshot is written as PNG: name a .png file");
        }
        return std::string(name);
    }

    KeyStroke key(LineParser& p, std::string_view raw) {
        const auto [name, where] = rest(p, raw);
        if (name.empty()) {
            p.unexpected("a key: " + keyNames());
        }
        const std::optional<KeyStroke> stroke = keyNamed(name);
        // The special cases come before the general message: first a single character that the
        // code page lacks, then the # key, then a misspelled name.
        if (!stroke && isOneCharacterOutsideAscii(name)) {
            p.fail(where, "unknown key " + std::string(name) +
                              ": a mnemonic is a letter or digit that the ANSI code page (" +
                              std::to_string(ansiCodePage()) + ") holds; the keys are " + keyNames());
        }
        // In ALT+# the comment is cut off at the #, which leaves ALT+ as the name. The uncut line
        // still holds "+#" and shows what was meant.
        if (!stroke && name.ends_with('+') && raw.find("+#") != std::string_view::npos) {
            p.fail(where, "unknown key " + std::string(name) + "#: # starts a comment, so no key line names the # key");
        }
        if (!stroke) {
            // A key that is wrong only in its case is offered alone; otherwise the whole list of
            // keys is searched for near names.
            const std::optional<std::string> inItsCase = keyNameInItsCase(name);
            const std::string hint =
                didYouMean(name, inItsCase ? std::vector<std::string>{*inItsCase} : keyNameList(), false);
            // The hint ends in a question mark, so the list of keys follows as a new sentence;
            // without a hint it continues after a semicolon.
            p.fail(where, "unknown key " + std::string(name) +
                              (hint.empty() ? "; the keys are " : hint + " The keys are ") + keyNames());
        }
        return *stroke;
    }

    // x y, or x, y: two integers, worked out when the step is played.
    void point(LineParser& p, Statement& s) {
        for (int k = 0; k < 2; ++k) {
            if (k == 1 && p.peek().isSymbol(',')) {
                p.take();
            }
            // In "click 10 -5" the minus joins both numbers into one expression, 10 - 5, and
            // nothing is left for y. A subtraction as the first value gives this away, so the test
            // must come before the plain message for a missing coordinate.
            if (p.atEnd() && k == 1 && s.values[0].op == Expr::Op::Subtract) {
                p.unexpected(
                    "the y coordinate on the screen; the two values were read as one subtraction: separate "
                    "them with a comma when y starts with a minus (" +
                    std::string(statementWord(s.type)) + " 10, -5)");
            }
            if (p.atEnd()) {
                p.unexpected(k == 0 ? "the x coordinate on the screen" : "the y coordinate on the screen");
            }
            Expr value = p.expression();
            if (value.kind != Kind::Integer) {
                p.fail(value.where, std::string("a coordinate is an integer, given ") + kindName(value.kind));
            }
            // x is stored first, then y; the test above reads x back as values[0] on the second
            // round.
            s.values.push_back(std::move(value));
        }
        p.expectEnd();
    }

    const std::string& file_;
    const host::Vocabulary& vocabulary_;
    Scenario scenario_;
    // None lasts until the first on or input line; an indented line before that is an error.
    Block block_ = Block::None;
    bool sawInput_ = false;
};

}  // namespace

// The article is part of the name because the messages put it straight into a sentence, as in
// "given a text".
const char* kindName(Kind kind) {
    return kind == Kind::Text ? "a text" : "an integer";
}

// Each call makes its own parser, so no open block or seen input line carries over from one
// scenario to the next. Wrong input leaves by exception, and no half-read scenario is returned.
Scenario parseScenario(const std::string& file, std::string_view text, const host::Vocabulary& vocabulary) {
    return ScenarioParser(file, vocabulary).run(text);
}

}  // namespace tarnwick::play
