// qorkmu doctor: one read-only report of everything the library looks at,
// and of what would keep Word from loading the add-in.
#include <cstdio>
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "frame/capacities.h"
#include "frame/path_text.h"
#include "frame/text_compare.h"
#include "install/registry_string.h"
#include "install/word_options_view.h"
#include "install/word_startup_folder.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

// Two folder paths name the same folder: letter case and a closing
// backslash aside, compared as the installation compares paths.
bool SameFolder(std::string a, std::string b) {
    // By character: under a two-byte code page a trail byte may be 0x5C.
    while (qor::EndsInBackslash(a.c_str())) a.pop_back();
    while (qor::EndsInBackslash(b.c_str())) b.pop_back();
    return qor::EqualsIgnoringCase(a.c_str(), b.c_str(), qor::IsAnsiLeadByte);
}

struct Read {
    LONG code;  // of the open, or of the query
    bool key_found;
    std::string text;
    DWORD type;
};

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// A value read for the report only: KEY_READ, so nothing changes. view
// names the registry's view (0 for the program's own).
Read ReadValue(HKEY hive, const std::string &key, const char *name, REGSAM view = 0) {
    HKEY k;
    LONG code = RegOpenKeyExA(hive, key.c_str(), 0, KEY_READ | view, &k);
    if (code != ERROR_SUCCESS) return {code, false, "", REG_NONE};
    char data[1024];
    DWORD type = REG_NONE, size = sizeof data - 1;
    code = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE *>(data), &size);
    RegCloseKey(k);
    if (code != ERROR_SUCCESS) return {code, true, "", type};
    data[size] = '\0';
    return {0, true, IsText(type) ? data : "(not a text value)", type};
}

// A STARTUP-PATH as Word takes it: a text value, REG_EXPAND_SZ expanded;
// "" when it is not set.
std::string StartupPath(const Read &r) {
    if (r.code != 0 || !IsText(r.type) || r.text.empty()) return "";
    if (r.type != REG_EXPAND_SZ) return r.text;
    char expanded[1024];
    DWORD n = ExpandEnvironmentStringsA(r.text.c_str(), expanded, sizeof expanded);
    return n > 0 && n <= sizeof expanded ? expanded : r.text;
}

std::string Describe(const Read &r) {
    if (r.code == 0) return "\"" + r.text + "\"";
    if (!r.key_found) return "no key (" + std::to_string(r.code) + ")";
    return "no value (" + std::to_string(r.code) + ")";
}

// The longest Startup name the installation joins, in bytes of the ANSI
// code page: the library's buffer less its terminator.
constexpr int kLongestStartupName = qor::kStartupNameCapacity - 1;

// The Startup name as this report reads it (r), and what the installation
// made of it.
std::string DescribeStartup(const Read &r, qor::StartupName use) {
    if (r.code != 0) return Describe(r);
    if (!IsText(r.type)) return "not a text value: left out";
    switch (use) {
    case qor::StartupName::kJoined: break;
    case qor::StartupName::kNotSet: return Describe(r) + ": left out";
    case qor::StartupName::kTooLong:
        return Describe(r) + " (" + std::to_string(r.text.size()) + " bytes, past the library's " +
               std::to_string(kLongestStartupName) + "): left out";
    case qor::StartupName::kPathTooLong:
        return Describe(r) + " (the folder would pass 255 characters): left out";
    }
    return Describe(r);
}

// Whether the installers' open with all access rights would be allowed.
std::string FullAccess(HKEY hive, const std::string &key, REGSAM view) {
    HKEY k;
    LONG code = RegOpenKeyExA(hive, key.c_str(), 0, KEY_ALL_ACCESS | view, &k);
    if (code == ERROR_SUCCESS) {
        RegCloseKey(k);
        return "";
    }
    if (code == ERROR_FILE_NOT_FOUND) return "";
    return "; all access refused (" + std::to_string(code) + "): the installer reports RegRead=" +
           std::to_string(code);
}

