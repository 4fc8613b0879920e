// qorkmu doctor: one read-only report of everything the library looks at,
// and of what would keep Word from loading the add-in.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "frame/capacities.h"
#include "frame/path_text.h"
#include "frame/text_compare.h"
#include "install/registry_string.h"
#include "install/word_startup_folder.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

// The report's warnings: each stands on a line of its own at the end of its
// section, and the summary counts them.
class Warnings {
  public:
    void Add(const std::string &text) { pending_.push_back(text); }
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

// The name of the startup folder as the installation takes it from
// Common\General Startup: a text value (not expanded) that fits the
// library's 60 bytes with its terminator. Otherwise there is none, and
// note says why.
constexpr DWORD kStartupNameCapacity = 60;

std::string StartupName(const std::string &key, std::string *note) {
    HKEY k;
    LONG code = RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k);
    if (code != ERROR_SUCCESS) {
        *note = "no key (" + std::to_string(code) + ")";
        return "";
    }
    char data[kStartupNameCapacity];
    DWORD type = REG_NONE, size = sizeof data;
    code = RegQueryValueExA(k, "Startup", nullptr, &type, reinterpret_cast<BYTE *>(data), &size);
    RegCloseKey(k);
    const char *end = code == ERROR_SUCCESS
                          ? static_cast<const char *>(std::memchr(data, 0, size))
                          : nullptr;
    if (code == ERROR_SUCCESS && end == nullptr && size < sizeof data) end = data + size;
    if (code == ERROR_MORE_DATA || (code == ERROR_SUCCESS && end == nullptr))
        *note = "too long for the library's 60 bytes: left out";
    else if (code != ERROR_SUCCESS)
        *note = "no value (" + std::to_string(code) + ")";
    else if (!IsText(type))
        *note = "not a text value: left out";
    else
        return std::string(static_cast<const char *>(data), end);
    return "";
}

std::string Describe(const Read &r) {
    if (r.code == 0) return "\"" + r.text + "\"";
    if (!r.key_found) return "no key (" + std::to_string(r.code) + ")";
    return "no value (" + std::to_string(r.code) + ")";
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

// What integrate-word or integrate-word-pro would make of a program found
// for documents: "" when nothing stands in its way.
std::string ProgramTrouble(bool word, const std::string &path, LONG version) {
    if (IsMissing(path))
        return word ? "is missing: QorIntegrateWord installs nothing (-1)"
                    : "is missing: Word Pro cannot start";
    if (version == 0)
        return "gives no version (" + WhyNoVersion(path) + "): " +
               (word ? "QorIntegrateWord installs nothing (-1)"
                     : "QorIntegrateLotusWordPro reports Ver=0000");
    if (word && version < 7)
        return "is version " + std::to_string(version) +
               ": QorIntegrateWord installs nothing before version 7 (" +
               std::to_string(version) + "000)";
    return "";
}

// The program that opens documents of extension; returns its path ("" for
// none or when the probe could not be asked). With warnings, what stands in
// the installation's way is one; word tells Word's program from Word Pro's.
std::string ReportProgram(const char *extension, LONG (__stdcall *locate)(BSTR *),
                          const char *name, bool word, Warnings *warnings) {
    BSTR result = nullptr;
    LONG code = locate(&result);
    std::string path = Bytes(result);
    SysFreeString(result);
    if (code != 0) {
        Say("  %-6s %s = %ld: %s", extension, name, static_cast<long>(code),
                    code == QOR_PROBE_FAILED
                        ? ("no probe file could be made in " + ProbeFolder()).c_str()
                        : "the program's path has no ANSI spelling and no short name");
        return "";
    }
    if (path.empty()) {
        Say("  %-6s no program is associated", extension);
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
    std::string trouble = ProgramTrouble(word, path, version);
    if (warnings != nullptr && !trouble.empty())
        warnings->Add("the program for " + std::string(extension) + " files, " + path + ", " +
                      trouble);
    return path;
}

// The add-in file beside Word's program: there to be copied, and of Word's
// bitness, since Word loads no add-in DLL of the other.
void ReportAddInMachine(const std::string &word, const std::string &add_in, Warnings &warnings) {
    if (IsMissing(add_in)) {
        Say("  add-in %s", add_in.c_str());
        Say("         missing");
        warnings.Add("the add-in " + add_in +
                     " is missing: QorIntegrateWord has nothing to copy (Install=2)");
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
                     ": Word loads no add-in DLL of the other bitness");
}

// Why the installation refuses a folder text, for the status of its read
// (reported as RegRead=<code in hexadecimal>).
std::string WhyRefused(LONG code) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "RegRead=%lX", static_cast<unsigned long>(code));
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
    return why + ": " + entry;
}

