// qorkmu: the command-line front end of QorKmu01.dll, for support staff.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "frame/capacities.h"

namespace qorkmu {

// Exit statuses, one rule for every command: 0 the call did what was
// asked, 1 it reported a failure (doctor: a warning), 2 qorkmu could not run
// the command (bad arguments, no usable QorKmu01.dll).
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

// qorkmu's own version: that of the library it was built with, as
// major.minor.build.revision.
extern const char kToolVersion[];

// Whether there is no file or folder at path (nor the folder it would be in).
bool IsMissing(const std::string &path);

// The machine a file is built for, from its PE header; number receives
// the header's machine field.
enum class Machine { kUnreadable, kNotProgram, k32Bit, k64Bit, kOther };
Machine ReadMachine(const std::string &path, WORD *number);
// The same for a path in UTF-16; characteristics receives the header's
// characteristics (IMAGE_FILE_DLL among them).
Machine ReadMachine(const std::wstring &path, WORD *number, WORD *characteristics);
// The machine of this process's own code.
Machine OwnMachine();
// "32-bit", "64-bit", "not a program file", ...
std::string DescribeMachine(Machine machine, WORD number);
// The numbers of the fixed file information of path's version resource, as
// major.minor.build.revision; where it has none, both are "" and why_none
// says why. resource: whether there is a version resource at all.
struct FixedVersion {
    bool resource = false;
    std::string file, product, why_none;
};
FixedVersion ReadFixedVersion(const std::string &path);
// Why QorGetTrueVersion gives 0 for path: missing, no version resource, or
// none above 0 stated in it.
std::string WhyNoVersion(const std::string &path);

// Loads QorKmu01.dll by its full path, never by a search: dll as --dll
// names it, or null for the QorKmu01.dll beside qorkmu.exe. The first call
// loads it and binds the thirteen exports (library_binding.cpp defines
// them as forwarders), later calls give the first one's answer. false when
// there is no usable library: a line on standard error then names the path,
// what is wrong with it and what to do.
void ChooseLibrary(const char *dll);
bool BindLibrary();
// Whether BindLibrary was called and found no usable library.
bool LibraryRefused();
// The module bound, or null before it is.
HMODULE BoundLibrary();

// The QorKmu01.dll this process bound: its path ("" when it cannot be
// spelled), the numeric file version of its version resource ("" without
// one) and its bitness.
struct LoadedLibrary {
    std::string path, version, bitness;
};
LoadedLibrary DescribeLoadedLibrary();
// "library: PATH (version V, BITNESS)", the line that names it.
std::string LibraryLine();
// path in the ANSI code page, as the messages spell it.
std::string AnsiFromWide(const std::wstring &path);
// text in the ANSI code page, each character it cannot spell by the code
// page's stand-in: to be shown, never used as a path.
std::string WithStandIns(const std::wstring &text);

// The folder of the location probe, by the library's rule: the temp folder
// when its path fits 230 bytes, else c:\.
std::string ProbeFolder();

// text in UTF-16, read in the ANSI code page; "" when it cannot be read.
std::wstring WideFromAnsi(const std::string &text);
// path's full form, and its long form where the file is there to ask; ""
// when it cannot be formed.
std::wstring FullLongPath(const std::wstring &path);
// Whether the full path is folder or inside it: whole names compared,
// letter case aside.
bool IsAtOrBelow(const std::wstring &path, std::wstring folder);
// Whether a and b name one file: the same full path (letter case, long and
// short forms aside), or the same file by its volume and number (links,
// junctions).
bool SameFile(const std::string &a, const std::string &b);
bool SameFile(const std::wstring &a, const std::wstring &b);
// Deletes the file at path as DeleteFileA does, also when it is read-only:
// read-only, hidden and system are taken off it first, and put back when it
// still cannot be deleted. false with the deletion's error for GetLastError.
bool DeleteCopy(const std::string &path);
// text with each control character shown as {XX}, its code in hexadecimal.
std::string Printable(const std::string &text);
// The one printer of qorkmu's output: one line, formatted as printf does,
// with each control character of the result shown as Printable shows it,
// then the line's end. So no text of the machine (a registry value, a
// record, a window's text, a path) can end a line or forge one. The format
// holds no line break of its own: a line per call.
void Say(const char *format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));
// An empty line, between the sections of a report.
void SayBlank();