bool FolderExists(const std::string &path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// What stands in an installation's way, and what support can do about it.
struct Trouble {
    std::string what, remedy;
};

// What integrate-word or integrate-word-pro would make of a program found
// for documents of extension: what.empty() when nothing stands in its way.
Trouble ProgramTrouble(bool word, const char *extension, const std::string &path,
                       LONG version) {
    const std::string product = word ? "Word" : "Word Pro";
    const std::string associate =
        "associate " + std::string(extension) + " files with " + product + "'s own program";
    if (IsMissing(path))
        return {word ? "is missing: QorIntegrateWord installs nothing (-1)"
                     : "is missing: Word Pro cannot start",
                "install " + product + " again, or " + associate};
    if (version == 0)
        return {"gives no version (" + WhyNoVersion(path) + "): " +
                    (word ? "QorIntegrateWord installs nothing (-1)"
                          : "QorIntegrateLotusWordPro reports Ver=0000"),
                associate};
    if (word && version < 7)
        return {"is version " + std::to_string(version) +
                    ": QorIntegrateWord installs nothing before version 7 (" +
                    std::to_string(version) + "000)",
                "install Word 7 or later"};
    return {};
}

// The program that opens documents of extension; returns its path ("" for
// none or when the probe could not be asked). With warnings, what stands in
// the installation's way is one, a program not found among it; word tells
// Word's program from Word Pro's.
std::string ReportProgram(const char *extension, LONG (__stdcall *locate)(BSTR *),
                          const char *name, bool word, Warnings *warnings) {
    BSTR result = nullptr;
    LONG code = locate(&result);
    std::string path = Bytes(result);
    SysFreeString(result);
    if (code != 0 || path.empty()) {
        const std::string product = word ? "Word" : "Word Pro";
        std::string why, remedy;
        if (code == QOR_PROBE_FAILED) {
            why = "no probe file could be made in " + ProbeFolder();
            remedy = "let the user create files in that folder (TMP names it)";
        } else if (code != 0) {
            why = "the program's path has no ANSI spelling and no short name";
            remedy = "turn short names on for " + product + "'s drive, or install " + product +
                     " into a folder that the code page spells";
        } else {
            why = "no program is associated";
            remedy = "associate " + std::string(extension) + " files with " + product +
                     " again (its setup repairs that, or Open With)";
        }
        if (code != 0)
            Say("  %-6s %s = %ld: %s", extension, name, static_cast<long>(code), why.c_str());
        else
            Say("  %-6s %s", extension, why.c_str());
        if (warnings != nullptr)
            warnings->Add(name + std::string(" finds no program for ") + extension + " files (" +
                              why + "): the application cannot find " + product +
                              " to install into",
                          remedy);
        return "";
    }
    LONG version = QorGetTrueVersion(path.c_str());
    WORD number = 0;
    Machine machine = ReadMachine(path, &number);
    Say("  %-6s %s", extension, path.c_str());
    if (IsMissing(path))
        Say("         missing");
    else
        Say("         version %ld%s, %s", static_cast<long>(version),
            version == 0 ? (" (" + WhyNoVersion(path) + ")").c_str() : "",
            machine == Machine::k32Bit || machine == Machine::k64Bit
                ? (DescribeMachine(machine, number) + " program").c_str()
                : DescribeMachine(machine, number).c_str());
    const Trouble trouble = ProgramTrouble(word, extension, path, version);
    if (warnings != nullptr && !trouble.what.empty())
        warnings->Add("the program for " + std::string(extension) + " files, " + path + ", " +
                          trouble.what,
                      trouble.remedy);
    return path;
}

// The add-in file beside Word's program: there to be copied, and of Word's
// bitness, since Word loads no add-in DLL of the other.
void ReportAddInMachine(const std::string &word, const std::string &add_in, Warnings &warnings) {
    if (IsMissing(add_in)) {
        Say("  add-in %s", add_in.c_str());
        Say("         missing");
        warnings.Add("the add-in " + add_in +
                         " is missing: QorIntegrateWord has nothing to copy (Install=2)",
                     "install the application again, which brings the add-in");
        return;
    }
    WORD add_in_number = 0, word_number = 0;
    Machine add_in_machine = ReadMachine(add_in, &add_in_number);
    Say("  add-in %s", add_in.c_str());
    Say("         %s", DescribeMachine(add_in_machine, add_in_number).c_str());
    if (word.empty()) return;
    Machine word_machine = ReadMachine(word, &word_number);
    bool both_known = (add_in_machine == Machine::k32Bit || add_in_machine == Machine::k64Bit) &&
                      (word_machine == Machine::k32Bit || word_machine == Machine::k64Bit);
    if (both_known && add_in_machine != word_machine)
        warnings.Add("Word is a " + DescribeMachine(word_machine, word_number) +
                         " program and the add-in " + add_in + " is " +
                         DescribeMachine(add_in_machine, add_in_number) +
                         ": Word loads no add-in DLL of the other bitness",
                     "install the application's add-in built for " +
                         DescribeMachine(word_machine, word_number) + " Word");
}

// Why the installation refuses a folder text, for the status of its read.
std::string WhyNoFolder(LONG code) {
    std::string why;
    switch (code) {
    case ERROR_FILE_NOT_FOUND: why = "no such value"; break;
    case ERROR_BAD_PATHNAME:
        why = "names no folder (not absolute, a blank at an end, a quotation mark or a control "
              "character)";
        break;
    case ERROR_MORE_DATA: why = "longer than 255 characters"; break;
    case ERROR_FILENAME_EXCED_RANGE: why = "the folder is longer than 255 characters"; break;
    case ERROR_NO_UNICODE_TRANSLATION:
        why = "the code page cannot spell it and it has no short name";
        break;
    case ERROR_DATATYPE_MISMATCH: why = "not a text value"; break;
    default: why = "cannot be read"; break;
    }
    return why;
}

// The same, with the entry of the Word installation's report.
std::string WhyRefused(LONG code) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "RegRead=%lX", static_cast<unsigned long>(code));
    return WhyNoFolder(code) + ": " + entry;
}

