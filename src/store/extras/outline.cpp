#include "store/extras/outline.h"

#include "store/submenu_name.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace tarnwick {
namespace {

constexpr size_t kFieldCount = 4;
constexpr uint32_t kMostIdentifier = 65535;
constexpr std::string_view kNameFlag = "name=";
constexpr std::string_view kRoleFlag = "role=";
constexpr std::string_view kHelpFlag = "help=";
constexpr std::string_view kSeparatorFlag = "a separator takes no flag %, only an identifier and break";

// The roles as the outline writes them, in the order of EditRole.
constexpr std::array<std::string_view, kLastRole + 1> kRoleNames{"",      "undo",   "cut",      "copy",
                                                                 "paste", "delete", "selectall"};
constexpr std::array<std::string_view, kLastBehaviour + 1> kBehaviourFlags{"", "toggles", "group"};
constexpr std::string_view kStaysOpenFlag = "stays-open";
constexpr std::string_view kIndent = "    ";
// The errors name the limits as written here.
static_assert(kMostOutlineCharacters == 1'000'000 && kMostOutlineItems == 10'000 && kMostOutlineLevels == 16 &&
              kMostItemTextCharacters == 255);

// A field of a line as written (a `||` still two characters), without the spaces around it, and the
// column of its first character (of where it would be, when it is empty).
struct Field {
    std::string_view raw;
    size_t column;
};

Field trimmedField(std::string_view raw, size_t column) {
    const size_t first = std::min(raw.find_first_not_of(" \t"), raw.size());
    const size_t last = raw.find_last_not_of(" \t");
    return Field{raw.substr(first, last == std::string_view::npos ? 0 : last + 1 - first), column + first};
}

// The field's text: each `||` one `|`.
std::string unescaped(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (size_t at = 0; at < raw.size();) {
        const size_t bar = std::min(raw.find('|', at), raw.size() - 1);
        text.append(raw.substr(at, bar + 1 - at));
        at = bar + 2;
    }
    return text;
}

// The store's table of submenus is flat: a second submenu of a name could never be reached by it. An
// empty name is never reached, so it may come again.
constexpr std::string_view kSecondSubmenu = "a second submenu named \"%\"";

bool opensSubmenuNamed(const std::vector<OutlineItem>& items, std::string_view name) {
    for (const OutlineItem& item : items) {
        if ((item.opensSubmenu && !name.empty() && item.submenuName == name) ||
            opensSubmenuNamed(item.children, name)) {
            return true;
        }
    }
    return false;
}

class Reader {
  public:
    Reader(std::string_view text, OutlineRules rules) : text_(text), rules_(rules) {}

    OutlineReading read() {
        if (text_.size() > kMostOutlineCharacters) {
            fail(placeOf(kMostOutlineCharacters), "the outline is longer than 1000000 characters");
        }
        for (size_t start = 0, lineNumber = 1; !reading_.problem && start <= text_.size(); ++lineNumber) {
            const size_t end = std::min(text_.find('\n', start), text_.size());
            std::string_view line = text_.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            line_ = lineNumber;
            readLine(line);
            start = end + 1;
        }
        if (reading_.problem) {
            reading_.items.clear();
        }
        return std::move(reading_);
    }

  private:
    // The items of a menu open at the line being read: the top menu first.
    struct OpenMenu {
        size_t indent;
        std::vector<OutlineItem>* items;
        bool hasDefault = false;
        size_t helpItems = 0;
    };

    OutlinePlace placeOf(size_t offset) const {
        const std::string_view before = text_.substr(0, offset);
        const size_t lineStart = before.rfind('\n');
        const size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
        return {static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1, column};
    }

    // Keeps the first problem only; `what` names `word` where it has a '%'.
    bool fail(OutlinePlace place, std::string_view what, std::string_view word = {}) {
        if (!reading_.problem) {
            const size_t mark = std::min(what.find('%'), what.size());
            std::string text(what.substr(0, mark));
            if (mark < what.size()) {
                text.append(word).append(what.substr(mark + 1));
            }
            reading_.problem = OutlineProblem{place, std::move(text)};
        }
        return false;
    }
    bool fail(size_t column, std::string_view what, std::string_view word = {}) {
        return fail({line_, column}, what, word);
    }

    void readLine(std::string_view line) {
        const size_t indent = std::min(line.find_first_not_of(" \t"), line.size());
        if (indent == line.size() || line[indent] == ';') {
            return;  // a blank line or a comment
        }
        if (const size_t tab = line.find('\t'); tab < indent) {
            fail(tab + 1, "a tab in the indentation (indent with spaces)");
        } else if (const size_t cr = line.find('\r'); cr != std::string_view::npos) {
            fail(cr + 1, "a CR that no LF follows");
        } else if (++itemCount_ > kMostOutlineItems) {
            fail(indent + 1, "more than 10000 items");
        } else if (std::array<Field, kFieldCount> fields{}; splitFields(line, indent, fields) && openMenuAt(indent)) {
            std::vector<OutlineItem>& items = *open_.back().items;
            items.emplace_back();
            if (!readItem(fields, items.back())) {
                items.pop_back();
            }
        }
    }

