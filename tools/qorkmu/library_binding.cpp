// QorKmu01.dll, loaded at run time by its full path. qorkmu does not import
// it: without the DLL, or beside one of the other bitness, a program that
// imports it never starts, and the loader names neither the file nor the
// cure. The thirteen exports are defined here, as the header declares them,
// each forwarding to the DLL's own, so that the commands call them as a
// caller does.
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

#include "QorKmu01.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

// In the module definition's order (by ordinal).
enum Export {
    kCopyFile, kGetTrueVersion, kGetUserDataPath, kGetUserDataPathA, kGetWindowsLanguage,
    kIntegrateLotusWordPro, kIntegrateWord, kLocateLotusWordPro, kLocateWord, kQueryClass,
    kQueryClassA, kQueryTitleClass, kSendPasteToClass, kExportCount
};
const char *const kExportNames[kExportCount] = {
    "QorCopyFile",           "QorGetTrueVersion",     "QorGetUserDataPath",
    "QorGetUserDataPathA",   "QorGetWindowsLanguage", "QorIntegrateLotusWordPro",
    "QorIntegrateWord",      "QorLocateLotusWordPro", "QorLocateWord",
    "QorQueryClass",         "QorQueryClassA",        "QorQueryTitleClass",
    "QorSendPasteToClass"};

struct ModuleRelease {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleOwner = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleRelease>;

// Bound once for the process, and kept until it ends.
ModuleOwner g_module;
FARPROC g_exports[kExportCount];
const char *g_option = nullptr;
int g_bound = -1;  // -1 not tried yet, then 0 or 1

const char *KitFolder(Machine machine) {
    return machine == Machine::k64Bit ? "x64\\bin" : "x86\\bin";
}

// The path to load, in full: --dll's made full (a relative path would be
// searched for), or QorKmu01.dll beside qorkmu.exe.
std::wstring LibraryPath() {
    std::wstring path;
    if (g_option != nullptr) {
        const std::wstring given = WideFromAnsi(g_option);
        if (given.empty()) return path;
        wchar_t full[32768];
        const DWORD n = GetFullPathNameW(given.c_str(), 32768, full, nullptr);
        if (n > 0 && n < 32768) path.assign(full, n);
        return path;
    }
    wchar_t own[32768];
    const DWORD n = GetModuleFileNameW(nullptr, own, 32768);
    if (n == 0 || n >= 32768) return path;
    path.assign(own, n);
    path.resize(path.find_last_of(L'\\') + 1);
    return path + L"QorKmu01.dll";
}

std::string SystemReason(DWORD error) {
    const std::string text = SystemMessage(LONG(error));
    return (text.empty() ? "error " : text + " (error ") + std::to_string(error) +
           (text.empty() ? "" : ")");
}

// Why the file at path cannot serve as this qorkmu's library, from what it
// is before the system loads it; "" when it may be loaded. cure receives
// what to do where it is not the general advice.
std::string WhyNotLoadable(const std::wstring &path, std::string *cure) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return "there is no such file";
        return "it cannot be looked at: " + SystemReason(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a folder";
    WORD number = 0, characteristics = 0;
    const Machine machine = ReadMachine(path, &number, &characteristics);
    if (machine == Machine::kUnreadable)
        return "it cannot be read: " + SystemReason(GetLastError());
    if (machine == Machine::kNotProgram) return "it is not a program file, no DLL at all";
    const std::string own = DescribeMachine(OwnMachine(), 0);
    // The system would refuse it with ERROR_BAD_EXE_FORMAT (193), which
    // says nothing of bitness.
    if (machine != OwnMachine()) {
        if (machine == Machine::k32Bit || machine == Machine::k64Bit)
            *cure = ": use the qorkmu.exe of that bitness (the kit's " +
                    std::string(KitFolder(machine)) + "\\qorkmu.exe), or name a " + own +
                    " QorKmu01.dll with --dll PATH";
        return "it is a " + DescribeMachine(machine, number) +
               (characteristics & IMAGE_FILE_DLL ? " DLL" : " program") + ", and this qorkmu is " +
               own;
    }
    if (!(characteristics & IMAGE_FILE_DLL)) return "it is a program (.exe), not a DLL";
    return "";
}

std::string Bind() {
    const std::wstring path = LibraryPath();
    if (path.empty())
        return "qorkmu: cannot form the full path of " +
               std::string(g_option != nullptr ? g_option : "the QorKmu01.dll beside qorkmu.exe");
    const std::string spelled = AnsiFromWide(path);
    const std::string cannot = "qorkmu: cannot use " + spelled + ": ";
    std::string cure = "; qorkmu takes the QorKmu01.dll beside qorkmu.exe, or the one "
                             "--dll PATH names (the kit's " + std::string(KitFolder(OwnMachine())) +
                             "\\QorKmu01.dll for this " + DescribeMachine(OwnMachine(), 0) +
                             " qorkmu)";
    const std::string why = WhyNotLoadable(path, &cure);
    if (!why.empty()) return cannot + why + cure;
    // Its own imports are then looked for beside it, as beside an
    // application that imports it (a full path is required for that). No
    // LOAD_LIBRARY_SEARCH_* flag: Windows XP knows none of them.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ModuleOwner module(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    const DWORD error = GetLastError();
    SetErrorMode(mode);
    if (!module) return cannot + "the system does not load it: " + SystemReason(error) + cure;
    int missing = 0;
    const char *first_missing = nullptr;
    for (int i = 0; i < kExportCount; i++) {
        g_exports[i] = GetProcAddress(module.get(), kExportNames[i]);
        if (g_exports[i] != nullptr) continue;
        if (first_missing == nullptr) first_missing = kExportNames[i];
        missing++;
    }
    if (missing > 0) {
        for (FARPROC &address : g_exports) address = nullptr;
        return cannot + "it lacks " + std::to_string(missing) + " of the " +
               std::to_string(int(kExportCount)) + " exports of QorKmu01.dll (" + first_missing +
               (missing > 1 ? " and more" : "") + "): it is another DLL" + cure;
    }
    g_module = std::move(module);
    return "";
}

template <typename Function> Function Bound(Export which) {
    if (g_exports[which] == nullptr) {
        // A command that calls the library has bound it first.
        std::fprintf(stderr, "qorkmu: %s called before QorKmu01.dll was loaded\n",
                     kExportNames[which]);
        ExitProcess(kUsage);
    }
    // Through void (*)(), which any function pointer converts to and from.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(g_exports[which]));
}

}  // namespace

