// qorkmu: calls any export of QorKmu01.dll from the command line and prints
// its result code and text.
#include "qorkmu.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "frame/path_text.h"

namespace qorkmu {

std::string Bytes(BSTR s) {
    if (s == nullptr) return std::string();
    return std::string(reinterpret_cast<const char *>(s), SysStringByteLen(s));
}

bool IsPlainFileName(const char *command, const char *name) {
    // A trail byte may be 0x5C ("表" is 0x95 0x5C in code page 932): the
    // backslash is looked for by characters; '/', ':' and '.' are below
    // 0x40, never a trail byte.
    if (name[0] != '\0' && qor::LastBackslashAt(name) < 0 && std::strpbrk(name, "/:") == nullptr &&
        std::strstr(name, "..") == nullptr)
        return true;
    std::fprintf(stderr, "qorkmu %s: \"%s\" is not a plain file name (no folder, drive or \"..\")\n",
                 command, name);
    return false;
}

std::string SystemMessage(LONG code) {
    char text[512] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             DWORD(code), 0, text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == '.')) n--;
    return std::string(text, n);
}

namespace {

using Args = std::vector<const char *>;

struct Command {
    const char *name;
    const char *arguments;
    size_t min_args, max_args;
    const char *summary;
    const char *codes;
    int (*run)(const Args &);
    // Whether QorKmu01.dll is loaded before the command runs: version loads
    // it itself, and the removals do not call it.
    bool bind_first = true;
};

// A meaning for each step code of an export; pass-through codes get the
// system's text.
struct Meaning {
    LONG code;
    const char *text;
};

// What an export's codes are beside its step codes: nothing more, the
// system's error codes, or HRESULTs (shown in hexadecimal, as the docs and
// the header write them).
enum class Codes { kSteps, kWin32, kHresult };

std::string Win32Meaning(LONG code) {
    const std::string system = SystemMessage(code);
    return "Win32 error " + std::to_string(code) + (system.empty() ? "" : ": " + system);
}

void PrintCode(const char *export_name, LONG code, const std::vector<Meaning> &steps, Codes kind) {
    std::string meaning;
    for (const Meaning &m : steps)
        if (m.code == code) meaning = m.text;
    // A negative code from an export of Win32 codes is an HRESULT as well.
    const bool hresult =
        code != 0 && (kind == Codes::kHresult || (kind == Codes::kWin32 && code < 0));
    if (meaning.empty() && kind != Codes::kSteps && code != 0)
        meaning = hresult ? SystemMessage(code) : Win32Meaning(code);
    char number[16];
    if (hresult)
        std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(code));
    else
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(code));
    Say("%s = %s%s%s%s", export_name, number, meaning.empty() ? "" : " (", meaning.c_str(),
        meaning.empty() ? "" : ")");
}

void PrintText(const char *label, const std::string &text) {
    Say("%s: \"%s\"", label, text.c_str());
}

int Status(LONG code) { return code == 0 ? kSucceeded : kFailed; }

const std::vector<Meaning> kWindowCodes = {
    {0, "found"},
    {1, "the class path is empty or begins with a comma"},
    {2, "no top-level window of that class (and title)"},
    {3, "no descendant of that class"},
};

// The largest caller buffer the commands make: room for a window text of
// 65,535 characters. The export is handed a buffer of the capacity it is
// told, so a larger capacity is not served.
constexpr long long kLargestCapacity = 65536;

// A capacity up to the largest served: zero and negative ones too, which
// the exports must turn away. Anything else (no number, trailing
// characters, a number past the range) is a bad argument.
LONG ParseCapacity(const Args &a, size_t index, LONG fallback, bool *ok) {
    *ok = true;
    if (a.size() <= index) return fallback;
    char *end = nullptr;
    errno = 0;
    long long value = std::strtoll(a[index], &end, 10);
    *ok = end != a[index] && *end == '\0' && errno == 0 && value >= LONG_MIN &&
          value <= kLargestCapacity;
    if (!*ok)
        std::fprintf(stderr, "qorkmu: \"%s\" is no capacity: a whole number up to %lld\n",
                     a[index], kLargestCapacity);
    return *ok ? LONG(value) : 0;
}

