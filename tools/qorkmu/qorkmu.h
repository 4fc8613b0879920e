// qorkmu: the command-line front end of QorKmu01.dll, for support staff.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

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

// One destination that the Word installers recorded in KM40.INI: its key,
// the folder, and the path of the file there.
struct Record {
    std::string key, folder, path;
};
// The records of the settings file ini for file, in the order of their keys.
std::vector<Record> ReadRecords(const std::string &ini, const char *file);
// Takes one record out of ini; false when it could not be written.
bool RemoveRecord(const std::string &ini, const std::string &key);

// `qorkmu doctor [SOURCE-FOLDER FILE]`: what the library looks at on this
// machine, and what stands in Word's way, changing nothing. Exit status 0
// without a warning, 1 with one.
int RunDoctor(const char *source, const char *file);
// `qorkmu remove-word SOURCE-FOLDER FILE`.
int RunRemoveWord(const char *source, const char *file);
// `qorkmu remove-word-pro APPLICATION-PATH SCRIPT-FILE`.
int RunRemoveWordPro(const char *application, const char *script);

}  // namespace qorkmu