// Why the installation for Word 2000 and later copies nowhere: the user's
// Word folder was there (app_data, with its backslash, "" for none), so the
// folder joined with the Startup name failed; or PROGRAMDIR stood in.
std::string WhyNowhere(LONG code, const std::string &app_data) {
    const bool word_folder =
        !app_data.empty() && (app_data + "Microsoft\\Word\\").size() < qor::kTextCapacity;
    return (word_folder ? "the user's Word folder joined with the Startup name: "
                        : app_data.empty() ? "no application-data folder, and PROGRAMDIR: "
                                           : "the user's Word folder passes 255 characters, and "
                                             "PROGRAMDIR: ") +
           WhyRefused(code);
}

// word_version: the major version of the program for .doc files (0 for
// none): the installation reads only that version's keys.
void ReportOptionsKeys(LONG word_version, Warnings &warnings) {
    // The machine-wide keys are where the 32-bit installers of these Word
    // versions wrote them: the registry's 32-bit view, as the DLL reads it
    // (32-bit Windows has that view only).
    struct Target {
        HKEY hive;
        REGSAM view;
        const char *hive_name, *who, *word7, *word97;
    } targets[] = {
        {HKEY_USERS, 0, "HKEY_USERS", "1 default user",
         ".Default\\Software\\Microsoft\\Word\\7.0\\Options",
         ".Default\\Software\\Microsoft\\Office\\8.0\\Word\\Options"},
        {HKEY_CURRENT_USER, 0, "HKEY_CURRENT_USER", "2 current user",
         "Software\\Microsoft\\Word\\7.0\\Options", "Software\\Microsoft\\Office\\8.0\\Word\\Options"},
        {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "HKEY_LOCAL_MACHINE", "3 new users",
         "Software\\Microsoft\\Word\\7.0\\New User Settings\\Options",
         "Software\\Microsoft\\Office\\8.0\\New User Settings\\Word\\Options"},
    };
    SayBlank();
    Say("Word 7 and Word 97: STARTUP-PATH of the options keys");
    for (const Target &t : targets) {
        Say("  %s", t.who);
        for (const char *key : {t.word97, t.word7}) {
            Read r = ReadValue(t.hive, key, "STARTUP-PATH", t.view);
            Say("    %s\\%s", t.hive_name, key);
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
                warnings.Add(std::string("the STARTUP-PATH of ") + t.hive_name + "\\" + key +
                         " is refused: " + why + ", the installation copies nowhere for target " +
                         std::string(t.who, 1));
        }
    }
    warnings.EndSection();
}

// Word 2000 and later: where the installation copies the add-in, and the
// folder Word loads add-ins from: a policy's STARTUP-PATH before the user's
// own, and only without either the default, which the installation uses.
void ReportOffice(const std::string &app_data, Warnings &warnings) {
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
        std::string note;
        std::string name = StartupName(base + "\\Common\\General", &note);
        Read program_dir = ReadValue(HKEY_CURRENT_USER, base + "\\Word\\Options", "PROGRAMDIR");
        Say("  Office %s", release.c_str());
        Say("    Common\\General Startup: %s",
            note.empty() ? ("\"" + name + "\"").c_str() : note.c_str());
        Say("    Word\\Options PROGRAMDIR: %s", Describe(program_dir).c_str());
        // The library's own routine: the user's Word folder whenever it
        // fits, else PROGRAMDIR; the name where the path stays within 255
        // characters; the folder texts held to their rule.
        char found[qor::kTextCapacity];
        qor::StartupFolderSteps steps;
        const LONG code = qor::FindWordStartupFolder(version, found, steps);
        if (code != 0) {
            const std::string why = WhyNowhere(code, app_data);
            Say("    the installation copies nowhere: %s", why.c_str());
            warnings.Add("Word " + release + ": the installation copies nowhere (" + why + ")");
            continue;
        }
        const std::string folder = found;
        Say("    the installation copies into: %s (%s)", folder.c_str(),
            FolderExists(folder) ? "exists" : "missing: the copy would fail with 3");

        std::string policy_key = "Software\\Policies\\Microsoft\\Office\\" + release +
                                 "\\Word\\Options";
        std::string user_key = base + "\\Word\\Options";
        std::string policy = StartupPath(ReadValue(HKEY_CURRENT_USER, policy_key, "STARTUP-PATH"));
        std::string user = StartupPath(ReadValue(HKEY_CURRENT_USER, user_key, "STARTUP-PATH"));
        // Word's own default is its folder with the name, also where the
        // installation left the name out for the length.
        std::string loads = folder, source = "the default";
        if (!name.empty() && folder.size() + name.size() >= 256) loads = folder + name;
        if (!policy.empty()) {
            loads = policy;
            source = "the policy's STARTUP-PATH, HKEY_CURRENT_USER\\" + policy_key;
        } else if (!user.empty()) {
            loads = user;
            source = "the user's STARTUP-PATH, HKEY_CURRENT_USER\\" + user_key;
        }
        Say("    Word loads add-ins from: %s (%s)", loads.c_str(), source.c_str());
        if (!SameFolder(loads, folder))
            warnings.Add("Word " + release + " loads add-ins from " + loads + " (" + source +
                         "), not from " + folder +
                         ": the add-in would be copied where Word does not look");
    }
    if (!any) Say("  no Office settings of version 9 or later for this user");
    warnings.EndSection();
}

