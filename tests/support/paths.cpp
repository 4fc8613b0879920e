#include "support/paths.h"

#include <windows.h>
#include <shlobj.h>

namespace qor {

std::string BesideProgram(const char *file_name) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    s.resize(s.find_last_of('\\') + 1);
    return s + file_name;
}

bool IsWindows64() {
#ifdef _WIN64
    return true;
#else
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

bool IsOtherBitness(unsigned long process_id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process_id);
    if (process == nullptr) return false;
    BOOL wow64 = FALSE;
    BOOL asked = IsWow64Process(process, &wow64);
    CloseHandle(process);
    // A 64-bit program's peer runs under WOW64; a 32-bit program's does not.
#ifdef _WIN64
    return asked && wow64;
#else
    return asked && !wow64 && IsWindows64();
#endif
}

const char kUserShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

std::string AppDataFolder() {
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::string FolderOfLength(size_t length) {
    // Two levels, so that no single name passes the file system's limit.
    std::string first = "C:\\qorlong" + std::string(length > 130 ? 120 - 9 : 0, 'a');
    std::string path = first + "\\";
    path += std::string(length - path.size(), 'b');
    for (const std::string &folder : {first, path}) {
        std::wstring wide = L"\\\\?\\" + std::wstring(folder.begin(), folder.end());
        CreateDirectoryW(wide.c_str(), nullptr);  // the long form passes MAX_PATH - 12
    }
    return path;
}

}  // namespace qor