    bool splitFields(std::string_view line, size_t indent, std::array<Field, kFieldCount>& fields) {
        size_t count = 0;
        size_t fieldStart = indent;
        for (size_t at = indent; at <= line.size(); ++at) {
            if (at + 1 < line.size() && line[at] == '|' && line[at + 1] == '|') {
                ++at;
            } else if (at == line.size() || line[at] == '|') {
                if (count == kFieldCount) {
                    return fail(fieldStart, "a fifth field (write || for a | inside a text)");
                }
                fields[count++] = trimmedField(line.substr(fieldStart, at - fieldStart), fieldStart + 1);
                fieldStart = at + 1;
            }
        }
        for (; count < kFieldCount; ++count) {
            fields[count] = Field{std::string_view(), line.size() + 1};
        }
        return true;
    }

    // Closes the menus indented deeper than the line, or opens the submenu of the item above.
    bool openMenuAt(size_t indent) {
        if (open_.empty()) {
            open_.push_back(OpenMenu{indent, &reading_.items});
            return true;
        }
        if (indent > open_.back().indent) {
            std::vector<OutlineItem>& above = *open_.back().items;
            if (above.empty() || above.back().separator) {
                return fail(indent + 1, "a separator cannot open a submenu");
            }
            if (open_.size() == kMostOutlineLevels) {
                return fail(indent + 1, "submenus nested deeper than 16 levels");
            }
            if (!above.back().opensSubmenu) {
                above.back().submenuName = submenuNameFromText(above.back().text);
                above.back().submenuAt = lastItemAt_;
                if (rules_ == OutlineRules::WholeMenu && opensSubmenuNamed(reading_.items, above.back().submenuName)) {
                    return fail(lastItemAt_, kSecondSubmenu, above.back().submenuName);
                }
            }
            above.back().opensSubmenu = true;
            open_.push_back(OpenMenu{indent, &above.back().children});
            return true;
        }
        while (indent < open_.back().indent && open_.size() > 1) {
            open_.pop_back();
        }
        return indent == open_.back().indent || fail(indent + 1, "the indentation matches no line above");
    }

    bool readItem(const std::array<Field, kFieldCount>& fields, OutlineItem& item) {
        lastItemAt_ = {line_, fields[0].column};
        item.separator = fields[0].raw == "-";
        if (!item.separator) {
            item.text = unescaped(fields[0].raw);
        }
        if (item.separator && !fields[2].raw.empty()) {
            return fail(fields[2].column, "a separator has no accelerator");
        }
        item.accelerator = unescaped(fields[2].raw);
        const size_t shown = item.text.size() + (item.accelerator.empty() ? 0 : 1 + item.accelerator.size());
        if (shown > kMostItemTextCharacters) {
            return fail(fields[0].column, "the text and its accelerator are longer than 255 characters");
        }
        return readIdentifier(fields[1], item) && readFlags(fields[3], item);
    }

    bool readIdentifier(const Field& field, OutlineItem& item) {
        if (field.raw.empty()) {
            return true;
        }
        const char* last = field.raw.data() + field.raw.size();
        const auto [end, error] = std::from_chars(field.raw.data(), last, item.identifier);
        if (error != std::errc() || end != last || item.identifier < 1 || item.identifier > kMostIdentifier) {
            return fail(field.column, "the identifier % is not a number from 1 to 65535", field.raw);
        }
        return true;
    }

    bool readFlags(const Field& field, OutlineItem& item) {
        for (size_t at = 0; at < field.raw.size();) {
            const size_t wordEnd = std::min(field.raw.find(' ', at), field.raw.size());
            const std::string_view word = field.raw.substr(at, wordEnd - at);
            const size_t column = field.column + at;
            size_t next = wordEnd;
            if (word.starts_with(kNameFlag) || word.starts_with(kHelpFlag)) {
                const std::string_view flag = word.starts_with(kNameFlag) ? kNameFlag : kHelpFlag;
                std::string value;
                size_t used = 0;
                if (!readValueFlag(flag, field.raw.substr(at + flag.size()), column, item, value, used) ||
                    !(flag == kNameFlag ? setName(std::move(value), column, item)
                                        : setHelp(std::move(value), column, item))) {
                    return false;
                }
                next = at + flag.size() + used;
            } else if (!setFlag(word, column, item)) {
                return false;
            }
            at = std::min(field.raw.find_first_not_of(" \t", next), field.raw.size());
        }
        return true;
    }

