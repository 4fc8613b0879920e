// Wall time per operation of every export that does not wait, measured
// beside the bare sequence of Win32 calls that the export must make, written
// out here: the same platform calls with the same arguments (texts and paths
// composed once beforehand), none of the library's own text work. Within
// each round export and bare alternate in short blocks, so that both see the
// same machine; the table gives the medians over the rounds. Also: the DLL's
// size and the time of a fresh load. QorSendPasteToClass waits on purpose;
// paste_bench measures it. Optional argument: the rounds (20 at least).
#include <windows.h>
#include <oleauto.h>
#include <shellapi.h>
#include <shlobj.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/window_tree.h"

namespace {

// ---------------------------------------------------------------- timing

LONGLONG Ticks() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

double Microseconds(LONGLONG ticks) {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    return double(ticks) * 1e6 / frequency;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int g_rounds = 21;
const double kRoundTargetUs = 50000;  // per side and round
const double kFastUs = 250;           // below this per operation: 200 at least
const int kFastMinimum = 200;
const double kBlockTargetUs = 2000;   // export and bare alternate this often

struct Row {
    std::string name;
    double export_us = 0, bare_us = 0;
    int ops = 0;
};
std::vector<Row> g_rows;
std::vector<std::string> g_notes;

template <typename F> LONGLONG Run(int ops, F &f) {
    LONGLONG t0 = Ticks();
    for (int i = 0; i < ops; i++) f();
    return Ticks() - t0;
}

// Warms both up and picks the operations per round from the export's own
// pace. A round is split into short blocks (about 2 ms each) of export and
// bare in turn, the order swapped from block to block, so that both sides
// of a round meet the same state of the machine (under Wine every call
// waits on the wineserver, whose latency shifts from one moment to the
// next); each side's round time is the sum of its blocks.
template <typename E, typename B> void Measure(const std::string &name, E exp, B bare) {
    for (int i = 0; i < 2; i++) {
        exp();
        bare();
    }
    int n = 1;
    LONGLONG t;
    for (;;) {
        t = Run(n, exp);
        if (Microseconds(t) >= 5000 || n >= (1 << 20)) break;
        n *= 2;
    }
    double estimate = Microseconds(t) / n;
    int ops = std::max(1, int(kRoundTargetUs / estimate + 0.5));
    if (estimate < kFastUs) ops = std::max(ops, kFastMinimum);
    int block = std::max(1, std::min(ops, int(kBlockTargetUs / estimate + 0.5)));
    int blocks = (ops + block - 1) / block;
    ops = blocks * block;

    std::vector<double> e, b;
    for (int r = 0; r < g_rounds; r++) {
        LONGLONG te = 0, tb = 0;
        for (int k = 0; k < blocks; k++) {
            if ((r + k) % 2 == 0) {
                te += Run(block, exp);
                tb += Run(block, bare);
            } else {
                tb += Run(block, bare);
                te += Run(block, exp);
            }
        }
        e.push_back(Microseconds(te) / ops);
        b.push_back(Microseconds(tb) / ops);
    }
    Row row;
    row.name = name;
    row.export_us = Median(e);
    row.bare_us = Median(b);
    row.ops = ops;
    g_rows.push_back(row);
    std::fprintf(stderr, "  measured %s\n", name.c_str());
}

void Note(const std::string &text) { g_notes.push_back(text); }

// Checks before a measurement that the export and the bare sequence did the
// same thing; a mismatch is printed, the case is still measured.
void Check(const std::string &what, bool ok, const std::string &detail = "") {
    if (!ok) Note("CHECK FAILED: " + what + (detail.empty() ? "" : " (" + detail + ")"));
}

// ---------------------------------------------------------------- helpers

std::string Bytes(BSTR s) {
    return s ? std::string(reinterpret_cast<const char *>(s), SysStringByteLen(s)) : "<null>";
}

std::string Fixture(const char *name) {
    return qor::BesideProgram((std::string("fixtures\\") + name).c_str());
}

// The application-data folder as the shell reports it (set-up only).
std::string ShellAppData() {
    LPITEMIDLIST items = nullptr;
    char folder[MAX_PATH] = "";
    if (SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &items) == S_OK)
        SHGetPathFromIDListA(items, folder);
    if (items) CoTaskMemFree(items);
    return folder;
}

template <typename Fn> void Get(HMODULE dll, const char *name, Fn *fn) {
    FARPROC p = GetProcAddress(dll, name);
    if (p == nullptr) {
        std::printf("QorKmu01.dll has no export %s\n", name);
        std::exit(1);
    }
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void *>(p));
}