// Why a folder text that the installation refuses as naming no folder
// names none, by the library's rule.
std::string WhyNotAFolder(const std::string &text) {
    switch (qor::LookAtFolderText(text.c_str())) {
    case qor::FolderText::kNamesAFolder: break;
    case qor::FolderText::kEmpty: return "is empty";
    case qor::FolderText::kControlCharacter: return "holds a control character";
    case qor::FolderText::kBlankOrQuote: return "has a blank at an end or a quotation mark";
    case qor::FolderText::kNotAbsolute: return "is not an absolute path";
    }
    return "names no folder once expanded or spelled";
}

// Why the installation for Word 2000 and later copies nowhere: the user's
// Word folder stood, so the folder joined with the Startup name failed; or
// PROGRAMDIR stood in, without an application-data folder (app_data "") or
// past it.
std::string WhyNowhere(LONG code, bool word_folder, const std::string &app_data) {
    return (word_folder ? "the user's Word folder joined with the Startup name: "
                        : app_data.empty() ? "no application-data folder, and PROGRAMDIR: "
                                           : "the user's Word folder passes 255 characters, and "
                                             "PROGRAMDIR: ") +
           WhyRefused(code);
}

// word_version: the major version of the program for .doc files (0 for
// none): the installation reads only that version's keys.
void ReportOptionsKeys(LONG word_version, Warnings &warnings) {
    // The machine-wide keys are read in the library's view of them, the
    // 32-bit one (the x64 library names it, the x86 library is given it by
    // WOW64); where Windows has two views, the line says which, since the
    // 64-bit regedit shows another key.
    const char *const machine_view = IsWindows64() ? " (the 32-bit view)" : "";
    struct Target {
        HKEY hive;
        REGSAM view;
        const char *hive_name, *view_name, *who, *word7, *word97;
    } targets[] = {
        {HKEY_USERS, 0, "HKEY_USERS", "", "1 default user",
         ".Default\\Software\\Microsoft\\Word\\7.0\\Options",
         ".Default\\Software\\Microsoft\\Office\\8.0\\Word\\Options"},
        {HKEY_CURRENT_USER, 0, "HKEY_CURRENT_USER", "", "2 current user",
         "Software\\Microsoft\\Word\\7.0\\Options", "Software\\Microsoft\\Office\\8.0\\Word\\Options"},
        {HKEY_LOCAL_MACHINE, qor::kWord32View, "HKEY_LOCAL_MACHINE", machine_view, "3 new users",
         "Software\\Microsoft\\Word\\7.0\\New User Settings\\Options",
         "Software\\Microsoft\\Office\\8.0\\New User Settings\\Word\\Options"},
    };
    SayBlank();
    Say("Word 7 and Word 97: STARTUP-PATH of the options keys");
    for (const Target &t : targets) {
        Say("  %s", t.who);
        for (const char *key : {t.word97, t.word7}) {
            Read r = ReadValue(t.hive, key, "STARTUP-PATH", t.view);
            const std::string key_name = std::string(t.hive_name) + "\\" + key + t.view_name;
            Say("    %s", key_name.c_str());
            Say("      %s%s", Describe(r).c_str(), FullAccess(t.hive, key, t.view).c_str());
            // Read as the installation reads it: a value it refuses is one
            // it copies nowhere for.
            char folder[qor::kTextCapacity];
            const LONG code = r.code == 0 ? qor::ReadRegistryPath(t.hive, t.view, key,
                                                                  "STARTUP-PATH", folder)
                                          : 0;
            if (code == 0 || code == ERROR_ACCESS_DENIED) continue;
            const std::string why = WhyRefused(code);
            Say("      the installation refuses it: %s", why.c_str());
            const bool read = word_version == 0 || (key == t.word97 ? word_version == 8
                                                                    : word_version == 7);
            if (read)
                warnings.Add("the STARTUP-PATH of " + key_name + " is refused: " + why +
                                 ", the installation copies nowhere for target " +
                                 std::string(t.who, 1),
                             "set that STARTUP-PATH to the full path of the startup folder");
        }
    }
    warnings.EndSection();
}