    // The value of `name=` or `help=`: to the end of the field, whose spaces at its end are gone
    // already, or in quotes, after which the next flag may come. `used` counts what it took.
    bool readValueFlag(std::string_view flag,
                       std::string_view raw,
                       size_t column,
                       const OutlineItem& item,
                       std::string& value,
                       size_t& used) {
        const std::string_view what = flag.substr(0, flag.size() - 1);
        if (item.separator) {
            return flag == kNameFlag ? fail(column, "a separator cannot open a submenu")
                                     : fail(column, kSeparatorFlag, flag);
        }
        const size_t valueColumn = column + flag.size();
        if (raw.starts_with('"')) {
            return readQuoted(what, raw, valueColumn, value, used);
        }
        if (raw.empty() || raw.front() == ' ' || raw.front() == '\t') {
            return fail(column, flag == kNameFlag ? "name= gives no name" : "help= gives no help");
        }
        value = unescaped(raw);
        used = raw.size();
        return true;
    }

    bool setName(std::string name, size_t column, OutlineItem& item) {
        const size_t nameColumn = column + kNameFlag.size();
        if (item.opensSubmenu) {
            return fail(column, "the flag % is written twice", kNameFlag);
        }
        if (rules_ == OutlineRules::WholeMenu && opensSubmenuNamed(reading_.items, name)) {
            return fail({line_, nameColumn}, kSecondSubmenu, name);
        }
        item.submenuName = std::move(name);
        item.opensSubmenu = true;
        item.submenuAt = {line_, nameColumn};
        return true;
    }

    // A menu has 127 slots for its items' help texts.
    bool setHelp(std::string help, size_t column, OutlineItem& item) {
        if (item.help) {
            return fail(column, "the flag % is written twice", kHelpFlag);
        }
        if (rules_ == OutlineRules::WholeMenu && !help.empty() && ++open_.back().helpItems > kMostHelpItemsInMenu) {
            return fail(column, "more than 127 items with help in one menu");
        }
        item.help = std::move(help);
        return true;
    }

    // Between the quotes, "" is one quote (and || one |, as anywhere in a field); the closing quote
    // ends the value, and a blank or the field's end follows it.
    bool readQuoted(std::string_view what, std::string_view raw, size_t column, std::string& value, size_t& used) {
        for (size_t at = 1; at < raw.size(); ++at) {
            const char c = raw[at];
            const bool last = at + 1 == raw.size();
            if (c == '"' && (last || raw[at + 1] == ' ' || raw[at + 1] == '\t')) {
                used = at + 1;
                return true;
            }
            if ((c == '"' || c == '|') && !last && raw[at + 1] == c) {
                ++at;
            } else if (c == '"') {
                return fail(column + at, "a quote inside a quoted % is written \"\"", what);
            }
            value += c;
        }
        return fail(column, "the quoted % has no closing quote", what);
    }

    // `toggles` or `group`: an item has one behaviour.
    bool setBehaviour(std::string_view word, ItemBehaviour behaviour, size_t column, OutlineItem& item) {
        if (item.traits.behaviour == behaviour) {
            return fail(column, "the flag % is written twice", word);
        }
        if (item.traits.behaviour != ItemBehaviour::None) {
            return fail(column,
                        "toggles and group together (an item either toggles its check or moves its group's mark)");
        }
        if (item.separator) {
            return fail(column, kSeparatorFlag, word);
        }
        item.traits.behaviour = behaviour;
        return true;
    }

    bool setRole(std::string_view word, size_t column, OutlineItem& item) {
        if (item.traits.role != EditRole::None) {
            return fail(column, "the flag % is written twice", kRoleFlag);
        }
        if (item.separator) {
            return fail(column, kSeparatorFlag, kRoleFlag);
        }
        const std::string_view name = word.substr(kRoleFlag.size());
        if (name.empty()) {
            return fail(column, "role= gives no role");
        }
        const auto* found = std::find(kRoleNames.begin() + 1, kRoleNames.end(), name);
        if (found == kRoleNames.end()) {
            return fail(column + kRoleFlag.size(),
                        "the role % is not one of undo, cut, copy, paste, delete and selectall", name);
        }
        item.traits.role = static_cast<EditRole>(found - kRoleNames.begin());
        return true;
    }

