/*
 * A name is parsed into a stroke by stripping its modifier prefixes and looking up the one key
 * that remains. A stroke carries two views of the key: the code that is posted as a message, and
 * the typed key, with the Shift it may need, that is pressed through SendInput. One predicate
 * tells which of the two ways a stroke takes, depending on its modifiers and on whether a menu is
 * open. Posting leaves the system's key state alone, while SendInput changes it for the window
 * with the focus.
 */
#include "keys.h"

#include "encoding.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace tarnwick::play {
namespace {

struct NamedKey {
    const char* name;
    UINT code;
};

// Names are matched exactly and must be in capitals, since keyNameInItsCase looks up the
// capitalised form. Two names may share a code, and the order here is the order in which messages
// list them.
constexpr NamedKey kNamedKeys[] = {
    {"DOWN", VK_DOWN},     {"UP", VK_UP},         {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT}, {"RETURN", VK_RETURN},
    {"ENTER", VK_RETURN},  {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},    {"TAB", VK_TAB},     {"SPACE", VK_SPACE},
    {"HOME", VK_HOME},     {"END", VK_END},       {"PGUP", VK_PRIOR},    {"PGDN", VK_NEXT},   {"DEL", VK_DELETE},
    {"DELETE", VK_DELETE}, {"INS", VK_INSERT},    {"INSERT", VK_INSERT}, {"BACK", VK_BACK},   {"BACKSPACE", VK_BACK},
    {"ALT", VK_MENU},      {"F1", VK_F1},         {"F2", VK_F2},         {"F3", VK_F3},       {"F4", VK_F4},
    {"F5", VK_F5},         {"F6", VK_F6},         {"F7", VK_F7},         {"F8", VK_F8},       {"F9", VK_F9},
    {"F10", VK_F10},       {"F11", VK_F11},       {"F12", VK_F12},       {"F13", VK_F13},     {"F14", VK_F14},
    {"F15", VK_F15},       {"F16", VK_F16},       {"F17", VK_F17},       {"F18", VK_F18},     {"F19", VK_F19},
    {"F20", VK_F20},       {"F21", VK_F21},       {"F22", VK_F22},       {"F23", VK_F23},     {"F24", VK_F24},
};

// The keys that Windows marks as extended (the block between the letters and the keypad).
bool isExtendedKey(UINT code) {
    // The keypad's keys share their scan codes with these; the extended flag tells the two apart.
    switch (code) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_INSERT:
        case VK_DELETE:
            return true;
        default:
            return false;
    }
}