// Word 2000 and later: where the installation copies the add-in, and the
// folder Word loads add-ins from: a policy's STARTUP-PATH before the user's
// own, and only without either the default, which the installation uses.
// Each Word's folders are added to folders.
void ReportOffice(const std::string &app_data, std::vector<WordFolders> *folders,
                  Warnings &warnings) {
    SayBlank();
    Say("Word 2000 and later: the user's startup folder");
    bool any = false;
    for (int version = 9; version <= 16; version++) {
        std::string release = std::to_string(version) + ".0";
        std::string base = "Software\\Microsoft\\Office\\" + release;
        HKEY k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, base.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
            continue;
        RegCloseKey(k);
        any = true;
        const std::string general_key = base + "\\Common\\General";
        const Read startup = ReadValue(HKEY_CURRENT_USER, general_key, "Startup");
        Read program_dir = ReadValue(HKEY_CURRENT_USER, base + "\\Word\\Options", "PROGRAMDIR");
        // The library's own routine: the user's Word folder whenever it
        // fits, else PROGRAMDIR; the name where it fits the library's
        // buffer and the path stays within 255 characters; the folder texts
        // held to their rule.
        char found[qor::kTextCapacity];
        qor::StartupFolderSteps steps = {false, qor::StartupName::kNotSet};
        const LONG code = qor::FindWordStartupFolder(version, found, steps);
        Say("  Office %s", release.c_str());
        Say("    Common\\General Startup: %s", DescribeStartup(startup, steps.name).c_str());
        Say("    Word\\Options PROGRAMDIR: %s", Describe(program_dir).c_str());
        if (code != 0) {
            const std::string why = WhyNowhere(code, steps.word_folder, app_data);
            Say("    the installation copies nowhere: %s", why.c_str());
            warnings.Add("Word " + release + ": the installation copies nowhere (" + why + ")",
                         steps.word_folder
                             ? "set Startup of HKEY_CURRENT_USER\\" + general_key +
                                   " to a plain folder name"
                             : "set PROGRAMDIR to the full path of Word's folder");
            continue;
        }
        const std::string folder = found;
        const bool there = FolderExists(folder);
        Say("    the installation copies into: %s (%s)", folder.c_str(),
            there ? "exists" : "missing: the copy would fail with 3");
        // The installation makes no folder: Word makes its own on its first
        // start.
        if (!there)
            warnings.Add("Word " + release + ": the installation copies into " + folder +
                             ", which is missing: the copy fails (Install=3)",
                         "have the user start Word once (Word makes the folder) or make it, "
                         "and install again");

        std::string policy_key = "Software\\Policies\\Microsoft\\Office\\" + release +
                                 "\\Word\\Options";
        std::string user_key = base + "\\Word\\Options";
        std::string policy = StartupPath(ReadValue(HKEY_CURRENT_USER, policy_key, "STARTUP-PATH"));
        std::string user = StartupPath(ReadValue(HKEY_CURRENT_USER, user_key, "STARTUP-PATH"));
        // Word's own default is its folder with the name, also where the
        // installation left the name out for its length: the folder found
        // is then the one below which Word's lies.
        const bool left_out = (steps.name == qor::StartupName::kTooLong ||
                               steps.name == qor::StartupName::kPathTooLong) &&
                              IsText(startup.type) && !startup.text.empty();
        std::string loads = left_out ? folder + startup.text : folder, source = "the default";
        if (!policy.empty()) {
            loads = policy;
            source = "the policy's STARTUP-PATH, HKEY_CURRENT_USER\\" + policy_key;
        } else if (!user.empty()) {
            loads = user;
            source = "the user's STARTUP-PATH, HKEY_CURRENT_USER\\" + user_key;
        }
        Say("    Word loads add-ins from: %s (%s)", loads.c_str(), source.c_str());
        folders->push_back({version, folder, loads});
        if (SameFolder(loads, folder)) continue;
        const std::string by_hand = "copy the add-in into " + loads + " by hand";
        if (left_out && policy.empty() && user.empty())
            warnings.Add(
                "Word " + release + ": the Startup name " + Describe(startup) +
                    (steps.name == qor::StartupName::kTooLong
                         ? " is " + std::to_string(startup.text.size()) +
                               " bytes, past the library's " +
                               std::to_string(kLongestStartupName) + ","
                         : " would take the folder past 255 characters,") +
                    " so the installation leaves it out and copies the add-in into " + folder +
                    " itself, where Word does not look (it loads add-ins from " + loads + ")",
                "set Startup of HKEY_CURRENT_USER\\" + general_key +
                    (steps.name == qor::StartupName::kTooLong
                         ? " to a name of at most " + std::to_string(kLongestStartupName) +
                               " bytes"
                         : " to a shorter name") +
                    " (and rename Word's startup folder alike), or " + by_hand);
        else
            warnings.Add("Word " + release + " loads add-ins from " + loads + " (" + source +
                             "), not from " + folder +
                             ": the add-in would be copied where Word does not look",
                         by_hand + (policy.empty() ? ", or take the user's STARTUP-PATH away"
                                                   : ", or have the policy changed"));
    }
    if (!any) Say("  no Office settings of version 9 or later for this user");
    warnings.EndSection();
}