// One destination that the Word installers recorded in KM40.INI: its key,
// the folder as the profile service reads it, the path of the file there,
// and the value as its line holds it (the profile service strips blanks and
// quotation marks from the ends; the installers write the folder exactly).
struct Record {
    std::string key, folder, path, line_value;
};
// folder and file joined by one backslash.
std::string JoinPath(const std::string &folder, const char *file);
// The records of the settings file ini for file, in the order of their keys.
std::vector<Record> ReadRecords(const std::string &ini, const char *file);
// Takes one record out of ini; false when it could not be written.
bool RemoveRecord(const std::string &ini, const std::string &key);

// A settings file that may hold the records: the source folder's own, or
// the user's VirtualStore copy of it, where Windows put the records of a
// 32-bit caller without a manifest when that folder is under Program Files
// or the Windows folder.
struct SettingsFile {
    std::string path;
    bool virtual_store;
};
// The settings files to read for the add-in installed from source: its
// KM40.INI first, then, where source is in a folder that Windows
// virtualizes, the VirtualStore copy. Where that copy should be read and
// cannot be (no local application-data folder, a path that does not fit),
// why_not says so and only the first is given; else why_not is "".
std::vector<SettingsFile> FindSettingsFiles(const std::string &source, std::string *why_not);

// The scripts folder of Word Pro's open InstalledPaths key as the
// installation takes it: a REG_SZ value of at most the library's 255
// characters, by its short name where the ANSI code page cannot spell it,
// naming a folder. Returns 0 or why not (ERROR_BAD_PATHNAME: it names none).
LONG ReadScriptsFolder(HKEY installed, char (&folder)[qor::kTextCapacity]);

// The report's warnings: each stands on a line of its own at the end of its
// section, and the summary counts them. Each says what is wrong, what it
// does to the installation, and what support can do about it.
class Warnings {
  public:
    void Add(const std::string &trouble, const std::string &remedy) {
        pending_.push_back(trouble + "; support can " + remedy);
    }
    void EndSection() {
        for (const std::string &w : pending_) Say("warning: %s", w.c_str());
        count_ += int(pending_.size());
        pending_.clear();
    }
    int count() const { return count_; }

  private:
    std::vector<std::string> pending_;
    int count_ = 0;
};

// On 64-bit Windows, whether the registry has two views (32-bit Windows
// before XP SP2 has no way to ask, and one view).
bool IsWindows64();

// The folders doctor found for one Word of 2000 and later: where the
// installation copies the add-in, and where Word loads add-ins from.
struct WordFolders {
    int version;
    std::string copies_into, loads_from;
};

// What keeps each Word of 2007 and later from loading add-ins: its disabled
// items, the managed add-ins policies, the Trust Center's add-in settings.
// word: the program for .doc files ("" for none); file: the add-in's file
// name, or null; records: the recorded copies of the add-in; folders: what
// the startup-folder section found.
void ReportLoadChecks(const std::string &word, const char *file,
                      const std::vector<std::string> &records,
                      const std::vector<WordFolders> &folders, Warnings &warnings);

// `qorkmu doctor [SOURCE-FOLDER FILE]`: what the library looks at on this
// machine, and what stands in Word's way, changing nothing. Exit status 0
// without a warning, 1 with one.
int RunDoctor(const char *source, const char *file);
// `qorkmu remove-word SOURCE-FOLDER FILE`.
int RunRemoveWord(const char *source, const char *file);
// `qorkmu remove-word-pro APPLICATION-PATH SCRIPT-FILE`.
int RunRemoveWordPro(const char *application, const char *script);

}  // namespace qorkmu
