#include "platform/extras/shortcut_text.h"

#include <array>
#include <cctype>

namespace tarnwick {
namespace {

struct NamedKey {
    std::string_view name;
    UINT key;
    bool types;  // the key sends a character (WM_CHAR), so alone or with Shift it is typing
};

constexpr std::array kNamedKeys{
    NamedKey{"Del", VK_DELETE, false},    NamedKey{"Delete", VK_DELETE, false}, NamedKey{"Ins", VK_INSERT, false},
    NamedKey{"Insert", VK_INSERT, false}, NamedKey{"Home", VK_HOME, false},     NamedKey{"End", VK_END, false},
    NamedKey{"PgUp", VK_PRIOR, false},    NamedKey{"PgDn", VK_NEXT, false},     NamedKey{"Up", VK_UP, false},
    NamedKey{"Down", VK_DOWN, false},     NamedKey{"Left", VK_LEFT, false},     NamedKey{"Right", VK_RIGHT, false},
    NamedKey{"Space", VK_SPACE, true},    NamedKey{"Tab", VK_TAB, true},        NamedKey{"Enter", VK_RETURN, true},
    NamedKey{"Esc", VK_ESCAPE, true},     NamedKey{"Backspace", VK_BACK, true},
};

struct KeypadKey {
    char character;
    UINT key;
};

constexpr std::array kKeypadKeys{
    KeypadKey{'+', VK_ADD},
    KeypadKey{'-', VK_SUBTRACT},
    KeypadKey{'*', VK_MULTIPLY},
    KeypadKey{'/', VK_DIVIDE},
};

constexpr std::array<std::pair<std::string_view, KeyModifier>, 3> kModifierNames{{
    {"Ctrl", kCtrl},
    {"Shift", kShift},
    {"Alt", kAlt},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The modifier that `text` starts with, followed by "+" and at least one more character ("Ctrl++"
// is Ctrl and the "+" key), or kNoModifier.
KeyModifier leadingModifier(std::string_view text, size_t& length) {
    for (const auto& [name, modifier] : kModifierNames) {
        if (text.size() > name.size() + 1 && text[name.size()] == '+' &&
            equalsIgnoringCase(text.substr(0, name.size()), name)) {
            length = name.size() + 1;
            return modifier;
        }
    }
    return kNoModifier;
}

// F1 to F24, without leading zeros.
std::optional<UINT> functionKey(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || (name[0] != 'F' && name[0] != 'f') || name[1] == '0') {
        return std::nullopt;
    }
    int number = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 24) {
        return std::nullopt;
    }
    return VK_F1 + static_cast<UINT>(number - 1);
}

// A key that types a character counts as a shortcut only with Ctrl or Alt.
std::optional<Shortcut> shortcutOf(UINT key, uint8_t modifiers, bool types) {
    if (types && !(modifiers & (kCtrl | kAlt))) {
        return std::nullopt;
    }
    return Shortcut{{key, modifiers}, {}};
}

// A punctuation character names the key that types it on the thread's keyboard layout, with the
// Shift it needs there; a character the layout types only with Ctrl or AltGr, or not at all, is
// no key of its own.
std::optional<Shortcut> punctuationShortcut(char character, uint8_t modifiers) {
    const SHORT scan = VkKeyScanA(character);
    const auto needed = static_cast<uint8_t>(HIBYTE(scan));
    if (scan == -1 || (needed & ~1u) != 0) {
        return std::nullopt;
    }
    std::optional<Shortcut> shortcut = shortcutOf(LOBYTE(scan), modifiers | ((needed & 1u) ? kShift : 0), true);
    if (!shortcut) {
        return std::nullopt;
    }
    for (const KeypadKey& keypad : kKeypadKeys) {
        if (keypad.character == character) {
            shortcut->keypadChord = {keypad.key, modifiers};
        }
    }
    return shortcut;
}

std::optional<Shortcut> keyShortcut(std::string_view name, uint8_t modifiers) {
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(name[0]);
        if (std::isalnum(c)) {
            return shortcutOf(static_cast<UINT>(std::toupper(c)), modifiers, true);
        }
        if (std::ispunct(c)) {
            return punctuationShortcut(name[0], modifiers);
        }
        return std::nullopt;
    }
    if (const std::optional<UINT> key = functionKey(name)) {
        return shortcutOf(*key, modifiers, false);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (equalsIgnoringCase(name, named.name)) {
            return shortcutOf(named.key, modifiers, named.types);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Shortcut> readShortcut(std::string_view acceleratorText) {
    uint8_t modifiers = kNoModifier;
    for (;;) {
        size_t length = 0;
        const KeyModifier modifier = leadingModifier(acceleratorText, length);
        if (modifier == kNoModifier) {
            return keyShortcut(acceleratorText, modifiers);
        }
        if (modifiers & modifier) {
            return std::nullopt;
        }
        modifiers |= modifier;
        acceleratorText.remove_prefix(length);
    }
}

bool isEditingKey(KeyChord pressed) {
    switch (pressed.key) {
        case VK_DELETE:
        case VK_BACK:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
            return true;
        case 'C':
        case 'V':
        case 'X':
        case 'Z':
        case 'Y':
        case 'A':
            return pressed.modifiers == kCtrl;
        default:
            return false;
    }
}

}  // namespace tarnwick