INPUT keyInput(UINT code, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(code);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (release ? KEYEVENTF_KEYUP : 0) | (isExtendedKey(code) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

// Bits of a key message's lParam: the repeat count, the context code (ALT held), the previous
// state and the transition (both set on a release).
constexpr LPARAM kOnce = 1;
constexpr LPARAM kAltHeld = 1 << 29;
constexpr LPARAM kRelease = static_cast<LPARAM>(0xC0000000u);

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast to unsigned char matters: toupper is undefined for the negative values a char
        // outside ASCII can have.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// One letter or digit outside ASCII (Ö), lowered, as the ANSI character the item's & marks.
std::optional<uint32_t> ansiLetter(std::string_view name) {
    if (!isOneCharacterOutsideAscii(name)) {
        return std::nullopt;
    }
    const std::wstring wide = wideFromUtf8(name);
    // A character that needs a surrogate pair has two units and is refused here.
    if (wide.size() != 1 || !IsCharAlphaNumericW(wide[0])) {
        return std::nullopt;
    }
    const AnsiText ansi = ansiFromUtf8(name);
    // Empty when the code page lacks the character, and two bytes long for a double-byte one;
    // neither fits a single character code.
    if (ansi.text.size() != 1) {
        return std::nullopt;
    }
    // CharLowerA changes a terminated string in place, hence the two-element array. In code page
    // 1252, Ö is 0xD6 and becomes 0xF6.
    char lowered[2] = {ansi.text[0], 0};
    CharLowerA(lowered);
    return static_cast<unsigned char>(lowered[0]);
}

// The key that types an ASCII character, as the DLL reads an accelerator text: a letter or digit
// its own key, a punctuation character the key of the layout that types it with no more than Shift.
void findTypedKey(KeyStroke& key) {
    const auto c = static_cast<unsigned char>(key.code);
    if (std::isalnum(c)) {
        // The virtual key of a letter or digit equals its ASCII capital or digit: f gives 0x46.
        key.typedKey = static_cast<uint32_t>(std::toupper(c));
        return;
    }
    const SHORT scan = VkKeyScanA(static_cast<char>(c));
    // The high byte holds the modifiers: 1 is Shift, 2 Ctrl, 4 Alt. Anything beyond Shift is
    // refused, so an AltGr character (6) gets no typed key. On a US keyboard + scans as 0x01BB:
    // key 0xBB with Shift.
    if (scan != -1 && (HIBYTE(scan) & ~1u) == 0) {
        key.typedKey = LOBYTE(scan);
        key.typedShift = (HIBYTE(scan) & 1u) != 0;
    }
}

// Named keys are written as listed; a letter stands for itself in either case, as its mnemonic.
std::optional<KeyStroke> singleKey(std::string_view name) {
    const bool ascii = name.size() == 1 && static_cast<unsigned char>(name[0]) < 0x80;
    if (ascii &&
        (std::isalnum(static_cast<unsigned char>(name[0])) || std::ispunct(static_cast<unsigned char>(name[0])))) {
        // The code is the small letter, so N and n give the same stroke; the key to press is found
        // separately.
        KeyStroke key{false, true, static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(name[0])))};
        findTypedKey(key);
        return key;
    }
    if (const std::optional<uint32_t> letter = ansiLetter(name)) {
        return KeyStroke{false, true, *letter};
    }
    for (const NamedKey& key : kNamedKeys) {
        if (name == key.name) {
            KeyStroke stroke{false, false, key.code};
            // A named key is pressed by the same code it is posted with, so it also works in
            // chords.
            stroke.typedKey = key.code;
            return stroke;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> keyNamed(std::string_view name) {
    constexpr std::string_view kAlt = "ALT+";
    constexpr std::string_view kCtrl = "CTRL+";
    constexpr std::string_view kShift = "SHIFT+";
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    // Each round strips one modifier, in any order, and a repeated one makes the name invalid.
    // CTRL++ loses "CTRL+" and leaves "+", which matches no prefix and is looked up as the key.
    for (;;) {
        bool* held = name.starts_with(kAlt)     ? &alt
                     : name.starts_with(kCtrl)  ? &ctrl
                     : name.starts_with(kShift) ? &shift
                                                : nullptr;
        if (!held) {
            break;
        }
        if (*held) {
            return std::nullopt;
        }
        *held = true;
        // The first plus sign is the prefix's own, as no modifier's name contains one.
        name.remove_prefix(name.find('+') + 1);
    }
    std::optional<KeyStroke> key = singleKey(name);
    // The ALT key itself takes no modifier. A name that ends after its prefixes, such as "CTRL+",
    // fails here too, because no key has an empty name.
    if (!key || ((alt || ctrl || shift) && key->code == VK_MENU)) {
        return std::nullopt;
    }
    key->alt = alt;
    key->ctrl = ctrl;
    key->shift = shift;
    if (ctrl || shift) {
        // CTRL+o changes from the character 0x6F to the key 0x4F. typedShift is kept, so typeKey
        // still adds the Shift that CTRL++ needs.
        if (key->character) {  // a chord presses the character's key rather than typing the character
            if (!key->typedKey) {
                return std::nullopt;
            }
            key->character = false;
            key->code = key->typedKey;
        }
    } else if (alt && !key->character && key->code == VK_SPACE) {
        key->character = true;  // ALT+SPACE types a blank with ALT held
        // Only the posted code changes; typedKey remains VK_SPACE for typeKey to press.
        key->code = ' ';
    }
    return key;
}

std::optional<std::string> keyNameInItsCase(std::string_view name) {
    std::string written = upper(name);
    // Nothing is suggested for a name already in capitals or one that is no key even then. "alt+f"
    // gives "ALT+F"; a plain "n" gives "N" although keyNamed accepts both.
    if (written == name || !keyNamed(written)) {
        return std::nullopt;
    }
    return written;
}

bool isOneCharacterOutsideAscii(std::string_view name) {
    // The order counts: firstUtf8Character needs valid text, so validity is checked before it is
    // called.
    return !name.empty() && static_cast<unsigned char>(name[0]) >= 0x80 && invalidUtf8At(name) == std::string::npos &&
           firstUtf8Character(name).size() == name.size();
}

std::vector<std::string> keyNameList() {
    std::vector<std::string> names;
    for (const NamedKey& key : kNamedKeys) {
        names.emplace_back(key.name);
    }
    return names;
}

std::string keyNames() {
    std::string names;
    for (const NamedKey& key : kNamedKeys) {
        names += std::string(names.empty() ? "" : ", ") + key.name;
    }
    return names + ", a letter, digit or punctuation character, and CTRL+, SHIFT+ or ALT+ before any of these";
}

void postKey(HWND window, const KeyStroke& key) {
    if (key.character) {
        // ALT+F is posted as WM_SYSCHAR with the code of f and the context bit, 0x20000001 in all;
        // without ALT the lParam is 1.
        PostMessageA(window, key.alt ? WM_SYSCHAR : WM_CHAR, key.code, kOnce | (key.alt ? kAltHeld : 0));
        return;
    }
    // ALT alone and F10 reach the menu bar through the system key messages.
    const bool system = key.alt || key.code == VK_MENU || key.code == VK_F10;
    const LPARAM alt = (key.alt || key.code == VK_MENU) ? kAltHeld : 0;
    PostMessageA(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key.code, kOnce | alt);
    // When ALT itself goes up it is no longer held, so its release carries 0xC0000001. The F4 of
    // ALT+F4 goes up while ALT is still down and carries 0xE0000001.
    PostMessageA(window, system ? WM_SYSKEYUP : WM_KEYUP, key.code, kOnce | kRelease | (key.code == VK_MENU ? 0 : alt));
}

}  // namespace tarnwick::play

namespace tarnwick::play {

bool typedAsInput(const KeyStroke& key, bool inMenu) {
    // Tested before the menu, since postKey ignores ctrl and shift and would drop them from the
    // chord.
    if (key.ctrl || key.shift) {
        return true;
    }
    if (inMenu) {
        return false;
    }
    if (key.alt) {
        // Without a typed key there is nothing for SendInput to press, so such a chord is left to
        // postKey as a WM_SYSCHAR.
        return key.typedKey != 0;
    }
    // The test for a character is needed because the codes overlap: the letter p is 0x70, the same
    // number as VK_F1. F10 is left to postKey, which sends it as a system key.
    return !key.character && key.code >= VK_F1 && key.code <= VK_F24 && key.code != VK_F10;
}

void typeKey(const KeyStroke& key) {
    std::vector<UINT> held;
    if (key.ctrl) {
        held.push_back(VK_CONTROL);
    }
    // Shift is held once, whether the name asks for it, the layout needs it, or both.
    if (key.shift || key.typedShift) {
        held.push_back(VK_SHIFT);
    }
    if (key.alt) {
        held.push_back(VK_MENU);
    }
    std::vector<INPUT> inputs;
    for (UINT modifier : held) {
        inputs.push_back(keyInput(modifier, false));
    }
    // Needs a stroke whose typedKey is set; code is not used here.
    inputs.push_back(keyInput(key.typedKey, false));
    inputs.push_back(keyInput(key.typedKey, true));
    // Released in reverse order. CTRL++ on a US keyboard gives Ctrl down, Shift down, 0xBB down
    // and up, Shift up, Ctrl up.
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) {
        inputs.push_back(keyInput(*modifier, true));
    }
    // Sent in one call, so that no other keyboard input can come between the modifiers and the
    // key.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void typeText(std::string_view ansi) {
    const int length = static_cast<int>(ansi.size());
    // One unit per byte is enough, as a byte of ANSI text gives at most one UTF-16 unit; the
    // result is then cut to the length converted.
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), length)));
    std::vector<INPUT> inputs;
    for (wchar_t c : wide) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the scan code field holds the character and the virtual key must
        // stay 0, as the empty INPUT leaves it. Each unit goes down and up, so "ab" makes four
        // events.
        input.ki.wScan = static_cast<WORD>(c);
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace tarnwick::play