struct Exports {
    decltype(&QorCopyFile) copy_file;
    decltype(&QorGetTrueVersion) true_version;
    decltype(&QorGetUserDataPath) user_data_path;
    decltype(&QorGetUserDataPathA) user_data_path_a;
    decltype(&QorGetWindowsLanguage) language;
    decltype(&QorLocateWord) locate_word;
    decltype(&QorLocateLotusWordPro) locate_word_pro;
    decltype(&QorQueryClass) query_class;
    decltype(&QorQueryClassA) query_class_a;
    decltype(&QorQueryTitleClass) query_title_class;
    decltype(&QorIntegrateWord) integrate_word;
    decltype(&QorIntegrateLotusWordPro) integrate_word_pro;
};

Exports Load(HMODULE dll) {
    Exports x;
    Get(dll, "QorCopyFile", &x.copy_file);
    Get(dll, "QorGetTrueVersion", &x.true_version);
    Get(dll, "QorGetUserDataPath", &x.user_data_path);
    Get(dll, "QorGetUserDataPathA", &x.user_data_path_a);
    Get(dll, "QorGetWindowsLanguage", &x.language);
    Get(dll, "QorLocateWord", &x.locate_word);
    Get(dll, "QorLocateLotusWordPro", &x.locate_word_pro);
    Get(dll, "QorQueryClass", &x.query_class);
    Get(dll, "QorQueryClassA", &x.query_class_a);
    Get(dll, "QorQueryTitleClass", &x.query_title_class);
    Get(dll, "QorIntegrateWord", &x.integrate_word);
    Get(dll, "QorIntegrateLotusWordPro", &x.integrate_word_pro);
    return x;
}

// ------------------------------------------------- bare platform sequences

// The version read of QorGetTrueVersion for a file whose first translation
// is 0409/04E4 (every fixture used here): the ProductVersion is found first.
const char kTranslationPath[] = "\\VarFileInfo\\Translation";
const char kProductVersionPath[] = "\\StringFileInfo\\040904E4\\ProductVersion";

// The export takes the version functions from the system folder's
// version.dll, loaded by its full path for the call: so does this.
LONG BareVersion(const char *file) {
    char path[MAX_PATH];
    UINT n = GetSystemDirectoryA(path, MAX_PATH - 16);
    if (n == 0 || n >= MAX_PATH - 16) return 0;
    lstrcpyA(path + n, "\\version.dll");
    HMODULE library = LoadLibraryA(path);
    if (library == nullptr) return 0;
    auto entry = [library](const char *name) {
        return reinterpret_cast<void (*)()>(GetProcAddress(library, name));
    };
    auto info_size = reinterpret_cast<decltype(&GetFileVersionInfoSizeA)>(
        entry("GetFileVersionInfoSizeA"));
    auto info = reinterpret_cast<decltype(&GetFileVersionInfoA)>(entry("GetFileVersionInfoA"));
    auto query = reinterpret_cast<decltype(&VerQueryValueA)>(entry("VerQueryValueA"));
    LONG version = 0;
    DWORD handle = 0;
    DWORD size = info_size(file, &handle);
    void *block = size != 0 ? HeapAlloc(GetProcessHeap(), 0, size) : nullptr;
    if (block != nullptr && info(file, handle, size, block)) {
        void *value;
        UINT length;
        if (query(block, kTranslationPath, &value, &length) &&
            query(block, kProductVersionPath, &value, &length))
            version = atol(static_cast<const char *>(value));
    }
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
    FreeLibrary(library);
    return version;
}

// The result string's two steps: emptied first, the text stored at the end.
void BareEmpty(BSTR *slot) {
    SysFreeString(*slot);
    *slot = SysAllocStringByteLen(nullptr, 0);
}
void BareStore(BSTR *slot, const std::string &text) {
    SysFreeString(*slot);
    *slot = SysAllocStringByteLen(text.c_str(), UINT(text.size()));
}

HRESULT BareAppData(char folder[MAX_PATH]) {
    LPITEMIDLIST items = nullptr;
    HRESULT lookup = SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &items);
    if (lookup != S_OK) return lookup;
    folder[0] = '\0';
    SHGetPathFromIDListA(items, folder);
    CoTaskMemFree(items);
    return lookup;
}

struct BareSearch {
    HWND found;
    const char *wanted;
};