    bool setFlag(std::string_view word, size_t column, OutlineItem& item) {
        for (size_t k = 1; k < kBehaviourFlags.size(); ++k) {
            if (word == kBehaviourFlags[k]) {
                return setBehaviour(word, static_cast<ItemBehaviour>(k), column, item);
            }
        }
        if (word.starts_with(kRoleFlag)) {
            return setRole(word, column, item);
        }
        const std::array<std::pair<std::string_view, bool*>, 6> flags{{{"checked", &item.checked},
                                                                       {"radio", &item.radio},
                                                                       {"disabled", &item.disabled},
                                                                       {"default", &item.isDefault},
                                                                       {"break", &item.lineBreak},
                                                                       {kStaysOpenFlag, &item.traits.staysOpen}}};
        for (const auto& [name, flag] : flags) {
            if (word != name) {
                continue;
            }
            if (*flag) {
                return fail(column, "the flag % is written twice", word);
            }
            if (item.separator && flag != &item.lineBreak) {
                return fail(column, kSeparatorFlag, word);
            }
            *flag = true;
            if (flag != &item.isDefault) {
                return true;
            }
            item.defaultAt = {line_, column};
            // Windows keeps one default item in a menu.
            const bool second = std::exchange(open_.back().hasDefault, true) && rules_ == OutlineRules::WholeMenu;
            return !second || fail(column, kSecondDefaultItem);
        }
        return fail(column,
                    "the flag % is not one of checked, radio, disabled, default, break, toggles, group, role=ROLE, "
                    "stays-open, help=TEXT and name=NAME",
                    word);
    }

    std::string_view text_;
    OutlineRules rules_;
    size_t line_ = 0;
    OutlinePlace lastItemAt_;  // the text of the last item read, whose submenu a deeper line opens
    size_t itemCount_ = 0;
    OutlineReading reading_;
    std::vector<OpenMenu> open_;
};

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t bar = std::min(text.find('|', at), text.size());
        out.append(text.substr(at, bar - at));
        if (bar < text.size()) {
            out += "||";
        }
        at = bar + 1;
    }
    return out;
}

// A value in quotes, each quote inside doubled.
void appendQuoted(std::string& flags, std::string_view value) {
    flags += '"';
    for (char c : value) {
        flags += c;
        if (c == '"') {
            flags += c;
        }
    }
    flags += '"';
}

// A name that is empty, starts or ends with a blank or starts with a quote is written in quotes.
void appendName(std::string& flags, std::string_view name) {
    const bool quoted = name.empty() || name.front() == ' ' || name.front() == '\t' || name.back() == ' ' ||
                        name.back() == '\t' || name.front() == '"';
    if (!quoted) {
        flags += name;
        return;
    }
    appendQuoted(flags, name);
}

// A separator takes an identifier and break alone: its other marks are not written.
std::string flagsOf(const OutlineItem& item) {
    std::string flags;
    const auto add = [&flags](bool set, std::string_view word) {
        if (set) {
            flags += flags.empty() ? "" : " ";
            flags += word;
        }
    };
    const bool marks = !item.separator;
    add(marks && item.radio, "radio");
    add(marks && item.checked, "checked");
    add(marks && item.disabled, "disabled");
    add(marks && item.isDefault, "default");
    add(item.lineBreak, "break");
    add(marks && item.traits.behaviour != ItemBehaviour::None,
        kBehaviourFlags[static_cast<size_t>(item.traits.behaviour)]);
    if (marks && item.traits.role != EditRole::None) {
        add(true, kRoleFlag);
        flags += kRoleNames[static_cast<size_t>(item.traits.role)];
    }
    add(marks && item.traits.staysOpen, kStaysOpenFlag);
    // The help in quotes always: a name may follow it.
    if (marks && item.help) {
        add(true, kHelpFlag);
        appendQuoted(flags, *item.help);
    }
    if (item.opensSubmenu && (item.children.empty() || item.submenuName != submenuNameFromText(item.text))) {
        add(true, kNameFlag);
        appendName(flags, item.submenuName);
    }
    return flags;
}

void writeItems(const std::vector<OutlineItem>& items, size_t level, std::string& out) {
    for (const OutlineItem& item : items) {
        std::array<std::string, kFieldCount> fields{item.separator ? "-" : escaped(item.text),
                                                    item.identifier ? std::to_string(item.identifier) : "",
                                                    escaped(item.accelerator), escaped(flagsOf(item))};
        size_t used = kFieldCount;
        while (used > 1 && fields[used - 1].empty()) {
            --used;
        }
        for (size_t k = 0; k < level; ++k) {
            out += kIndent;
        }
        for (size_t k = 0; k < used; ++k) {
            // After an empty field, its `|` comes at once: an empty text must not start the line with a
            // space, which would be indentation.
            out += k == 0 ? "" : fields[k - 1].empty() ? "| " : " | ";
            out += fields[k];
        }
        // An item with nothing at all is "|": a line without it would be blank.
        out += used == 1 && fields[0].empty() ? "|\n" : "\n";
        writeItems(item.children, level + 1, out);
    }
}

}  // namespace

std::string OutlineProblem::text() const {
    return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column) + ": " + what;
}

OutlineReading readOutline(std::string_view text, OutlineRules rules) {
    return Reader(text, rules).read();
}

std::string writeOutline(const std::vector<OutlineItem>& items) {
    std::string out;
    writeItems(items, 0, out);
    return out;
}

}  // namespace tarnwick