// A caller buffer of the capacity, with guard bytes behind it that must
// stay untouched.
int RunIntoBuffer(LONG capacity, LONG (*call)(char *, LONG, const Args &), const Args &a,
                  const char *export_name, const std::vector<Meaning> &codes, Codes kind) {
    const size_t kGuard = 16;
    const char kFill = '\x5A';
    size_t size = capacity > 0 ? size_t(capacity) : 0;
    std::vector<char> buffer(size + kGuard, kFill);
    LONG code = call(buffer.data(), capacity, a);
    PrintCode(export_name, code, codes, kind);
    const void *end = size > 0 ? std::memchr(buffer.data(), 0, size) : nullptr;
    if (end != nullptr)
        PrintText("buffer", std::string(buffer.data(), static_cast<const char *>(end) - buffer.data()));
    else
        Say("buffer: (not written)");
    for (size_t i = size; i < buffer.size(); i++)
        if (buffer[i] != kFill) {
            Say("the export wrote past byte %lu of the buffer",
                        static_cast<unsigned long>(size));
            return kFailed;
        }
    return Status(code);
}

int CopyFileCommand(const Args &a) {
    LONG code = QorCopyFile(a[0], a[1], a[2]);
    PrintCode("QorCopyFile", code, {{0, "copied"}}, Codes::kWin32);
    return Status(code);
}

// The version numbers and machine that qorkmu reads itself need no
// library: they still show what a file is (a QorKmu01.dll of the other
// bitness, say) where QorGetTrueVersion cannot be called.
int VersionCommand(const Args &a) {
    const bool bound = BindLibrary();
    LONG version = 0;
    if (bound) {
        version = QorGetTrueVersion(a[0]);
        std::string why = version == 0 ? " (" + WhyNoVersion(a[0]) + ")" : "";
        Say("QorGetTrueVersion = %ld%s", static_cast<long>(version), why.c_str());
    }
    if (IsMissing(a[0])) {
        if (!bound) Say("the file is missing");
        return bound ? kFailed : kUsage;
    }
    const FixedVersion fixed = ReadFixedVersion(a[0]);
    const std::string none = "none (" + fixed.why_none + ")";
    Say("file version: %s", fixed.file.empty() ? none.c_str() : fixed.file.c_str());
    Say("product version: %s", fixed.product.empty() ? none.c_str() : fixed.product.c_str());
    WORD number = 0;
    Say("bitness: %s", DescribeMachine(ReadMachine(a[0], &number), number).c_str());
    if (!bound) return kUsage;
    return version != 0 ? kSucceeded : kFailed;
}

// An export whose text comes back as a result string.
int PrintResult(const char *export_name, LONG code, BSTR result, const std::vector<Meaning> &codes,
                Codes kind, const char *label = "result") {
    PrintCode(export_name, code, codes, kind);
    PrintText(label, Bytes(result));
    SysFreeString(result);
    return Status(code);
}

// The codes of both user-data exports beside the shell's own HRESULTs.
std::vector<Meaning> UserDataCodes(const char *too_long) {
    return {{0, "found"},
            {QOR_E_PATH_TOO_LONG, too_long},
            {QOR_E_NO_ANSI_PATH,
             "the code page cannot spell the folder, and it has no short name"}};
}

int UserDataPathCommand(const Args &) {
    BSTR result = nullptr;
    LONG code = QorGetUserDataPath(&result);
    return PrintResult("QorGetUserDataPath", code, result,
                       UserDataCodes("the folder's path passes 254 characters"), Codes::kHresult);
}

int UserDataPathACommand(const Args &a) {
    bool ok;
    LONG capacity = ParseCapacity(a, 0, 260, &ok);
    if (!ok) return kUsage;
    return RunIntoBuffer(
        capacity, [](char *b, LONG c, const Args &) { return QorGetUserDataPathA(b, c); }, a,
        "QorGetUserDataPathA",
        UserDataCodes(capacity < 256 ? "the capacity is under 256"
                                     : "the folder's path passes 254 characters"),
        Codes::kHresult);
}

int LanguageCommand(const Args &) {
    BSTR result = nullptr;
    LONG code = QorGetWindowsLanguage(&result);
    return PrintResult("QorGetWindowsLanguage", code, result, {{0, "found"}}, Codes::kWin32);
}

int IntegrateWordProCommand(const Args &a) {
    BSTR result = nullptr;
    LONG code = QorIntegrateLotusWordPro(a[0], a[1], a[2], a[3], &result);
    return PrintResult("QorIntegrateLotusWordPro", code, result,
              {{0, "the application is in the AutoApplication list"},
               {1, "the program path is empty"},
               {2, "no Software\\Lotus\\WordPro key"},
               {3, "no 97.0 key"},
               {4, "no lwpuser.ini\\InstalledPaths key"},
               {6, "LWPSCRIPTSDIR missing or not REG_SZ"},
               {7, "the script could not be copied"},
               {8, "LWPICONDIR missing or not REG_SZ"},
               {9, "the AutoApplication key could not be opened or created"},
               {10, "the AutoApplication list could not be read or written"}},
              Codes::kSteps, "report");
}