// The bytes of the file at path, read while others may hold it open for
// anything; false when it cannot be read.
bool ReadWhole(const std::string &path, std::string *bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes->clear();
    char block[65536];
    DWORD got = 0;
    bool ok;
    while ((ok = ReadFile(file, block, sizeof block, &got, nullptr) != 0) && got > 0)
        bytes->append(block, got);
    CloseHandle(file);
    return ok;
}

unsigned long long SizeOf(const WIN32_FILE_ATTRIBUTE_DATA &data) {
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// How a recorded copy of size bytes differs from the add-in's source, or ""
// when it is the same or cannot be told (a source that is not there, a copy
// that cannot be read).
std::string HowItDiffers(const std::string &copy, unsigned long long size,
                         const std::string &source) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return "";
    if (SizeOf(data) != size)
        return std::to_string(size) + " bytes, the source " + std::to_string(SizeOf(data));
    std::string a, b;
    if (!ReadWhole(copy, &a) || !ReadWhole(source, &b) || a == b) return "";
    return "the same size, other bytes";
}

// The copies that the Word installers recorded for file in one settings
// file: whether each is there, its size, whether another program holds it
// open (what a copy over it would meet as "InUse"), and whether it is the
// add-in's source (source_file) by another name or differs from it.
void ReportRecordsIn(const SettingsFile &settings, const char *file,
                     const std::string &source_file, std::vector<std::string> *paths,
                     Warnings &warnings) {
    SayBlank();
    Say("Recorded copies of %s (%s%s)", file, settings.path.c_str(),
        settings.virtual_store ? ", the user's VirtualStore copy" : "");
    std::vector<Record> records = ReadRecords(settings.path, file);
    if (records.empty()) Say("  no destination records");
    const std::string again = "run the installation again with Word closed";
    for (const Record &record : records) {
        paths->push_back(record.path);
        const std::string named = record.path + ", recorded as " + record.key + ",";
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(record.path.c_str(), GetFileExInfoStandard, &data)) {
            Say("  %-8s %s: missing", record.key.c_str(), record.path.c_str());
            warnings.Add(named + " is missing", again);
            continue;
        }
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Say("  %-8s %s: a folder", record.key.c_str(), record.path.c_str());
            warnings.Add(named + " is a folder: a copy over it fails (Install=NoAcc5)",
                         "move that folder away, then " + again);
            continue;
        }
        const unsigned long long size = SizeOf(data);
        // Shares nothing, so it fails while any other program has the file
        // open; closed at once.
        HANDLE probe = CreateFileA(record.path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   0, nullptr);
        DWORD error = probe == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
        // A record names where a copy was tried: a folder shared with the
        // source makes the copy the source itself, which a copy onto itself
        // cannot replace and remove-word must keep.
        const bool source_itself = SameFile(record.path, source_file);
        const std::string differs =
            source_itself ? "" : HowItDiffers(record.path, size, source_file);
        Say("  %-8s %s: %llu bytes%s%s%s", record.key.c_str(), record.path.c_str(), size,
            error == ERROR_SHARING_VIOLATION ? ", held open by another program" : "",
            source_itself ? ", the add-in's source itself" : "",
            differs.empty() ? "" : (", not the source's add-in (" + differs + ")").c_str());
        if (error == ERROR_SHARING_VIOLATION)
            warnings.Add(record.path + " is held open by another program: a copy over it would "
                                       "fail (Install=InUse20)",
                         "close that program (Word) before the installation");
        if (source_itself)
            warnings.Add(named + " is the add-in's source " + source_file +
                             " itself: the installation copies it onto itself, which fails "
                             "(Install=InUse20), and remove-word keeps it",
                         "give Word a startup folder apart from the add-in's source folder");
        if (!differs.empty())
            warnings.Add(named + " is not the add-in's source " + source_file + " (" + differs +
                             "): Word loads a stale add-in from there",
                         again + ", which replaces it");
    }
    warnings.EndSection();
}

