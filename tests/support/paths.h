#pragma once

#include <string>

namespace qor {

// Full path of a file that sits beside the running program.
std::string BesideProgram(const char *file_name);

// The user's application-data folder as the shell reports it to a program.
std::string AppDataFolder();

// Where the user's shell folders are set, under HKEY_CURRENT_USER.
extern const char kUserShellFolders[];

// Creates (if needed) a folder whose full path has exactly length characters
// (at least 10), below C:\, and returns that path.
std::string FolderOfLength(size_t length);

}  // namespace qor