// The version that the report's first entry, "Ver=XXXX", states (the
// export writes it as an unsigned number in hexadecimal); false without it.
bool ReportedVersion(const std::string &report, LONG *version) {
    if (report.compare(0, 4, "Ver=") != 0) return false;
    char *end = nullptr;
    unsigned long value = std::strtoul(report.c_str() + 4, &end, 16);
    if (end == report.c_str() + 4) return false;
    *version = LONG(value);
    return true;
}

// What the report's installation entries say ("installed into 2 of 3
// targets; 1 not installed: 2:Install=InUse20"): the code alone tells only
// whether any target was installed (Word 7 and 97) and the last one's
// error. "" for a report without entries.
std::string InstallOutcome(const std::string &report) {
    std::vector<std::string> entries;
    for (size_t at = report.find(' '); at != std::string::npos; at = report.find(' ', at + 1)) {
        const size_t end = report.find_first_of(" ,", at + 1);
        if (end != std::string::npos && end > at + 1)
            entries.push_back(report.substr(at + 1, end - at - 1));
    }
    if (entries.empty()) return "";
    std::string missed;
    size_t installed = 0;
    for (const std::string &entry : entries) {
        const size_t colon = entry.find(':');
        if (colon != std::string::npos &&
            entry.compare(colon + 1, std::string::npos, "Install=OK") == 0) {
            installed++;
            continue;
        }
        missed += (missed.empty() ? "" : ", ") + entry;
    }
    const size_t count = entries.size();
    std::string outcome = "installed into " + std::to_string(installed) + " of " +
                          std::to_string(count) + (count == 1 ? " target" : " targets");
    if (installed < count)
        outcome += "; " + std::to_string(count - installed) + " not installed: " + missed;
    return outcome;
}

int IntegrateWordCommand(const Args &a) {
    BSTR result = nullptr;
    LONG code = QorIntegrateWord(a[0], a[1], a[2], &result);
    std::string report = Bytes(result);
    LONG version = 0;
    // Word 7, 97 and 2000 on install; any other version installs nothing and
    // comes back as the version times 1000, or QOR_WORD_NO_VERSION for none.
    if (ReportedVersion(report, &version) && version != 7 && version != 8 && version < 9) {
        std::string what = version == 0 ? "nothing installed: " + WhyNoVersion(a[0])
                                         : "unsupported version " + std::to_string(version) +
                                               ": nothing installed";
        Say("QorIntegrateWord = %ld (%s)", static_cast<long>(code), what.c_str());
        PrintText("report", report);
        SysFreeString(result);
        return kFailed;
    }
    // An empty program path gives 2 and no report; with a report, a code is
    // the system's error code of what failed.
    std::string outcome = InstallOutcome(report);
    if (!outcome.empty() && code != 0) outcome += "; " + Win32Meaning(code);
    if (outcome.empty() && code == 0) outcome = "installed";
    std::vector<Meaning> codes = {{code, outcome.c_str()}};
    if (report.empty()) codes = {{2, "the program path is empty"}};
    return PrintResult("QorIntegrateWord", code, result, codes, Codes::kWin32, "report");
}

int LocateCommand(LONG (__stdcall *locate)(BSTR *), const char *name) {
    BSTR result = nullptr;
    LONG code = locate(&result);
    std::string path = Bytes(result);
    std::string no_probe = "no probe file could be made in " + ProbeFolder();
    PrintCode(name, code,
              {{0, path.empty() ? "no program is associated" : "found"}, {2, no_probe.c_str()}},
              Codes::kWin32);
    PrintText("result", path);
    SysFreeString(result);
    // Code 0 with an empty text: the shell was asked and answered that no
    // program is associated. The call did what was asked.
    return Status(code);
}

int LocateWordProCommand(const Args &) {
    return LocateCommand(QorLocateLotusWordPro, "QorLocateLotusWordPro");
}
int LocateWordCommand(const Args &) { return LocateCommand(QorLocateWord, "QorLocateWord"); }

int QueryClassCommand(const Args &a) {
    BSTR result = nullptr;
    LONG code = QorQueryClass(a[0], &result);
    return PrintResult("QorQueryClass", code, result, kWindowCodes, Codes::kSteps);
}

int QueryClassACommand(const Args &a) {
    bool ok;
    LONG capacity = ParseCapacity(a, 1, 256, &ok);
    if (!ok) return kUsage;
    return RunIntoBuffer(
        capacity, [](char *b, LONG c, const Args &x) { return QorQueryClassA(x[0], b, c); }, a,
        "QorQueryClassA", kWindowCodes, Codes::kSteps);
}