BOOL CALLBACK BareFindClass(HWND window, LPARAM param) {
    BareSearch *search = reinterpret_cast<BareSearch *>(param);
    char name[100];
    if (GetClassNameA(window, name, sizeof name) <= 0) return TRUE;
    if (std::strcmp(name, search->wanted) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

HWND BareDescendant(HWND parent, const char *wanted) {
    BareSearch search = {nullptr, wanted};
    if (EnumChildWindows(parent, BareFindClass, reinterpret_cast<LPARAM>(&search))) return nullptr;
    return search.found;
}

// The window's text into a result string, as QorQueryClass hands it back.
void BareTextResult(HWND window, BSTR *slot) {
    char text[256];
    text[0] = '\0';
    int n = GetWindowTextA(window, text, sizeof text);
    SysFreeString(*slot);
    *slot = SysAllocStringByteLen(text, UINT(n));
}

// ------------------------------------------------------------------ cases

void CopyFileCase(const Exports &x, const qor::TempFolder &temp) {
    std::string source = temp.MakeFolder("copy\\from");
    std::string destination = temp.MakeFolder("copy\\to");
    temp.WriteFile("copy\\from\\bench.dat", std::string(1024, 'c'));
    const std::string from = source + "\\bench.dat", to = destination + "\\bench.dat";
    Check("QorCopyFile", x.copy_file("bench.dat", source.c_str(), destination.c_str()) == 0);
    Measure(
        "QorCopyFile",
        [&] { return x.copy_file("bench.dat", source.c_str(), destination.c_str()); },
        [&] { return CopyFileA(from.c_str(), to.c_str(), FALSE) ? 0 : LONG(GetLastError()); });
}

void VersionCase(const Exports &x) {
    const std::string file = Fixture("ver_word97.exe");
    LONG v = x.true_version(file.c_str());
    Check("QorGetTrueVersion = 8", v == 8 && BareVersion(file.c_str()) == 8,
          "export " + std::to_string(v) + ", bare " + std::to_string(BareVersion(file.c_str())));
    Measure(
        "QorGetTrueVersion", [&] { return x.true_version(file.c_str()); },
        [&] { return BareVersion(file.c_str()); });
}

void UserDataPathCases(const Exports &x) {
    const std::string expected = ShellAppData() + "\\";
    BSTR e = nullptr, b = nullptr;
    Check("QorGetUserDataPath", x.user_data_path(&e) == 0 && Bytes(e) == expected, Bytes(e));
    Measure(
        "QorGetUserDataPath", [&] { return x.user_data_path(&e); },
        [&] {
            char folder[MAX_PATH];
            BareEmpty(&b);
            HRESULT lookup = BareAppData(folder);
            BareStore(&b, expected);
            return lookup;
        });
    Check("QorGetUserDataPath bare", Bytes(b) == expected);
    SysFreeString(e);
    SysFreeString(b);

    char buffer[260];
    Check("QorGetUserDataPathA",
          x.user_data_path_a(buffer, sizeof buffer) == 0 && expected == buffer, buffer);
    Measure(
        "QorGetUserDataPathA", [&] { return x.user_data_path_a(buffer, sizeof buffer); },
        [&] {
            char folder[MAX_PATH];
            return BareAppData(folder);
        });
}

void LanguageCase(const Exports &x) {
    BSTR e = nullptr, b = nullptr;
    LONG code = x.language(&e);
    Check("QorGetWindowsLanguage", code == 0 && !Bytes(e).empty(),
          std::to_string(code) + " " + Bytes(e));
    Measure(
        "QorGetWindowsLanguage", [&] { return x.language(&e); },
        [&] {
            char language[40];
            BareEmpty(&b);
            DWORD n = GetProfileStringA("intl", "sLanguage", "enu", language, sizeof language);
            SysFreeString(b);
            b = SysAllocStringByteLen(language, n);
            return n;
        });
    Check("QorGetWindowsLanguage bare", Bytes(b) == Bytes(e), Bytes(b) + " / " + Bytes(e));
    SysFreeString(e);
    SysFreeString(b);
}

void LocateCases(const Exports &x) {
    qor::ScopedKey doc(HKEY_CLASSES_ROOT, ".doc"), lwp(HKEY_CLASSES_ROOT, ".lwp");
    qor::ScopedKey doc_progid(HKEY_CLASSES_ROOT, "QorKmu01Bench.Doc");
    qor::ScopedKey lwp_progid(HKEY_CLASSES_ROOT, "QorKmu01Bench.Lwp");
    if (doc.existed_before() || lwp.existed_before() || doc_progid.existed_before() ||
        lwp_progid.existed_before()) {
        Note("QorLocateWord, QorLocateLotusWordPro: skipped, .doc or .lwp is associated already");
        return;
    }
    struct {
        const char *name, *extension, *progid, *fixture;
        decltype(&QorLocateWord) fn;
    } cases[] = {
        {"QorLocateWord", ".doc", "QorKmu01Bench.Doc", "ver_word97.exe", x.locate_word},
        {"QorLocateLotusWordPro", ".lwp", "QorKmu01Bench.Lwp", "ver_wordpro9.exe",
         x.locate_word_pro},
    };
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const auto set_information = reinterpret_cast<decltype(&NtSetInformationFile)>(
        reinterpret_cast<void *>(
            GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtSetInformationFile")));
    for (const auto &c : cases) {
        const std::string program = Fixture(c.fixture);
        qor::SetRegistryText(HKEY_CLASSES_ROOT, c.extension, "", c.progid);
        qor::SetRegistryText(HKEY_CLASSES_ROOT, std::string(c.progid) + "\\shell\\open\\command",
                             "", "\"" + program + "\" \"%1\"");
        // Any name of the probe's form: the bare side asks as the export does.
        const std::string probe = std::string(temp) + "tmpqorbenchbench0" + c.extension;
        BSTR e = nullptr, b = nullptr;
        Check(c.name, c.fn(&e) == 0 && Bytes(e) == program, Bytes(e));
        auto fn = c.fn;
        Measure(
            c.name, [&] { return fn(&e); },
            [&] {
                char folder[230];
                char found[MAX_PATH];
                BareEmpty(&b);
                GetTempPathA(sizeof folder, folder);
                // Made and closed, asked about, then opened again, told
                // from another file and marked for deletion.
                const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
                BY_HANDLE_FILE_INFORMATION made, seen;
                HANDLE file = CreateFileA(probe.c_str(), DELETE | FILE_READ_ATTRIBUTES, share,
                                          nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr);
                if (file == INVALID_HANDLE_VALUE) return 2;
                GetFileInformationByHandle(file, &made);
                CloseHandle(file);
                found[0] = '\0';
                FindExecutableA(probe.c_str(), nullptr, found);
                file = CreateFileA(probe.c_str(), DELETE | FILE_READ_ATTRIBUTES, share, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
                GetFileInformationByHandle(file, &seen);
                if (seen.nFileIndexLow == made.nFileIndexLow) {
                    FILE_DISPOSITION_INFORMATION disposition = {TRUE};
                    IO_STATUS_BLOCK status;
                    set_information(file, &status, &disposition, sizeof disposition,
                                    FileDispositionInformation);
                }
                CloseHandle(file);
                BareStore(&b, program);
                return 0;
            });
        Check(std::string(c.name) + " bare", Bytes(b) == program);
        WIN32_FIND_DATAA left;
        HANDLE h = FindFirstFileA((std::string(temp) + "tmpqor*").c_str(), &left);
        Check(std::string(c.name) + ": no probe left", h == INVALID_HANDLE_VALUE,
              h == INVALID_HANDLE_VALUE ? "" : left.cFileName);
        if (h != INVALID_HANDLE_VALUE) FindClose(h);
        SysFreeString(e);
        SysFreeString(b);
    }
}

void QueryCases(const Exports &x) {
    const char kTitle[] = "Bench query top";
    const char kText[] = "Text of the bench edit window";
    qor::WindowTree tree({{"QorBenchTop", -1, kTitle},
                          {"QorBenchBar", 0, "bar"},
                          {"QorBenchPane", 0, "pane"},
                          {"QorBenchRuler", 2, "ruler"},
                          {"QorBenchEdit", 2, kText},
                          {"QorBenchStatus", 0, "status"}});
    if (!tree.ok()) {
        Note("QorQueryClass, QorQueryClassA, QorQueryTitleClass: skipped, no window tree");
        return;
    }
    const char kPath[] = "QorBenchTop,QorBenchPane,QorBenchEdit";

    BSTR e = nullptr, b = nullptr;
    Check("QorQueryClass", x.query_class(kPath, &e) == 0 && Bytes(e) == kText, Bytes(e));
    Measure(
        "QorQueryClass", [&] { return x.query_class(kPath, &e); },
        [&] {
            BareEmpty(&b);
            HWND top = FindWindowA("QorBenchTop", nullptr);
            if (top == nullptr) return 2;
            HWND pane = BareDescendant(top, "QorBenchPane");
            if (pane == nullptr) return 3;
            HWND edit = BareDescendant(pane, "QorBenchEdit");
            if (edit == nullptr) return 3;
            BareTextResult(edit, &b);
            return 0;
        });
    Check("QorQueryClass bare", Bytes(b) == kText, Bytes(b));
    SysFreeString(e);
    SysFreeString(b);

    char buffer[256];
    Check("QorQueryClassA",
          x.query_class_a(kPath, buffer, sizeof buffer) == 0 && std::strcmp(buffer, kText) == 0);
    Measure(
        "QorQueryClassA", [&] { return x.query_class_a(kPath, buffer, sizeof buffer); },
        [&] {
            HWND top = FindWindowA("QorBenchTop", nullptr);
            if (top == nullptr) return 2;
            HWND pane = BareDescendant(top, "QorBenchPane");
            if (pane == nullptr) return 3;
            HWND edit = BareDescendant(pane, "QorBenchEdit");
            if (edit == nullptr) return 3;
            GetWindowTextA(edit, buffer, sizeof buffer);
            return 0;
        });

    Check("QorQueryTitleClass", x.query_title_class(kTitle, "QorBenchTop,QorBenchEdit") == 0);
    Measure(
        "QorQueryTitleClass",
        [&] { return x.query_title_class(kTitle, "QorBenchTop,QorBenchEdit"); },
        [&] {
            HWND top = FindWindowA("QorBenchTop", kTitle);
            if (top == nullptr) return 2;
            return BareDescendant(top, "QorBenchEdit") != nullptr ? 0 : 3;
        });
}

struct Position {
    HWND wanted;
    int count, index;
};

BOOL CALLBACK CountUpTo(HWND window, LPARAM param) {
    Position *position = reinterpret_cast<Position *>(param);
    if (window == position->wanted) position->index = position->count;
    position->count++;
    return TRUE;
}

void LargeTreeCase(const Exports &x) {
    const int kDescendants = 10000;
    std::vector<qor::WindowPlan> plans;
    plans.push_back({"QorBenchBigTop", -1, "big"});
    for (int i = 0; i < kDescendants - 1; i++) plans.push_back({"QorBenchBigItem", 0, ""});
    plans.push_back({"QorBenchBigWanted", 0, "the last descendant"});
    LONGLONG t0 = Ticks();
    qor::WindowTree tree(plans);
    double created = Microseconds(Ticks() - t0) / 1e6;
    if (!tree.ok()) {
        Note("QorQueryClass (10,000 windows): skipped, the tree was not made");
        return;
    }
    // Where the wanted window comes in the enumeration: it must be last.
    Position position = {tree.window(kDescendants), 0, -1};
    EnumChildWindows(tree.window(0), CountUpTo, reinterpret_cast<LPARAM>(&position));
    char note[160];
    std::snprintf(note, sizeof note,
                  "10,000 windows: %d descendants enumerated, the wanted one at %d "
                  "(made in %.1f s)",
                  position.count, position.index, created);
    Note(note);
    Check("the wanted window is enumerated last", position.index == position.count - 1);

    const char kPath[] = "QorBenchBigTop,QorBenchBigWanted";
    BSTR e = nullptr, b = nullptr;
    Check("QorQueryClass (10,000 windows)",
          x.query_class(kPath, &e) == 0 && Bytes(e) == "the last descendant", Bytes(e));
    Measure(
        "QorQueryClass (10,000 windows)", [&] { return x.query_class(kPath, &e); },
        [&] {
            BareEmpty(&b);
            HWND top = FindWindowA("QorBenchBigTop", nullptr);
            if (top == nullptr) return 2;
            HWND wanted = BareDescendant(top, "QorBenchBigWanted");
            if (wanted == nullptr) return 3;
            BareTextResult(wanted, &b);
            return 0;
        });
    Check("QorQueryClass (10,000 windows) bare", Bytes(b) == "the last descendant", Bytes(b));
    SysFreeString(e);
    SysFreeString(b);
}

void IntegrateWordCase(const Exports &x, const qor::TempFolder &temp) {
    const char kOffice[] = "Software\\Microsoft\\Office\\9.0";
    const char kGeneral[] = "Software\\Microsoft\\Office\\9.0\\Common\\General";
    const char kShellFolders[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    const char kAddIn[] = "QORADDIN.WLL";
    qor::ScopedKey office(HKEY_CURRENT_USER, kOffice);
    if (office.existed_before()) {
        Note("QorIntegrateWord: skipped, HKCU\\Software\\Microsoft\\Office\\9.0 exists already");
        return;
    }
    // The shell writes the folder it resolved into Shell Folders: put back too.
    qor::SavedValue user_shell_folder(HKEY_CURRENT_USER, qor::kUserShellFolders, "AppData");
    qor::SavedValue shell_folder(HKEY_CURRENT_USER, kShellFolders, "AppData");

    const std::string source = temp.MakeFolder("word\\source");
    temp.WriteFile(std::string("word\\source\\") + kAddIn, "the add-in");
    const std::string app_data = temp.MakeFolder("word\\appdata");
    temp.MakeFolder("word\\appdata\\Microsoft\\Word\\STARTUP");
    user_shell_folder.Set(REG_EXPAND_SZ, app_data.c_str(), DWORD(app_data.size() + 1));
    qor::SetRegistryText(HKEY_CURRENT_USER, kGeneral, "Startup", "STARTUP");

    const std::string word = Fixture("ver_word2000.exe");
    const std::string startup = ShellAppData() + "\\Microsoft\\Word\\STARTUP";
    const std::string from = source + "\\" + kAddIn, to = startup + "\\" + kAddIn;
    const std::string settings = source + "\\KM40.INI";
    const std::string report = "Ver=0009 v9:Install=OK,";

    BSTR e = nullptr, b = nullptr;
    LONG code = x.integrate_word(word.c_str(), source.c_str(), kAddIn, &e);
    char recorded[MAX_PATH];
    GetPrivateProfileStringA("Microsoft Word", "WllDest", "", recorded, sizeof recorded,
                             settings.c_str());
    Check("QorIntegrateWord", code == 0 && Bytes(e) == report && startup == recorded &&
                                  qor::ReadFileText(to) == "the add-in",
          std::to_string(code) + " " + Bytes(e) + " " + recorded);
    Measure(
        "QorIntegrateWord",
        [&] { return x.integrate_word(word.c_str(), source.c_str(), kAddIn, &e); },
        [&] {
            char folder[MAX_PATH];
            char name[60];
            BareEmpty(&b);
            LONG version = BareVersion(word.c_str());
            BareAppData(folder);
            HKEY key;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, kGeneral, 0, KEY_ALL_ACCESS, &key) ==
                ERROR_SUCCESS) {
                DWORD type = REG_NONE, size = sizeof name;
                RegQueryValueExA(key, "Startup", nullptr, &type, reinterpret_cast<BYTE *>(name),
                                 &size);
                RegCloseKey(key);
            }
            // The name again in UTF-16, to see whether the code page spelled it.
            if (RegOpenKeyExA(HKEY_CURRENT_USER, kGeneral, 0, KEY_ALL_ACCESS, &key) ==
                ERROR_SUCCESS) {
                wchar_t wide[257];
                DWORD type = REG_NONE, size = 256 * sizeof(wchar_t);
                RegQueryValueExW(key, L"Startup", nullptr, &type, reinterpret_cast<BYTE *>(wide),
                                 &size);
                RegCloseKey(key);
            }
            LONG copied = CopyFileA(from.c_str(), to.c_str(), FALSE) ? 0 : LONG(GetLastError());
            WritePrivateProfileStringA("Microsoft Word", "WllDest", startup.c_str(),
                                       settings.c_str());
            BareStore(&b, report);
            return version + copied;
        });
    Check("QorIntegrateWord bare", Bytes(b) == report);
    SysFreeString(e);
    SysFreeString(b);
}

const char kLotus[] = "Software\\Lotus";
const char kInstalledPaths[] = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths";
const char kAutoApplication[] = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\AutoApplication";

// The REG_SZ values of AutoApplication in enumeration order (set-up only).
std::vector<std::string> ListedApplications() {
    std::vector<std::string> list;
    HKEY key;
    if (RegOpenKeyA(HKEY_CURRENT_USER, kAutoApplication, &key) != ERROR_SUCCESS) return list;
    for (DWORD i = 0;; i++) {
        char name[300];
        char data[1024];
        DWORD name_size = sizeof name, data_size = sizeof data, type;
        if (RegEnumValueA(key, i, name, &name_size, nullptr, &type,
                          reinterpret_cast<BYTE *>(data), &data_size) != ERROR_SUCCESS)
            break;
        list.push_back(std::string(name) + "=" + std::string(data));
    }
    RegCloseKey(key);
    return list;
}

void IntegrateWordProCases(const Exports &x, const qor::TempFolder &temp) {
    const char kApplication[] = "QORAPP.SMA";
    const char kScript[] = "QORSCRIPT.LSS";
    const char kIcons[] = "C:\\Lotus\\WordPro\\icons";
    qor::ScopedKey lotus(HKEY_CURRENT_USER, kLotus);
    if (lotus.existed_before()) {
        Note("QorIntegrateLotusWordPro: skipped, HKCU\\Software\\Lotus exists already");
        return;
    }
    const std::string source = temp.MakeFolder("wordpro\\source");
    const std::string scripts = temp.MakeFolder("wordpro\\scripts");
    temp.WriteFile(std::string("wordpro\\source\\") + kScript, "the script");
    temp.WriteFile(std::string("wordpro\\source\\") + kApplication, "the application");
    qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR", scripts + "\\");
    qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPICONDIR", kIcons);

    const std::string program = Fixture("ver_wordpro9.exe");
    const std::string from = source + "\\" + kScript, to = scripts + "\\" + kScript;
    const std::string application = source + "\\" + kApplication;
    const std::string report = std::string("Ver=0009 IconDir=") + kIcons;

    BSTR b = nullptr;
    auto bare = [&] {
        char data[256];
        char name[50];
        HKEY word_pro, release, installed, list;
        LONG found = 1;
        BareEmpty(&b);
        LONG version = BareVersion(program.c_str());
        if (RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Lotus\\WordPro", &word_pro) !=
            ERROR_SUCCESS)
            return 2L;
        LONG status = RegOpenKeyA(word_pro, "97.0", &release);
        RegCloseKey(word_pro);
        if (status != ERROR_SUCCESS) return 3L;
        // Each folder is read as ANSI text, then again in UTF-16 to see
        // whether the code page spelled it.
        auto read_folder = [&](const char *value, const wchar_t *wide_value) {
            DWORD type = REG_NONE, size = sizeof data;
            RegQueryValueExA(installed, value, nullptr, &type, reinterpret_cast<BYTE *>(data),
                             &size);
            wchar_t wide[257];
            size = 256 * sizeof(wchar_t);
            RegQueryValueExW(installed, wide_value, nullptr, &type,
                             reinterpret_cast<BYTE *>(wide), &size);
        };
        if (RegOpenKeyA(release, "lwpuser.ini\\InstalledPaths", &installed) == ERROR_SUCCESS) {
            read_folder("LWPSCRIPTSDIR", L"LWPSCRIPTSDIR");
            CopyFileA(from.c_str(), to.c_str(), FALSE);
            read_folder("LWPICONDIR", L"LWPICONDIR");
            RegCloseKey(installed);
        }
        if (RegCreateKeyA(release, "lwpuser.ini\\AutoApplication", &list) == ERROR_SUCCESS) {
            // The list is looked at in turn with the session's other
            // registrations, under the library's named mutex.
            HANDLE turn =
                CreateMutexA(nullptr, FALSE, "Local\\QorKmu01.WordPro.AutoApplication");
            WaitForSingleObject(turn, 5000);
            for (DWORD index = 0;; index++) {
                DWORD name_size = sizeof name, data_size = sizeof data, type = REG_NONE;
                LONG code = RegEnumValueA(list, index, name, &name_size, nullptr, &type,
                                          reinterpret_cast<BYTE *>(data), &data_size);
                if (code != ERROR_SUCCESS) break;
                if (type == REG_SZ && data_size == application.size() + 1 &&
                    std::memcmp(data, application.c_str(), data_size) == 0) {
                    found = 0;
                    break;
                }
            }
            ReleaseMutex(turn);
            CloseHandle(turn);
            RegCloseKey(list);
        }
        RegCloseKey(release);
        BareStore(&b, report);
        return version + found;
    };

    // The first call enters the application; the steady state measured
    // after it finds the application listed and writes nothing.
    auto first_call = [&](const char *name) {
        BSTR e = nullptr;
        LONG code =
            x.integrate_word_pro(program.c_str(), source.c_str(), kApplication, kScript, &e);
        Check(std::string(name) + " first call",
              code == 0 && Bytes(e) == report && qor::ReadFileText(to) == "the script",
              std::to_string(code) + " " + Bytes(e));
        SysFreeString(e);
    };
    auto measure = [&](const char *name, size_t listed) {
        std::vector<std::string> list = ListedApplications();
        if (listed > 1)
            Note(std::to_string(listed - 1) + " values: the application is value " +
                 std::to_string(list.size()) + " of " + std::to_string(list.size()) +
                 " in the enumeration (" + (list.empty() ? std::string() : list.back()) + ")");
        Check(std::string(name) + ": the application is listed last",
              list.size() == listed && list.back() == "Appl" + std::to_string(listed - 1) + "=" +
                                                          application,
              std::to_string(list.size()) + " values, last " +
                  (list.empty() ? std::string("none") : list.back()));
        BSTR e = nullptr;
        Check(std::string(name) + " bare", bare() == 9 && Bytes(b) == report);
        Measure(
            name,
            [&] {
                return x.integrate_word_pro(program.c_str(), source.c_str(), kApplication, kScript,
                                            &e);
            },
            bare);
        Check(std::string(name) + ": nothing written", ListedApplications().size() == listed);
        SysFreeString(e);
    };

    first_call("QorIntegrateLotusWordPro");
    measure("QorIntegrateLotusWordPro", 1);

    // 10,000 values before it; zero-padded names keep the enumeration order
    // (Wine lists values by name) the order of their numbers, so the one the
    // first call adds, Appl10000, comes last.
    const int kListed = 10000;
    RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
    RegDeleteKeyA(HKEY_CURRENT_USER, kAutoApplication);
    HKEY list;
    if (RegCreateKeyA(HKEY_CURRENT_USER, kAutoApplication, &list) != ERROR_SUCCESS) {
        Note("QorIntegrateLotusWordPro (10,000 values): skipped, no AutoApplication key");
        return;
    }
    for (int i = 0; i < kListed; i++) {
        char name[16], data[64];
        std::snprintf(name, sizeof name, "Appl%05d", i);
        std::snprintf(data, sizeof data, "C:\\Lotus\\WordPro\\apps\\tool%05d.sma", i);
        RegSetValueExA(list, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(data),
                       DWORD(std::strlen(data) + 1));
    }
    RegCloseKey(list);
    first_call("QorIntegrateLotusWordPro (10,000 values)");
    measure("QorIntegrateLotusWordPro (10,000 values)", kListed + 1);
    SysFreeString(b);
}

// -------------------------------------------------------- size and loading

void LoadFigures(double *load_free_us, double *load_us, const int rounds) {
    HMODULE h = LoadLibraryA("QorKmu01.dll");  // warm the file cache
    if (h) FreeLibrary(h);
    std::vector<double> pair, load;
    for (int i = 0; i < rounds; i++) {
        LONGLONG t0 = Ticks();
        h = LoadLibraryA("QorKmu01.dll");
        LONGLONG t1 = Ticks();
        if (h) FreeLibrary(h);
        LONGLONG t2 = Ticks();
        pair.push_back(Microseconds(t2 - t0));
        load.push_back(Microseconds(t1 - t0));
    }
    *load_free_us = Median(pair);
    *load_us = Median(load);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1) g_rounds = std::max(20, std::atoi(argv[1]));
    LONGLONG started = Ticks();

    // Fresh loads first, while the process does not hold the DLL yet.
    const int kLoadRounds = 41;
    double load_free_us, load_us;
    LoadFigures(&load_free_us, &load_us, kLoadRounds);
    bool unloaded = GetModuleHandleA("QorKmu01.dll") == nullptr;

    HMODULE dll = LoadLibraryA("QorKmu01.dll");
    if (dll == nullptr) {
        std::printf("QorKmu01.dll did not load\n");
        return 1;
    }
    char dll_path[MAX_PATH];
    GetModuleFileNameA(dll, dll_path, sizeof dll_path);
    WIN32_FILE_ATTRIBUTE_DATA attributes = {};
    GetFileAttributesExA(dll_path, GetFileExInfoStandard, &attributes);
    const Exports x = Load(dll);

    std::string temp_path;
    {
        qor::TempFolder temp;
        temp_path = temp.path();
        CopyFileCase(x, temp);
        VersionCase(x);
        UserDataPathCases(x);
        LanguageCase(x);
        LocateCases(x);
        QueryCases(x);
        IntegrateWordCase(x, temp);
        IntegrateWordProCases(x, temp);
        LargeTreeCase(x);
    }
    Check("the temp folder is removed",
          GetFileAttributesA(temp_path.c_str()) == INVALID_FILE_ATTRIBUTES);

    std::printf("QorKmu01.dll exports: median wall time per operation over %d rounds, in us\n",
                g_rounds);
    std::printf("%-42s %10s %10s %7s %6s\n", "export", "export", "bare", "ratio", "ops");
    for (const Row &r : g_rows)
        std::printf("%-42s %10.2f %10.2f %7.3f %6d\n", r.name.c_str(), r.export_us, r.bare_us,
                    r.export_us / r.bare_us, r.ops);
    std::printf("bare: the same Win32 calls with the same arguments, made directly; ops: "
                "operations\nof each per round; the goal is a ratio of at most 1.05. "
                "QorSendPasteToClass: paste_bench.\n");
    std::printf("DLL: %s, %lu bytes (%.1f KiB)\n", dll_path,
                (unsigned long)attributes.nFileSizeLow, attributes.nFileSizeLow / 1024.0);
    std::printf("load: LoadLibraryA + FreeLibrary of a fresh load, median of %d: %.1f us "
                "(LoadLibraryA alone %.1f us)%s;\n      the system DLLs it imports were loaded "
                "in the process already\n",
                kLoadRounds, load_free_us, load_us, unloaded ? "" : " [NOT UNLOADED]");
    for (const std::string &n : g_notes) std::printf("note: %s\n", n.c_str());
    std::printf("export_bench took %.1f s\n", Microseconds(Ticks() - started) / 1e6);
    FreeLibrary(dll);
    return 0;
}
