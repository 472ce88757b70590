/*
 * Builds the manual by copying the chapters line by line into one output string, with marker lines
 * replaced by text made from the vocabulary or from files. One writer takes the chapters in order:
 * its examples and pictures start afresh with each chapter, while the output and the place of each
 * entry last through all of them. Checks run as the lines pass, and the first that fails throws a
 * ManualError, so no partial manual is returned. What needs all chapters, the search for ACEs
 * without an entry and the index, waits for finish().
 */
#include "manual.h"

#include "ace_text.h"
#include "names.h"
#include "text.h"

#include <cctype>
#include <map>
#include <set>
#include <string_view>

namespace tarnwick::play {
namespace {

using host::AceEntry;
using host::AceKind;

constexpr std::string_view kExampleLabel = "**Example:**";
constexpr std::string_view kErrorsLabel = "**Errors:**";
constexpr std::string_view kIndexMark = "\x01index\x01";  // where @index goes, filled in at the end

constexpr AceKind kKinds[] = {AceKind::Condition, AceKind::Action, AceKind::Expression};

// "action 6 "Add Item"", "expression 16 ItemText$": what messages call an ACE.
std::string aceName(const host::Vocabulary& vocabulary, const AceEntry& ace) {
    if (ace.kind == AceKind::Expression) {
        return "expression " + std::to_string(ace.index) + " " + scenarioName(vocabulary, ace);
    }
    return ace.name();
}

// The name of an entry's heading and of its link in the index.
std::string headingName(const AceEntry& ace) {
    // The added parenthesis closes the one that an expression's display string ends in:
    // "ItemText$(" with the title "Text" becomes "ItemText$(): Text".
    if (ace.kind == AceKind::Expression) {
        return ace.display + "): " + ace.menuTitle;
    }
    return ace.menuTitle.empty() ? std::string(host::kindName(ace.kind)) + " " + std::to_string(ace.index)
                                 : ace.menuTitle;
}

// An action gets its kind and number alone, "action 6". A condition with flags 0 reads "condition
// 1, triggered by the object", and an expression adds the type of its result.
std::string whatItIs(const AceEntry& ace) {
    std::string what = std::string(host::kindName(ace.kind)) + " " + std::to_string(ace.index);
    if (ace.kind == AceKind::Condition) {
        what += ace.flags == 0 ? ", triggered by the object" : ", tests a state";
    }
    if (ace.kind == AceKind::Expression) {
        what += ace.returnsText() ? ", a text" : ", an integer";
    }
    return what;
}

// The generated part of an entry: its anchor, heading, forms and parameters.
std::string entryHeading(const host::Vocabulary& vocabulary, const AceEntry& ace) {
    std::string out = "<a id=\"" + manualAnchor(ace) + "\"></a>\n\n### " + headingName(ace) + "\n\n";
    const std::string form = scenarioForm(vocabulary, ace);
    out += whatItIs(ace) + " · " + (form.empty() ? "no scenario can name it" : "`" + form + "`") + "<br>\n";
    out += (ace.menuTitle.empty() ? "no editor menu offers it" : "menu " + menuPath(ace)) + " · " +
           (ace.kind == AceKind::Expression ? "keyword `" : "display `") + ace.display + "` · flags " + hexFlags(ace) +
           "\n";
    const std::string parameters = parameterTable(ace);
    return out + (parameters.empty() ? "" : "\n" + parameters);
}

// The id a Markdown viewer gives a heading: its text in lower case, blanks made '-', and every
// character but letters, digits, '-' and '_' left out ("The window's menus": the-windows-menus).
std::string headingAnchor(std::string_view heading) {
    // Each blank gives its own '-', and runs are not merged: "A - B" becomes "a---b".
    std::string anchor;
    for (char c : heading) {
        // std::isalnum and std::tolower are defined for unsigned char values; a plain char may be
        // negative for a byte outside ASCII.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(u));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

// The text of the first code span of a line, or nothing.
std::optional<std::string> firstCodeSpan(std::string_view line) {
    const size_t open = line.find('`');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t close = line.find('`', open + 1);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // In "see `ab`" the marks are at 4 and 7, so two characters are taken from 5. Two marks side
    // by side give an empty string, not nothing, which entryLine() refuses as well.
    return std::string(line.substr(open + 1, close - open - 1));
}

constexpr std::string_view kPicturesFolder = "pictures/";

// The file name of a picture line, "![what it shows](pictures/NAME.png)", or nothing when the line
// is not written so.
std::optional<std::string> pictureName(std::string_view line) {
    const size_t close = line.find("](");
    if (!line.starts_with("![") || close == std::string_view::npos || !line.ends_with(")")) {
        return std::nullopt;
    }
    // The 3 stands for "](" and the closing ")". For "![a](pictures/b.png)", 20 characters with
    // close at 3, this takes 14 characters from 5: "pictures/b.png". The line ends in ")" and so
    // reaches past "](", which keeps the length from going below zero.
    std::string_view path = line.substr(close + 2, line.size() - close - 3);
    if (!path.starts_with(kPicturesFolder)) {
        return std::nullopt;
    }
    path.remove_prefix(kPicturesFolder.size());
    const bool plainName = !path.empty() && path.find_first_of("/\\() \t") == std::string_view::npos;
    // The name must lie directly in the folder and hold no blank or parenthesis, as it is put
    // unescaped into a link and compared with a screenshot line. A "]" within the description is
    // refused too.
    if (!plainName || !path.ends_with(".png") || line.substr(2, close - 2).find(']') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(path);
}

// A caption: one line in italics, "*...*" (not a bold label such as "**Example:**").
bool isCaption(std::string_view line) {
    // The length rules out a lone "*", which both starts and ends with a star. The line is not
    // trimmed first, so an indented caption does not count.
    return line.size() >= 3 && line.starts_with("*") && line.ends_with("*") && !line.starts_with("**");
}

// Call chapter() for each chapter in the manual's order, then finish() once. The vocabulary and
// the file reader are held by reference and must outlive the writer.
class ManualWriter {
  public:
    ManualWriter(const host::Vocabulary& vocabulary, std::string chaptersLink, const FileReader& readFile)
        : vocabulary_(vocabulary), chaptersLink_(std::move(chaptersLink)), readFile_(readFile) {}

    void chapter(const ManualChapter& chapter) {
        // The scenario of the previous chapter must not vouch for this one's examples, so a
        // chapter names its own before its first entry.
        file_ = chapter.file;
        examplesFile_.clear();
        exampleLines_.clear();
        waitingPictures_.clear();
        captionDue_ = 0;
        line_ = 0;
        inCodeBlock_ = false;
        for (std::string_view text : linesOf(chapter.text)) {
            ++line_;
            // With CRLF line ends the '\r' would stay at the end of the text, and tests on a
            // line's last character, such as the star that closes a caption, would fail.
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
            }
            readLine(text);
        }
        // The last entry has no marker or heading after it to close it. Closing it while file_
        // still names this chapter keeps the file and line of a message together.
        endEntry();
        if (captionDue_) {
            refuseAt(captionDue_, "the picture has no caption: a line in italics, *...*, after it");
        }
        if (!waitingPictures_.empty()) {
            refuseAt(waitingPictures_.front().line,
                     "the picture " + waitingPictures_.front().name +
                         " is in a chapter without an @examples line, whose scenario would take it");
        }
        if (!out_.empty() && !out_.ends_with("\n\n")) {
            out_ += "\n";  // the next chapter starts a block of its own
        }
    }

    std::string finish() {
        std::string missing;
        for (AceKind kind : kKinds) {
            for (const AceEntry& ace : vocabulary_.entries(kind)) {
                // Goes by the address of the entry, the same key that startEntry() stores. All
                // missing ACEs are gathered into one message, so that they can be written in one
                // go.
                if (!places_.count(&ace)) {
                    missing += "\n  " + aceName(vocabulary_, ace);
                }
            }
        }
        if (!missing.empty()) {
            throw ManualError("these ACEs have no written entry in the manual:" + missing);
        }
        const size_t index = out_.find(kIndexMark);
        // Must follow the check above, since the index looks up the place of every ACE. A manual
        // without the mark simply gets no index.
        if (index != std::string::npos) {
            out_.replace(index, kIndexMark.size(), indexOfEntries());
        }
        return out_;
    }

  private:
    struct Place {
        std::string file;
        int line;
        std::string chapterTitle;
    };

    struct Picture {
        std::string name;
        int line;
    };

    [[noreturn]] void refuse(const std::string& what) const { refuseAt(line_, what); }

    // For a fault that shows only after its line has passed, such as a missing caption or an entry
    // without an example: the message points at the line where it began.
    [[noreturn]] void refuseAt(int line, const std::string& what) const {
        throw ManualError(file_ + ":" + std::to_string(line) + ": " + what);
    }

    void readLine(std::string_view text) {
        if (text.starts_with("```")) {
            inCodeBlock_ = !inCodeBlock_;
        }
        // The closing fence has just switched inCodeBlock_ off, so the second test is what still
        // copies it as part of the block.
        if (inCodeBlock_ || text.starts_with("```")) {
            out_ += std::string(text) + "\n";  // a block's lines are its own, "#" and "@" included
            return;
        }
        // Blank lines leave the caption due. A second picture directly after the first is not a
        // caption, so the refusal names the line of the first.
        if (captionDue_ && !trimmed(text).empty()) {
            if (!isCaption(text)) {
                refuseAt(captionDue_, "the picture has no caption: a line in italics, *...*, after it");
            }
            captionDue_ = 0;
        }
        if (text.starts_with("![")) {
            picture(text);
            return;
        }
        if (text.starts_with("@")) {
            directive(text);
            return;
        }
        if (text.starts_with("#")) {
            // Any heading level ends the entry, but only "## " changes the title that the index
            // shows as the chapter: "### " fails the test because its third character is not a
            // blank.
            endEntry();
            if (text.starts_with("## ")) {
                chapterTitle_ = std::string(trimmed(text.substr(3)));
            }
        }
        if (entry_) {
            entryLine(text);
        }
        out_ += std::string(text) + "\n";
    }

    void directive(std::string_view text) {
        const size_t blank = text.find(' ');
        // For `@action "Add Item"` the blank is at 7, so the word is the 6 characters after "@"
        // and the rest, trimmed, is the argument. Without a blank the argument is empty.
        const std::string_view word = text.substr(1, blank == std::string_view::npos ? text.size() : blank - 1);
        const std::string argument(trimmed(blank == std::string_view::npos ? "" : text.substr(blank)));
        if (word == "examples") {
            examples(argument);
        } else if (word == "show") {
            show(argument);
        } else if (word == "index") {
            // The entries of later chapters are not known yet, so only a mark is left here. It
            // gets no line break, as the tables that replace it end in one.
            out_ += std::string(kIndexMark);
        } else if (word == "condition" || word == "action" || word == "expression") {
            const AceKind kind = word == "condition" ? AceKind::Condition
                                 : word == "action"  ? AceKind::Action
                                                     : AceKind::Expression;
            startEntry(findAce(kind, argument));
        } else {
            refuse("unknown marker @" + std::string(word) +
                   "; the markers are @examples, @show, @index, @condition, @action and @expression");
        }
    }

    std::string readNamed(const char* marker, const std::string& path) const {
        if (path.empty()) {
            refuse(std::string(marker) + " names no file");
        }
        std::string failure;
        std::optional<std::string> text = readFile_(path, failure);
        if (!text) {
            refuse(failure);
        }
        return std::move(*text);
    }

    // A file of the project (a scenario, a log) as a block of the manual.
    void show(const std::string& path) {
        std::string text = readNamed("@show", path);
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        out_ += "```\n" + text + "```\n";
    }

    // A picture that the example of its part of the chapter takes (that of the chapter's first
    // @examples line when it comes before it), linked from the manual, which lies beside the
    // chapters' folder.
    void picture(std::string_view text) {
        const std::optional<std::string> name = pictureName(text);
        if (!name) {
            refuse(
                "a picture is written ![what it shows](pictures/NAME.png), a PNG file in the chapters' pictures "
                "folder");
        }
        const Picture picture{*name, line_};
        // Without a scenario so far there is nothing to check against: the picture waits for the
        // @examples line, or for the end of the chapter, which refuses it.
        if (examplesFile_.empty()) {
            waitingPictures_.push_back(picture);
        } else {
            checkPicture(picture);
        }
        captionDue_ = line_;
        // pictureName() has found "](" already, so this search cannot fail. With the link
        // "manual", "(pictures/a.png)" becomes "(manual/pictures/a.png)".
        const size_t link = text.find("](") + 2;
        out_ += std::string(text.substr(0, link)) + chaptersLink_ + "/" + std::string(text.substr(link)) + "\n";
    }

    // Accepts the name bare or in quotes, with a single blank after the word. The picture's own
    // line is reported, since a waiting picture lies above the @examples line being read.
    void checkPicture(const Picture& picture) const {
        if (!exampleLines_.count("screenshot " + picture.name) &&
            !exampleLines_.count("screenshot \"" + picture.name + "\"")) {
            refuseAt(picture.line, "no screenshot line of " + examplesFile_ + " takes the picture " + picture.name);
        }
    }

    void examples(const std::string& path) {
        const std::string scenario = readNamed("@examples", path);
        examplesFile_ = path;
        // A further @examples line in a chapter replaces the lines of the one before, so entries
        // and pictures after it are held to the new scenario alone.
        exampleLines_.clear();
        for (std::string_view line : linesOf(scenario)) {
            exampleLines_.insert(std::string(trimmed(line)));
        }
        for (const Picture& picture : waitingPictures_) {
            checkPicture(picture);
        }
        waitingPictures_.clear();
        // Cuts at the last dot: "03.items.scenario" gives "03.items.log". The log is only linked
        // here, not read.
        const std::string log = path.substr(0, path.rfind('.')) + ".log";
        out_ += "Every example of this chapter is a line of [" + path + "](" + chaptersLink_ + "/" + path +
                "), which the tests play and compare with [its log](" + chaptersLink_ + "/" + log + ").\n";
    }

    // The ACE a marker names: conditions and actions by their scenario name in quotes (or by index
    // when no menu offers them), expressions by keyword.
    const AceEntry& findAce(AceKind kind, const std::string& argument) {
        std::string name = argument;
        const bool quotedName = name.size() >= 2 && name.front() == '"' && name.back() == '"';
        if (quotedName) {
            name = name.substr(1, name.size() - 2);
        }
        for (const AceEntry& ace : vocabulary_.entries(kind)) {
            // An untitled condition or action matches its bare index, so @condition 2 fits but
            // @condition "2" does not. One with a title matches only its quoted name, never its
            // index, and a keyword must stand without quotes.
            const bool untitled = kind != AceKind::Expression && ace.menuTitle.empty();
            const bool matches =
                untitled ? !quotedName && name == std::to_string(ace.index)
                         : quotedName == (kind != AceKind::Expression) && name == scenarioName(vocabulary_, ace);
            if (matches) {
                return ace;
            }
        }
        const char* how = kind == AceKind::Expression ? "its keyword, as ItemText$" : "its title in quotes";
        refuse("there is no " + std::string(host::kindName(kind)) + " " + argument +
               didYouMean(name, scenarioNames(vocabulary_, kind), kind != AceKind::Expression) +
               " (an entry names it by " + how + ")");
    }

    void startEntry(const AceEntry& ace) {
        // Closes the entry before this one first, so that its missing example is reported ahead of
        // any fault of the new marker.
        endEntry();
        if (examplesFile_.empty()) {
            refuse("an entry before the chapter's @examples line");
        }
        // emplace() leaves an existing place untouched, so on a duplicate `place` is the first
        // entry, perhaps in an earlier chapter, and the message can say where it is.
        const auto [place, fresh] = places_.emplace(&ace, Place{file_, line_, chapterTitle_});
        if (!fresh) {
            refuse(aceName(vocabulary_, ace) + " has an entry already, at " + place->second.file + ":" +
                   std::to_string(place->second.line));
        }
        entry_ = &ace;
        entryLine_ = line_;
        entryHasExample_ = false;
        entryHasErrors_ = false;
        out_ += entryHeading(vocabulary_, ace);
    }

    void entryLine(std::string_view text) {
        if (text.starts_with(kErrorsLabel)) {
            entryHasErrors_ = true;
        }
        // A label counts only at the very start of a line outside code blocks. An entry may have
        // several examples, and each one is checked.
        if (!text.starts_with(kExampleLabel)) {
            return;
        }
        const std::optional<std::string> example = firstCodeSpan(text);
        if (!example || trimmed(*example).empty()) {
            refuse("the example is not written as `a line of the scenario`");
        }
        // Both sides are trimmed, so the indentation in the scenario does not matter, but blanks
        // inside the line must agree.
        if (!exampleLines_.count(std::string(trimmed(*example)))) {
            refuse("the example of " + aceName(vocabulary_, *entry_) + " is not a line of " + examplesFile_ + ": " +
                   *example);
        }
        entryHasExample_ = true;
    }

    // Does nothing when no entry is open, so headings, markers and the end of a chapter can all
    // call it.
    void endEntry() {
        if (!entry_) {
            return;
        }
        const AceEntry& ace = *entry_;
        entry_ = nullptr;
        if (!entryHasExample_) {
            refuseAt(entryLine_,
                     "the entry of " + aceName(vocabulary_, ace) + " has no " + std::string(kExampleLabel) + " line");
        }
        if (ace.kind == AceKind::Action && !entryHasErrors_) {
            refuseAt(entryLine_,
                     "the entry of " + aceName(vocabulary_, ace) + " has no " + std::string(kErrorsLabel) + " line");
        }
    }

    std::string indexOfEntries() const {
        std::string out;
        for (AceKind kind : kKinds) {
            out += std::string("\n| ") + host::kindName(kind) + " | chapter |\n|---|---|\n";
            for (const AceEntry& ace : vocabulary_.entries(kind)) {
                // at() finds each ACE because finish() has thrown before this if one had no entry.
                const std::string& chapter = places_.at(&ace).chapterTitle;
                out += "| " + std::to_string(ace.index) + " [" + markdownCell(headingName(ace)) + "](#" +
                       manualAnchor(ace) + ") | [" + markdownCell(chapter) + "](#" + headingAnchor(chapter) + ") |\n";
            }
        }
        // Each table starts with a line break to set it off from the one before; the first has
        // none before it and drops it.
        return out.substr(1);
    }

    const host::Vocabulary& vocabulary_;
    const std::string chaptersLink_;
    const FileReader& readFile_;
    std::string out_;
    // Never cleared between chapters, which is how a second entry in another chapter is noticed.
    // The keys are addresses, so the vocabulary must keep its entries in place while the writer
    // lives.
    std::map<const AceEntry*, Place> places_;
    std::string file_;
    int line_ = 0;
    bool inCodeBlock_ = false;
    std::string chapterTitle_;
    std::string examplesFile_;
    std::set<std::string> exampleLines_;
    std::vector<Picture> waitingPictures_;  // shown before the chapter's first @examples line
    int captionDue_ = 0;                    // the line of a picture whose caption has not come yet
    // Null outside an entry; the three members below mean something only while it is set.
    const AceEntry* entry_ = nullptr;
    int entryLine_ = 0;
    bool entryHasExample_ = false;
    bool entryHasErrors_ = false;
};

}  // namespace

std::string manualMarkdown(const host::Vocabulary& vocabulary,
                           const std::vector<ManualChapter>& chapters,
                           const std::string& chaptersLink,
                           const FileReader& readFile) {
    ManualWriter writer(vocabulary, chaptersLink, readFile);
    for (const ManualChapter& chapter : chapters) {
        writer.chapter(chapter);
    }
    return writer.finish();
}

}  // namespace tarnwick::play