int QueryTitleClassCommand(const Args &a) {
    LONG code = QorQueryTitleClass(a[0], a[1]);
    PrintCode("QorQueryTitleClass", code, kWindowCodes, Codes::kSteps);
    return Status(code);
}

// Where the keys went after code 0: the export posts to the top-level
// window itself when the class path names no descendant, or when none of
// that class is below it; asked again here the same way.
std::string PasteTarget(const char *class_path) {
    const char *comma = std::strchr(class_path, ',');
    if (comma == nullptr || comma[1] == '\0') return "Ctrl+V posted to the top-level window";
    const std::string descendant = comma + 1;
    const LONG found = QorQueryTitleClass("", class_path);
    if (found == QOR_OK) return "Ctrl+V posted to the window of class " + descendant;
    if (found == QOR_NO_DESCENDANT)
        return "Ctrl+V posted, but the keys went to the top-level window: no window of class " +
               descendant + " below it";
    return "Ctrl+V posted";
}

int SendPasteCommand(const Args &a) {
    LONG code = QorSendPasteToClass(a[0]);
    const std::string posted = code == 0 ? PasteTarget(a[0]) : "";
    PrintCode("QorSendPasteToClass", code,
              {{0, posted.c_str()},
               {1, "the class path is empty or begins with a comma"},
               {2, "no top-level window of that class"},
               {3, "the system refused to attach to the window's input"},
               {4, "no target window"},
               {5, "the target does not respond: nothing posted"},
               {6, "the target does not accept input from this process (is it elevated?): "
                   "nothing posted"},
               {7, "another paste did not finish within two seconds: nothing posted"}},
              Codes::kSteps);
    return Status(code);
}

int DoctorCommand(const Args &a) {
    if (a.size() == 1) return kUsage;
    return a.empty() ? RunDoctor(nullptr, nullptr) : RunDoctor(a[0], a[1]);
}
int RemoveWordCommand(const Args &a) { return RunRemoveWord(a[0], a[1]); }
int RemoveWordProCommand(const Args &a) { return RunRemoveWordPro(a[0], a[1]); }

const Command kCommands[] = {
    {"copy-file", "FILE SOURCE-FOLDER DESTINATION-FOLDER", 3, 3,
     "copy SOURCE-FOLDER\\FILE to DESTINATION-FOLDER\\FILE (QorCopyFile)",
     "0 copied; else the system's error code (2 no file, 3 no folder, 5 denied, 32 in use, "
     "206 path too long)",
     CopyFileCommand},
    {"version", "PROGRAM", 1, 1, "major version of a program file (QorGetTrueVersion)",
     "the number; 0 when none can be read; also the fixed file and product version and the "
     "bitness, which need no QorKmu01.dll",
     VersionCommand, false},
    {"user-data-path", "", 0, 0, "the user's application-data folder (QorGetUserDataPath)",
     "0 found; else the shell's HRESULT", UserDataPathCommand},
    {"user-data-path-a", "[CAPACITY]", 0, 1,
     "the same into a caller buffer of CAPACITY bytes (at most 65536), default 260 "
     "(QorGetUserDataPathA)",
     "as user-data-path; under 256 returns 0x8007007A and an empty text", UserDataPathACommand},
    {"language", "", 0, 0, "language abbreviation of the Windows settings (QorGetWindowsLanguage)",
     "0 found; else the registry's error code", LanguageCommand},
    {"integrate-word-pro", "PROGRAM SOURCE-FOLDER APPLICATION-FILE SCRIPT-FILE", 4, 4,
     "install the add-in into Lotus Word Pro (QorIntegrateLotusWordPro)",
     "0 done; 1 empty program path; 2-4 a key is missing; 6-8 InstalledPaths; 9-10 the list",
     IntegrateWordProCommand},
    {"integrate-word", "PROGRAM SOURCE-FOLDER FILE", 3, 3,
     "install the add-in into Word's startup folders (QorIntegrateWord)",
     "0 installed; 2 empty program path; a Win32 error code; -1 no version read; version x "
     "1000 for older Words",
     IntegrateWordCommand},
    {"locate-word-pro", "", 0, 0, "the program that opens .lwp files (QorLocateLotusWordPro)",
     "0 asked (an empty text: none associated); 2 no probe file in the temp folder",
     LocateWordProCommand},
    {"locate-word", "", 0, 0, "the program that opens .doc files (QorLocateWord)",
     "as locate-word-pro", LocateWordCommand},
    {"query-class", "CLASS-PATH", 1, 1, "text of the window a class path names (QorQueryClass)",
     "0 found; 1 bad class path; 2 no such top-level window; 3 no such descendant",
     QueryClassCommand},
    {"query-class-a", "CLASS-PATH [CAPACITY]", 1, 2,
     "the same into a caller buffer of CAPACITY bytes (at most 65536), default 256 "
     "(QorQueryClassA)",
     "as query-class", QueryClassACommand},
    {"query-title-class", "TITLE CLASS-PATH", 2, 2,
     "whether the window and descendant exist; TITLE \"\" for any (QorQueryTitleClass)",
     "as query-class", QueryTitleClassCommand},
    {"send-paste", "CLASS-PATH", 1, 1, "post Ctrl+V to the window (QorSendPasteToClass)",
     "0 posted (the label says to which window); 1 bad class path; 2 no such window; "
     "3 attach refused; 4 no target; "
     "5 the target does not respond; 6 input refused; 7 another paste did not finish",
     SendPasteCommand},
    {"doctor", "[SOURCE-FOLDER FILE]", 0, 2,
     "report everything the library looks at here, and what would keep Word from loading the "
     "add-in FILE installed from SOURCE-FOLDER; changes nothing",
     "0 no warning; 1 warnings (each a line \"warning: ...\")", DoctorCommand},
    {"remove-word", "SOURCE-FOLDER FILE", 2, 2,
     "delete FILE from every folder recorded in SOURCE-FOLDER\\KM40.INI (and in its "
     "VirtualStore copy), and those records; never SOURCE-FOLDER\\FILE itself, by any name",
     "0 all removed, or nothing recorded; 1 a copy or record stays (a \"warning: ...\" line "
     "says why when it is kept on purpose)",
     RemoveWordCommand, false},
    {"remove-word-pro", "APPLICATION-PATH SCRIPT-FILE", 2, 2,
     "remove APPLICATION-PATH from Word Pro's AutoApplication list and SCRIPT-FILE from its "
     "scripts folder; never the application file or the script beside it",
     "as remove-word (0 also where Word Pro is not set up)", RemoveWordProCommand, false},
};