// The copies that the Word installers recorded for file in one settings
// file: whether each is there, its size, and whether another program holds
// it open (what a copy over it would meet as "InUse").
void ReportRecordsIn(const SettingsFile &settings, const char *file, Warnings &warnings) {
    SayBlank();
    Say("Recorded copies of %s (%s%s)", file, settings.path.c_str(),
        settings.virtual_store ? ", the user's VirtualStore copy" : "");
    std::vector<Record> records = ReadRecords(settings.path, file);
    if (records.empty()) Say("  no destination records");
    for (const Record &record : records) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(record.path.c_str(), GetFileExInfoStandard, &data)) {
            Say("  %-8s %s: missing", record.key.c_str(), record.path.c_str());
            warnings.Add(record.path + ", recorded as " + record.key + ", is missing");
            continue;
        }
        unsigned long long size =
            (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        // Shares nothing, so it fails while any other program has the file
        // open; closed at once.
        HANDLE probe = CreateFileA(record.path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   0, nullptr);
        DWORD error = probe == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
        Say("  %-8s %s: %llu bytes%s", record.key.c_str(), record.path.c_str(), size,
                    error == ERROR_SHARING_VIOLATION ? ", held open by another program" : "");
        if (error == ERROR_SHARING_VIOLATION)
            warnings.Add(record.path + " is held open by another program: a copy over it would "
                         "fail (Install=InUse20)");
    }
    warnings.EndSection();
}

// The records of the add-in installed from source, each settings file that
// may hold them in a section of its own.
void ReportRecords(const std::string &source, const char *file, Warnings &warnings) {
    std::string why_not;
    const std::vector<SettingsFile> files = FindSettingsFiles(source, &why_not);
    for (const SettingsFile &settings : files) ReportRecordsIn(settings, file, warnings);
    // Records there may be left out: a warning, in the last section shown.
    if (!why_not.empty()) {
        warnings.Add(why_not);
        warnings.EndSection();
    }
}

void ReportWordPro(Warnings &warnings) {
    const std::string release = "Software\\Lotus\\WordPro\\97.0";
    SayBlank();
    Say("Lotus Word Pro: HKEY_CURRENT_USER\\%s", release.c_str());
    const std::string paths = release + "\\lwpuser.ini\\InstalledPaths";
    for (const char *name : {"LWPSCRIPTSDIR", "LWPICONDIR"})
        Say("  %-14s %s", name, Describe(ReadValue(HKEY_CURRENT_USER, paths, name)).c_str());
    HKEY k;
    // Where Word Pro is set up, the scripts folder as the installation reads it.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, paths.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
        char folder[qor::kTextCapacity];
        const LONG code = ReadScriptsFolder(k, folder);
        RegCloseKey(k);
        if (code != 0) {
            const std::string why = WhyRefused(code);
            Say("  the installation stops at step 6: LWPSCRIPTSDIR %s", why.c_str());
            warnings.Add("Word Pro's LWPSCRIPTSDIR is refused (" + why +
                         "): QorIntegrateLotusWordPro stops at step 6, copying nothing");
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
    ReportOffice(code == 0 ? app_data : "", warnings);
    if (file != nullptr) ReportRecords(source, file, warnings);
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