// The records of the add-in installed from source, each settings file that
// may hold them in a section of its own; their paths are added to paths.
void ReportRecords(const std::string &source, const char *file, std::vector<std::string> *paths,
                   Warnings &warnings) {
    std::string why_not;
    const std::vector<SettingsFile> files = FindSettingsFiles(source, &why_not);
    const std::string source_file = JoinPath(source, file);
    for (const SettingsFile &settings : files)
        ReportRecordsIn(settings, file, source_file, paths, warnings);
    // Records there may be left out: a warning, in the last section shown.
    if (!why_not.empty()) {
        warnings.Add(why_not, "read that file by hand, as the user who ran the installation");
        warnings.EndSection();
    }
}

void ReportWordPro(Warnings &warnings) {
    const std::string release = "Software\\Lotus\\WordPro\\97.0";
    SayBlank();
    Say("Lotus Word Pro: HKEY_CURRENT_USER\\%s", release.c_str());
    const std::string paths = release + "\\lwpuser.ini\\InstalledPaths";
    const Read scripts = ReadValue(HKEY_CURRENT_USER, paths, "LWPSCRIPTSDIR");
    Say("  %-14s %s", "LWPSCRIPTSDIR", Describe(scripts).c_str());
    Say("  %-14s %s", "LWPICONDIR",
        Describe(ReadValue(HKEY_CURRENT_USER, paths, "LWPICONDIR")).c_str());
    HKEY k;
    // Where Word Pro is set up, the scripts folder as the installation and
    // remove-word-pro read it.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, paths.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
        char folder[qor::kTextCapacity];
        const LONG code = ReadScriptsFolder(k, folder);
        RegCloseKey(k);
        if (code != 0) {
            const std::string why =
                code == ERROR_BAD_PATHNAME && scripts.code == 0
                    ? WhyNotAFolder(scripts.text) + ", so it names no folder"
                    : WhyNoFolder(code);
            Say("  the installation stops at step 6: LWPSCRIPTSDIR %s", why.c_str());
            warnings.Add("Word Pro's LWPSCRIPTSDIR " +
                             (scripts.code == 0 ? Describe(scripts) + " " : std::string()) +
                             why + ": QorIntegrateLotusWordPro stops at step 6, copying "
                             "nothing, and remove-word-pro fails (" + std::to_string(code) + ")",
                         "set LWPSCRIPTSDIR of HKEY_CURRENT_USER\\" + paths +
                             " to the full path of Word Pro's scripts folder, ending in a "
                             "backslash");
        }
    }
    std::string list = release + "\\lwpuser.ini\\AutoApplication";
    if (RegOpenKeyExA(HKEY_CURRENT_USER, list.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) {
        Say("  AutoApplication: no key");
        warnings.EndSection();
        return;
    }
    Say("  AutoApplication:");
    DWORD index = 0;
    for (;; index++) {
        char name[256], data[1024];
        DWORD name_size = sizeof name, data_size = sizeof data - 1, type = REG_NONE;
        LONG code = RegEnumValueA(k, index, name, &name_size, nullptr, &type,
                                  reinterpret_cast<BYTE *>(data), &data_size);
        if (code == ERROR_MORE_DATA) {
            Say("    value %lu: its name or data does not fit this report",
                        static_cast<unsigned long>(index));
            continue;
        }
        if (code != ERROR_SUCCESS) break;
        data[data_size] = '\0';
        Say("    %-10s %s", name, type == REG_SZ ? data : "(not REG_SZ: passed over)");
    }
    if (index == 0) Say("    (empty)");
    RegCloseKey(k);
    warnings.EndSection();
}