void PrintHelp(FILE *to) {
    std::fprintf(to, "usage: qorkmu [--dll PATH] COMMAND [ARGUMENT...]\n"
                     "       qorkmu [--dll PATH] --version\n\n"
                     "--dll PATH: call the QorKmu01.dll at PATH (of qorkmu's bitness), not the one "
                     "beside qorkmu.exe\n\ncommands:\n");
    for (const Command &c : kCommands) {
        std::fprintf(to, "  %s %s\n      %s\n", c.name, c.arguments, c.summary);
        if (c.codes[0] != '\0') std::fprintf(to, "      result: %s\n", c.codes);
    }
    std::fprintf(to, "\nexit status: 0 the call did what was asked (doctor: no warning), 1 it "
                     "reported a failure (doctor: a warning), 2 qorkmu could not run the command "
                     "(bad arguments, no usable QorKmu01.dll)\n");
}

void PrintUsage(const Command &c) {
    std::fprintf(stderr, "usage: qorkmu %s %s\n  %s\n", c.name, c.arguments, c.summary);
}

}  // namespace
}  // namespace qorkmu

int main(int argc, char **argv) {
    using namespace qorkmu;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--dll") == 0) {
        if (argc < 3) {
            std::fprintf(stderr, "usage: qorkmu --dll PATH COMMAND [ARGUMENT...]\n");
            return kUsage;
        }
        ChooseLibrary(argv[2]);
        first = 3;
    }
    if (argc <= first) {
        PrintHelp(stderr);
        return kUsage;
    }
    const char *name = argv[first];
    if (std::strcmp(name, "--version") == 0 && argc == first + 1) {
        Say("qorkmu %s", kToolVersion);
        if (!BindLibrary()) return kUsage;
        Say("%s", LibraryLine().c_str());
        return kSucceeded;
    }
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
        std::strcmp(name, "/?") == 0 || std::strcmp(name, "help") == 0) {
        PrintHelp(stdout);
        return kSucceeded;
    }
    for (const Command &c : kCommands) {
        if (std::strcmp(name, c.name) != 0) continue;
        Args args(argv + first + 1, argv + argc);
        if (args.size() < c.min_args || args.size() > c.max_args) {
            PrintUsage(c);
            return kUsage;
        }
        if (c.bind_first && !BindLibrary()) return kUsage;
        int status = c.run(args);
        // A usage line for bad arguments, not for a library that is no use.
        if (status == kUsage && !LibraryRefused()) PrintUsage(c);
        return status;
    }
    std::fprintf(stderr, "qorkmu: unknown command \"%s\" (qorkmu --help lists them)\n", name);
    return kUsage;
}
