/*
 * Converts texts between UTF-8, UTF-16 and the ANSI code page, and finds bytes that are not valid
 * UTF-8. UTF-16 is the hub: ansiFromUtf8 widens and then narrows, utf8FromAnsi does the reverse,
 * and both go through widen and narrow. ASCII text, or an ANSI code page that is UTF-8 itself,
 * skips the conversion. No state is kept between calls.
 */
#include "encoding.h"

#include <windows.h>

#include <algorithm>

namespace tarnwick::play {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that the byte starts, by its leading bits; 0 for a byte that
// starts none.
size_t sequenceLength(char lead) {
    // The ranges are looser than UTF-8 itself: 0xC0 passes as the start of two bytes, and
    // isValidUtf8 then refuses the sequence.
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0x80) {
        return 1;
    }
    if (byte >= 0xC0 && byte < 0xE0) {
        return 2;
    }
    if (byte >= 0xE0 && byte < 0xF0) {
        return 3;
    }
    if (byte >= 0xF0 && byte < 0xF8) {
        return 4;
    }
    return 0;
}

bool isValidUtf8(std::string_view text) {
    // The system call answers 0 for a size of 0 as well as for bad bytes, so empty text is let
    // through first.
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

std::string narrow(UINT codePage, std::wstring_view wide, BOOL* usedDefault) {
    // The flags and the default-character check are refused for the UTF code pages.
    const DWORD flags = usedDefault ? WC_NO_BEST_FIT_CHARS : 0;
    const int size = static_cast<int>(wide.size());
    // The first call measures, the second fills. A failure, or empty input, gives length 0 and so
    // an empty string.
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefault);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, usedDefault);
    return text;
}

std::wstring widen(UINT codePage, std::string_view text) {
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

// Whether the ANSI code page holds every character of the valid UTF-8 text.
bool ansiHolds(std::string_view utf8) {
    // Must not run when the ANSI code page is UTF-8, which refuses the default-character check;
    // ansiFromUtf8 returns before that.
    BOOL usedDefault = FALSE;
    narrow(CP_ACP, wideFromUtf8(utf8), &usedDefault);
    return !usedDefault;
}

}  // namespace

size_t invalidUtf8At(std::string_view text) {
    if (isAscii(text) || isValidUtf8(text)) {
        return std::string_view::npos;
    }
    // Walks character by character to find the place. In "a", 0xFF, "b", the first passes, 0xFF
    // starts no sequence, and 1 is returned.
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequenceLength(text[at]);
        if (length == 0 || at + length > text.size() || !isValidUtf8(text.substr(at, length))) {
            return at;
        }
        at += length;
    }
    return std::string_view::npos;
}

size_t utf8Length(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

std::string_view firstUtf8Character(std::string_view text) {
    // At least one byte, even for a stray continuation byte, so that a loop stepping by this size
    // moves on.
    return text.empty() ? text : text.substr(0, std::max<size_t>(sequenceLength(text[0]), 1));
}

std::wstring wideFromUtf8(std::string_view utf8) {
    return widen(CP_UTF8, utf8);
}

std::string utf8FromWide(std::wstring_view wide) {
    return narrow(CP_UTF8, wide, nullptr);
}

AnsiText ansiFromUtf8(std::string_view utf8) {
    if (isAscii(utf8) || GetACP() == CP_UTF8) {
        return {std::string(utf8)};
    }
    BOOL usedDefault = FALSE;
    std::string ansi = narrow(CP_ACP, wideFromUtf8(utf8), &usedDefault);
    if (!usedDefault) {
        return {std::move(ansi)};
    }
    // The whole-text check doesn't say where it failed, so each character is tried alone. With
    // code page 1252, "ü→" passes at 0 and fails at 2, as ü takes two bytes.
    for (size_t at = 0; at < utf8.size(); at += firstUtf8Character(utf8.substr(at)).size()) {
        if (!ansiHolds(firstUtf8Character(utf8.substr(at)))) {
            return {{}, at};
        }
    }
    // No single character failed, but the whole did: any offset but npos still reports the
    // failure.
    return {{}, 0};
}

std::string utf8FromAnsi(std::string_view ansi) {
    if (isAscii(ansi) || GetACP() == CP_UTF8) {
        return std::string(ansi);
    }
    return utf8FromWide(widen(CP_ACP, ansi));
}

unsigned ansiCodePage() {
    return GetACP();
}

}  // namespace tarnwick::play