// Which QorKmu01.dll answers: another copy on the search path, or one of
// the other bitness, is where many a report goes wrong.
void ReportLibrary() { Say("%s", LibraryLine().c_str()); }

}  // namespace

int RunDoctor(const char *source, const char *file) {
    if (file != nullptr && !IsPlainFileName("doctor", file)) return kUsage;
    Warnings warnings;
    Say("QorKmu01 doctor: what the library looks at on this machine (nothing is changed)");
    ReportLibrary();
    SayBlank();
    Say("Documents (asked through a probe file in %s)", ProbeFolder().c_str());
    std::string word = ReportProgram(".doc", QorLocateWord, "QorLocateWord", true, &warnings);
    // Word Pro's program matters only where Word Pro is set up.
    HKEY word_pro;
    bool has_word_pro = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Lotus\\WordPro", 0, KEY_READ,
                                      &word_pro) == ERROR_SUCCESS;
    if (has_word_pro) RegCloseKey(word_pro);
    ReportProgram(".lwp", QorLocateLotusWordPro, "QorLocateLotusWordPro", false,
                  has_word_pro ? &warnings : nullptr);
    if (file != nullptr) ReportAddInMachine(word, JoinPath(source, file), warnings);
    warnings.EndSection();
    ReportOptionsKeys(word.empty() ? 0 : QorGetTrueVersion(word.c_str()), warnings);

    BSTR result = nullptr;
    LONG code = QorGetUserDataPath(&result);
    std::string app_data = Bytes(result);
    SysFreeString(result);
    std::vector<WordFolders> folders;
    ReportOffice(code == 0 ? app_data : "", &folders, warnings);
    std::vector<std::string> records;
    if (file != nullptr) ReportRecords(source, file, &records, warnings);
    ReportLoadChecks(word, file, records, folders, warnings);
    ReportWordPro(warnings);

    SayBlank();
    Say("Windows");
    result = nullptr;
    LONG language_code = QorGetWindowsLanguage(&result);
    Say("  language:                %s (QorGetWindowsLanguage = %ld)",
                Bytes(result).c_str(), static_cast<long>(language_code));
    SysFreeString(result);
    if (code == 0)
        Say("  application-data folder: %s", app_data.c_str());
    else
        Say("  application-data folder: none (QorGetUserDataPath = 0x%lX)",
                    static_cast<unsigned long>(code));

    SayBlank();
    if (warnings.count() == 0)
        Say("Summary: no warnings");
    else
        Say("Summary: %d warning%s", warnings.count(), warnings.count() == 1 ? "" : "s");
    return warnings.count() == 0 ? kSucceeded : kFailed;
}

}  // namespace qorkmu