void ChooseLibrary(const char *dll) { g_option = dll; }

bool BindLibrary() {
    if (g_bound < 0) {
        const std::string why = Bind();
        if (!why.empty()) std::fprintf(stderr, "%s\n", Printable(why).c_str());
        g_bound = why.empty() ? 1 : 0;
    }
    return g_bound == 1;
}

bool LibraryRefused() { return g_bound == 0; }

HMODULE BoundLibrary() { return g_module.get(); }

}  // namespace qorkmu

using qorkmu::Bound;

extern "C" {

LONG __stdcall QorCopyFile(LPCSTR fileName, LPCSTR sourceFolder, LPCSTR destinationFolder) {
    return Bound<decltype(&QorCopyFile)>(qorkmu::kCopyFile)(fileName, sourceFolder,
                                                             destinationFolder);
}
LONG __stdcall QorGetTrueVersion(LPCSTR fileName) {
    return Bound<decltype(&QorGetTrueVersion)>(qorkmu::kGetTrueVersion)(fileName);
}
LONG __stdcall QorGetUserDataPath(BSTR *result) {
    return Bound<decltype(&QorGetUserDataPath)>(qorkmu::kGetUserDataPath)(result);
}
LONG __stdcall QorGetUserDataPathA(LPSTR buffer, LONG capacity) {
    return Bound<decltype(&QorGetUserDataPathA)>(qorkmu::kGetUserDataPathA)(buffer, capacity);
}
LONG __stdcall QorGetWindowsLanguage(BSTR *result) {
    return Bound<decltype(&QorGetWindowsLanguage)>(qorkmu::kGetWindowsLanguage)(result);
}
LONG __stdcall QorIntegrateLotusWordPro(LPCSTR programPath, LPCSTR sourceFolder,
                                        LPCSTR applicationName, LPCSTR scriptName, BSTR *result) {
    return Bound<decltype(&QorIntegrateLotusWordPro)>(qorkmu::kIntegrateLotusWordPro)(
        programPath, sourceFolder, applicationName, scriptName, result);
}
LONG __stdcall QorIntegrateWord(LPCSTR wordPath, LPCSTR sourceFolder, LPCSTR fileName,
                                BSTR *result) {
    return Bound<decltype(&QorIntegrateWord)>(qorkmu::kIntegrateWord)(wordPath, sourceFolder,
                                                                       fileName, result);
}
LONG __stdcall QorLocateLotusWordPro(BSTR *result) {
    return Bound<decltype(&QorLocateLotusWordPro)>(qorkmu::kLocateLotusWordPro)(result);
}
LONG __stdcall QorLocateWord(BSTR *result) {
    return Bound<decltype(&QorLocateWord)>(qorkmu::kLocateWord)(result);
}
LONG __stdcall QorQueryClass(LPCSTR classPath, BSTR *result) {
    return Bound<decltype(&QorQueryClass)>(qorkmu::kQueryClass)(classPath, result);
}
LONG __stdcall QorQueryClassA(LPCSTR classPath, LPSTR buffer, LONG capacity) {
    return Bound<decltype(&QorQueryClassA)>(qorkmu::kQueryClassA)(classPath, buffer, capacity);
}
LONG __stdcall QorQueryTitleClass(LPCSTR title, LPCSTR classPath) {
    return Bound<decltype(&QorQueryTitleClass)>(qorkmu::kQueryTitleClass)(title, classPath);
}
LONG __stdcall QorSendPasteToClass(LPCSTR classPath) {
    return Bound<decltype(&QorSendPasteToClass)>(qorkmu::kSendPasteToClass)(classPath);
}

}  // extern "C"
