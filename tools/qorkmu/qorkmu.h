// qorkmu: the command-line front end of QorKmu01.dll, for support staff.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace qorkmu {

// Exit statuses.
constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The bytes of a result string.
std::string Bytes(BSTR s);
// The system's text for a Win32 error code, or "" when it has none.
std::string SystemMessage(LONG code);

// Whether name is a plain file name: no folder, no drive, no way up; when
// it is not, says so on standard error for command.
bool IsPlainFileName(const char *command, const char *name);

// `qorkmu doctor`: what the library looks at on this machine, changing
// nothing.
int RunDoctor();
// `qorkmu remove-word SOURCE-FOLDER FILE`.
int RunRemoveWord(const char *source, const char *file);
// `qorkmu remove-word-pro APPLICATION-PATH SCRIPT-FILE`.
int RunRemoveWordPro(const char *application, const char *script);

}  // namespace qorkmu
