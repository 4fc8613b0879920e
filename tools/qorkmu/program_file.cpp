// What support needs to know of a program file: its machine, its version
// numbers, why it gives no version, and which QorKmu01.dll this process
// bound.
#include <cstdio>
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "environment/probe_folder.h"
#include "environment/version_library.h"
#include "frame/ansi_path.h"
#include "frame/capacities.h"
#include "frame/resources.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

#define QORKMU_TEXT(x) #x
#define QORKMU_NUMBER(x) QORKMU_TEXT(x)

// The machine field of a PE image's file header, read from its first bytes.
Machine MachineOf(const IMAGE_DOS_HEADER &dos, const IMAGE_NT_HEADERS *nt, WORD *number) {
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || nt->Signature != IMAGE_NT_SIGNATURE)
        return Machine::kNotProgram;
    *number = nt->FileHeader.Machine;
    if (*number == IMAGE_FILE_MACHINE_I386) return Machine::k32Bit;
    if (*number == IMAGE_FILE_MACHINE_AMD64) return Machine::k64Bit;
    return Machine::kOther;
}

Machine MachineOfFile(HANDLE opened, WORD *number, WORD *characteristics) {
    qor::FileHandle file(opened);
    if (!file.held()) return Machine::kUnreadable;
    IMAGE_DOS_HEADER dos = {};
    IMAGE_NT_HEADERS nt = {};
    DWORD got = 0;
    // The signature and the file header; the optional header is not needed.
    const DWORD wanted = sizeof nt.Signature + sizeof nt.FileHeader;
    bool read = ReadFile(file.get(), &dos, sizeof dos, &got, nullptr) && got == sizeof dos &&
                dos.e_magic == IMAGE_DOS_SIGNATURE && dos.e_lfanew > 0 &&
                SetFilePointer(file.get(), dos.e_lfanew, nullptr, FILE_BEGIN) ==
                    DWORD(dos.e_lfanew) &&
                ReadFile(file.get(), &nt, wanted, &got, nullptr) && got == wanted;
    if (!read) return Machine::kNotProgram;
    *characteristics = nt.FileHeader.Characteristics;
    return MachineOf(dos, &nt, number);
}

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string Dotted(DWORD most, DWORD least) {
    char text[64];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(most)),
                  static_cast<unsigned long>(LOWORD(most)),
                  static_cast<unsigned long>(HIWORD(least)),
                  static_cast<unsigned long>(LOWORD(least)));
    return text;
}

}  // namespace

const char kToolVersion[] = QORKMU_NUMBER(QORKMU01_VERSION_MAJOR) "." QORKMU_NUMBER(
    QORKMU01_VERSION_MINOR) "." QORKMU_NUMBER(QORKMU01_VERSION_BUILD) "." QORKMU_NUMBER(QORKMU01_VERSION_REVISION);

bool IsMissing(const std::string &path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

Machine ReadMachine(const std::string &path, WORD *number) {
    WORD characteristics = 0;
    return MachineOfFile(CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                     0, nullptr),
                         number, &characteristics);
}

Machine ReadMachine(const std::wstring &path, WORD *number, WORD *characteristics) {
    return MachineOfFile(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                     0, nullptr),
                         number, characteristics);
}

Machine OwnMachine() { return sizeof(void *) == 8 ? Machine::k64Bit : Machine::k32Bit; }

bool IsWindows64() {
#ifdef _WIN64
    return true;
#else
    using IsWow64Call = BOOL(WINAPI *)(HANDLE, PBOOL);
    // Looked up: Windows before XP SP2 has no such function (and one view).
    const FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process");
    const auto is_wow64 = reinterpret_cast<IsWow64Call>(reinterpret_cast<void (*)()>(found));
    BOOL wow64 = FALSE;
    return is_wow64 != nullptr && is_wow64(GetCurrentProcess(), &wow64) && wow64;
#endif
}

std::string DescribeMachine(Machine machine, WORD number) {
    switch (machine) {
    case Machine::kUnreadable: return "not readable";
    case Machine::kNotProgram: return "not a program file";
    case Machine::k32Bit: return "32-bit";
    case Machine::k64Bit: return "64-bit";
    case Machine::kOther: break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "machine 0x%04X", number);
    return text;
}

FixedVersion ReadFixedVersion(const std::string &path) {
    FixedVersion version;
    qor::VersionLibrary library;
    DWORD handle = 0;
    DWORD size = library.loaded() ? library.InfoSize(path.c_str(), &handle) : 0;
    if (size == 0) {
        version.why_none = library.loaded() ? "no version resource" : "version.dll did not load";
        return version;
    }
    version.resource = true;
    std::vector<char> block(size);
    void *value = nullptr;
    UINT length = 0;
    if (!library.Info(path.c_str(), handle, size, block.data()) ||
        !library.QueryValue(block.data(), "\\", &value, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        version.why_none = "the version resource holds no fixed file information";
        return version;
    }
    const auto *info = static_cast<const VS_FIXEDFILEINFO *>(value);
    version.file = Dotted(info->dwFileVersionMS, info->dwFileVersionLS);
    version.product = Dotted(info->dwProductVersionMS, info->dwProductVersionLS);
    return version;
}

std::string WhyNoVersion(const std::string &path) {
    if (IsMissing(path)) return "the file is missing";
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        return "the file cannot be looked at: " + SystemMessage(LONG(error)) + " (error " +
               std::to_string(error) + ")";
    }
    if (!ReadFixedVersion(path).resource) return "the file has no version resource";
    return "its version resource states no major version above 0";
}

std::string ProbeFolder() {
    char folder[qor::kTempFolderCapacity];
    qor::FindProbeFolder(folder);
    return folder;
}

std::string AnsiFromWide(const std::wstring &path) {
    char spelled[qor::kTextCapacity * 4];
    if (qor::AnsiPathFromWide(path.c_str(), spelled) == 0) return spelled;
    // Only to name it in a message.
    return WithStandIns(path);
}

std::string WithStandIns(const std::wstring &text) {
    if (text.empty()) return "";
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) return "";
    std::string shown(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(text.size()), &shown[0], size, nullptr,
                        nullptr);
    return shown;
}

LoadedLibrary DescribeLoadedLibrary() {
    LoadedLibrary library;
    HMODULE module = BoundLibrary();
    if (module == nullptr) return library;
    // The full path in UTF-16, then in a form this program's ANSI output
    // spells: the short name where the code page cannot.
    wchar_t wide[32768];
    DWORD n = GetModuleFileNameW(module, wide, 32768);
    char path[qor::kTextCapacity * 4];
    if (n > 0 && n < 32768 && qor::AnsiPathFromWide(wide, path) == 0) library.path = path;
    library.version = library.path.empty() ? "" : ReadFixedVersion(path).file;
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(module);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(
        reinterpret_cast<const BYTE *>(module) + dos->e_lfanew);
    WORD number = 0;
    library.bitness = DescribeMachine(MachineOf(*dos, nt, &number), number);
    return library;
}

std::string LibraryLine() {
    LoadedLibrary library = DescribeLoadedLibrary();
    std::string path = library.path.empty() ? "(a path this code page cannot spell)" : library.path;
    std::string version =
        library.version.empty() ? "no version resource" : "version " + library.version;
    return "library: " + path + " (" + version + ", " + library.bitness + ")";
}

}  // namespace qorkmu
