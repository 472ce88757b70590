// Texts between the scenario file, the DLL and the log. Scenario files and the log are UTF-8; the
// DLL, like every program of the host, takes and gives texts in the ANSI code page (CP_ACP).
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::play {

// The byte offset of the first byte that starts no valid UTF-8 character, or npos.
size_t invalidUtf8At(std::string_view text);

// The number of characters in valid UTF-8 text.
size_t utf8Length(std::string_view text);

// The characters that make up the first character of valid UTF-8 text ("ü" of "üb").
std::string_view firstUtf8Character(std::string_view text);

// Between valid UTF-8 and UTF-16, for the system's wide calls.
std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);

// Valid UTF-8 in the ANSI code page; `unheldAt` is the byte offset of the first character that
// the code page cannot hold (then `text` is empty), or npos.
struct AnsiText {
    std::string text;
    size_t unheldAt = std::string_view::npos;
};
AnsiText ansiFromUtf8(std::string_view utf8);
std::string utf8FromAnsi(std::string_view ansi);

// The ANSI code page's number, for messages (1252).
unsigned ansiCodePage();

}  // namespace tarnwick::play
