/*
 * These functions wrap the system's wide file calls: names come in as UTF-8, are widened for the
 * call, and results are turned back into UTF-8. Failures are put into words from the thread's last
 * error code, so the message has to be built before another system call replaces that code.
 * Relative names depend on the process's current folder, which one of the functions here changes.
 */
#include "files.h"

#include "encoding.h"
#include "text.h"

#include <algorithm>
#include <memory>

namespace tarnwick::play {
namespace {

// Lets unique_ptr own a HANDLE; it is not run for a null pointer.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

FileHandle openFile(const std::string& file, DWORD access, DWORD creation) {
    HANDLE handle = CreateFileW(wideFromUtf8(file).c_str(), access, FILE_SHARE_READ, nullptr, creation,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null. Turned into null, it
    // makes the callers' plain test work and keeps the closer from running on it.
    return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

std::string failed(const char* what, const std::string& file) {
    return std::string("cannot ") + what + " " + file + ": " + systemMessage(GetLastError());
}

// A text from a call that fills a buffer and, when it is too small, answers the size it needs.
template <typename Ask>
std::string askForText(Ask ask) {
    // A length below the buffer's size is the text without its terminator; a larger one is the
    // size needed with it. A path of 300 characters answers 301 for the first 260, then 300 for
    // the buffer of 301.
    std::wstring text(MAX_PATH, L'\0');
    DWORD length = ask(static_cast<DWORD>(text.size()), text.data());
    if (length >= text.size()) {
        text.resize(length);
        length = ask(static_cast<DWORD>(text.size()), text.data());
    }
    // A failed call answers 0 and gives an empty text. So does a second answer that still does not
    // fit, as when the current folder has changed between the two calls.
    text.resize(length < text.size() ? length : 0);
    return utf8FromWide(text);
}

}  // namespace

std::string systemMessage(DWORD code) {
    // The system allocates the buffer and stores its address here, which is why the pointer's own
    // address is passed, cast to char*. It must be released with LocalFree, after the text has
    // been copied.
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length ? utf8FromAnsi(std::string_view(text, length)) : "error " + std::to_string(code);
    LocalFree(text);
    return std::string(withoutTrailingBlanks(message));
}

std::optional<std::string> readFile(const std::string& file, std::string& failure) {
    const DWORD attributes = GetFileAttributesW(wideFromUtf8(file).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit too, so it is ruled out first. A
    // missing file thus goes on to the opening, which supplies the system's reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        failure = "cannot read " + file + ": it is a folder, not a file";  // opening it says "Access denied"
        return std::nullopt;
    }
    const FileHandle handle = openFile(file, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size{};
    if (!handle || !GetFileSizeEx(handle.get(), &size)) {
        failure = failed("read", file);
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and gives an empty string, which is a success and differs from
    // nullopt. Fewer bytes than the size announced count as a failure.
    if (!bytes.empty() && (!ReadFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size())) {
        failure = failed("read", file);
        return std::nullopt;
    }
    return bytes;
}

std::string writeFile(const std::string& file, std::string_view bytes, const std::string& named) {
    // CREATE_ALWAYS empties an existing file as it opens it, before the first byte is written.
    const FileHandle handle = openFile(file, GENERIC_WRITE, CREATE_ALWAYS);
    DWORD written = 0;
    if (!handle || !WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        return failed("write", named.empty() ? file : named);
    }
    return {};
}

std::string fullPath(const std::string& path) {
    const std::wstring wide = wideFromUtf8(path);
    const std::string full =
        askForText([&](DWORD size, wchar_t* buffer) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
    // When the system gives no full path, the caller gets the path back as it was.
    return full.empty() ? path : full;
}

std::string makeFolder(const std::string& folder) {
    const std::wstring wide = wideFromUtf8(folder);
    if (CreateDirectoryW(wide.c_str(), nullptr)) {
        return {};
    }
    // Saved at once, because the attribute query below may replace the error code; it is restored
    // before the message is built.
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // An existing folder is a success, but a file of that name is not: it gives the same error
    // code and lacks the folder attribute.
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {};
    }
    SetLastError(error);
    return failed("make", folder);
}

std::optional<std::vector<std::string>> filesIn(const std::string& folder,
                                                const std::string& pattern,
                                                std::string& failure) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wideFromUtf8(folder + "\\" + pattern).c_str(), &found);
    std::vector<std::string> names;
    if (search == INVALID_HANDLE_VALUE) {
        // No match is an empty list, not a failure; other errors, such as a missing folder, give
        // nullopt.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) {
            return names;  // the folder holds no such file
        }
        failure = failed("read", folder);
        return std::nullopt;
    }
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            names.push_back(utf8FromWide(found.cFileName));
        }
    } while (FindNextFileW(search, &found));
    // A search handle is closed with FindClose, not CloseHandle, so FileHandle cannot own it.
    FindClose(search);
    // The search promises no order. This one compares bytes, so "B.md" comes before "a.md".
    std::sort(names.begin(), names.end());
    return names;
}

std::string currentFolder() {
    return askForText([](DWORD size, wchar_t* buffer) { return GetCurrentDirectoryW(size, buffer); });
}

bool enterFolder(const std::string& folder) {
    return SetCurrentDirectoryW(wideFromUtf8(folder).c_str()) != 0;
}

bool isAbsolutePath(std::string_view path) {
    // Either slash in front is enough, and so is a colon in second place: "\a" and "C:\a" count,
    // "..\a" and an empty path do not.
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

}  // namespace tarnwick::play
