#include "keys.h"

#include "encoding.h"

#include <cctype>
#include <cstdint>

namespace tarnwick::play {
namespace {

struct NamedKey {
    const char* name;
    UINT code;
};

constexpr NamedKey kNamedKeys[] = {
    {"DOWN", VK_DOWN},    {"UP", VK_UP},         {"LEFT", VK_LEFT},  {"RIGHT", VK_RIGHT}, {"RETURN", VK_RETURN},
    {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE}, {"TAB", VK_TAB},     {"SPACE", VK_SPACE},
    {"HOME", VK_HOME},    {"END", VK_END},       {"ALT", VK_MENU},   {"F1", VK_F1},       {"F2", VK_F2},
    {"F3", VK_F3},        {"F4", VK_F4},         {"F5", VK_F5},      {"F6", VK_F6},       {"F7", VK_F7},
    {"F8", VK_F8},        {"F9", VK_F9},         {"F10", VK_F10},    {"F11", VK_F11},     {"F12", VK_F12},
};

// The keys that Windows marks as extended (the block between the letters and the keypad).
bool isExtendedKey(UINT code) {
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
    if (wide.size() != 1 || !IsCharAlphaNumericW(wide[0])) {
        return std::nullopt;
    }
    const AnsiText ansi = ansiFromUtf8(name);
    if (ansi.text.size() != 1) {
        return std::nullopt;
    }
    char lowered[2] = {ansi.text[0], 0};
    CharLowerA(lowered);
    return static_cast<unsigned char>(lowered[0]);
}

// Named keys are written as listed; a letter stands for itself in either case, as its mnemonic.
std::optional<KeyStroke> singleKey(std::string_view name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return KeyStroke{false, true, static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(name[0])))};
    }
    if (const std::optional<uint32_t> letter = ansiLetter(name)) {
        return KeyStroke{false, true, *letter};
    }
    for (const NamedKey& key : kNamedKeys) {
        if (name == key.name) {
            return KeyStroke{false, false, key.code};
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
        name.remove_prefix(name.find('+') + 1);
    }
    std::optional<KeyStroke> key = singleKey(name);
    if (!key || ((alt || ctrl || shift) && key->code == VK_MENU)) {
        return std::nullopt;
    }
    key->alt = alt;
    key->ctrl = ctrl;
    key->shift = shift;
    if (ctrl || shift) {
        if (key->character) {  // a chord presses the letter's key rather than typing the letter
            key->character = false;
            key->code = static_cast<uint32_t>(std::toupper(static_cast<int>(key->code)));
        }
    } else if (alt && !key->character && key->code == VK_SPACE) {
        key->character = true;  // ALT+SPACE types a blank with ALT held
        key->code = ' ';
    }
    return key;
}

std::optional<std::string> keyNameInItsCase(std::string_view name) {
    std::string written = upper(name);
    if (written == name || !keyNamed(written)) {
        return std::nullopt;
    }
    return written;
}

bool isOneCharacterOutsideAscii(std::string_view name) {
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
    return names + ", a letter or digit, and CTRL+, SHIFT+ or ALT+ before any of these";
}

void postKey(HWND window, const KeyStroke& key) {
    if (key.character) {
        PostMessageA(window, key.alt ? WM_SYSCHAR : WM_CHAR, key.code, kOnce | (key.alt ? kAltHeld : 0));
        return;
    }
    // ALT alone and F10 reach the menu bar through the system key messages.
    const bool system = key.alt || key.code == VK_MENU || key.code == VK_F10;
    const LPARAM alt = (key.alt || key.code == VK_MENU) ? kAltHeld : 0;
    PostMessageA(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key.code, kOnce | alt);
    PostMessageA(window, system ? WM_SYSKEYUP : WM_KEYUP, key.code, kOnce | kRelease | (key.code == VK_MENU ? 0 : alt));
}

}  // namespace tarnwick::play

namespace tarnwick::play {

bool typedAsInput(const KeyStroke& key, bool inMenu) {
    if (key.ctrl || key.shift) {
        return true;
    }
    const bool functionKey = !key.character && key.code >= VK_F1 && key.code <= VK_F12 && key.code != VK_F10;
    return functionKey && !key.alt && !inMenu;
}

void typeKey(const KeyStroke& key) {
    std::vector<UINT> held;
    if (key.ctrl) {
        held.push_back(VK_CONTROL);
    }
    if (key.shift) {
        held.push_back(VK_SHIFT);
    }
    if (key.alt) {
        held.push_back(VK_MENU);
    }
    std::vector<INPUT> inputs;
    for (UINT modifier : held) {
        inputs.push_back(keyInput(modifier, false));
    }
    inputs.push_back(keyInput(key.code, false));
    inputs.push_back(keyInput(key.code, true));
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) {
        inputs.push_back(keyInput(*modifier, true));
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace tarnwick::play
