// Files and folders of the player, named in UTF-8 (the scenario's own encoding). A failure says
// why in the system's own words.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::play {

// The system's text for an error code, without its closing line break: "File not found."
std::string systemMessage(DWORD code);

// The file's bytes; nothing when it cannot be read, with `failure` set to "cannot read F: why".
std::optional<std::string> readFile(const std::string& file, std::string& failure);

// Empty on success, otherwise "cannot write F: why", F named as `named` when it is given.
std::string writeFile(const std::string& file, std::string_view bytes, const std::string& named = {});

// The full path of a file or folder named from the current folder.
std::string fullPath(const std::string& path);

// Makes the folder when it does not exist; empty on success, otherwise "cannot make F: why".
std::string makeFolder(const std::string& folder);

// The names of the files in the folder that match the pattern ("*.md"), in the order of their
// names; nothing, with `failure` set to "cannot read F: why", when the folder cannot be read.
std::optional<std::vector<std::string>> filesIn(const std::string& folder,
                                                const std::string& pattern,
                                                std::string& failure);

std::string currentFolder();
bool enterFolder(const std::string& folder);  // false with the system's error code set

bool isAbsolutePath(std::string_view path);

}  // namespace tarnwick::play
