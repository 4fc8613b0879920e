#pragma once

#include <string>

namespace qor {

// Full path of a file that sits beside the running program.
std::string BesideProgram(const char *file_name);

// The user's application-data folder as the shell reports it to a program.
std::string AppDataFolder();

// Where the user's shell folders are set, under HKEY_CURRENT_USER.
extern const char kUserShellFolders[];

// Whether this is 64-bit Windows: programs of both bitnesses, two views of
// the registry. A 32-bit test program asks whether it runs under WOW64.
bool IsWindows64();

// Whether the process with this id is of the other bitness than this one.
bool IsOtherBitness(unsigned long process_id);

// Creates (if needed) a folder whose full path has exactly length characters
// (at least 10), below C:\, and returns that path.
std::string FolderOfLength(size_t length);

}  // namespace qor
