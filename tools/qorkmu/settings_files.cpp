// Which settings files may hold the Word installers' records: the source
// folder's KM40.INI and, where Windows virtualizes that folder, the user's
// VirtualStore copy of it. doctor and remove-word read the same ones.
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/ansi_path.h"
#include "frame/resources.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

const char kSettingsName[] = "KM40.INI";
const wchar_t kWideSettingsName[] = L"KM40.INI";

// The folders whose files UAC virtualizes for a 32-bit program without a
// manifest. ProgramW6432 is the 64-bit Program Files, which a 32-bit
// program's ProgramFiles does not name on 64-bit Windows.
const wchar_t *const kProtectedVariables[] = {L"ProgramFiles", L"ProgramFiles(x86)",
                                               L"ProgramW6432", L"SystemRoot"};

std::wstring Variable(const wchar_t *name) {
    std::vector<wchar_t> value(MAX_PATH);
    DWORD n = GetEnvironmentVariableW(name, value.data(), DWORD(value.size()));
    if (n >= value.size()) {
        value.resize(n);
        n = GetEnvironmentVariableW(name, value.data(), DWORD(value.size()));
    }
    return n > 0 && n < value.size() ? std::wstring(value.data(), n) : L"";
}

// path's long form without a "\\?\" before its drive or a closing
// backslash after its folders: the form VirtualStore mirrors.
std::wstring PlainLongPath(const std::string &path) {
    std::wstring plain = FullLongPath(WideFromAnsi(path));
    if (plain.compare(0, 4, L"\\\\?\\") == 0 && plain.size() >= 6 && plain[5] == L':')
        plain.erase(0, 4);
    while (plain.size() > 3 && plain.back() == L'\\') plain.pop_back();
    return plain;
}

bool IsProtected(const std::wstring &folder) {
    for (const wchar_t *name : kProtectedVariables) {
        const std::wstring value = Variable(name);
        if (!value.empty() && IsAtOrBelow(folder, FullLongPath(value))) return true;
    }
    return false;
}

// The user's local application-data folder, from the shell (XP sets no
// LOCALAPPDATA variable); 0 or the HRESULT of the failed lookup.
LONG LocalAppData(std::wstring *folder) {
    LPITEMIDLIST received = nullptr;
    const HRESULT lookup = SHGetSpecialFolderLocation(nullptr, CSIDL_LOCAL_APPDATA, &received);
    qor::ItemList items(received);
    if (lookup != S_OK) return LONG(lookup);
    wchar_t path[MAX_PATH] = L"";  // the shell writes up to MAX_PATH characters
    const BOOL read = SHGetPathFromIDListW(items.get(), path);
    path[MAX_PATH - 1] = L'\0';
    if (!read || path[0] == L'\0') return LONG(E_FAIL);
    *folder = path;
    if (folder->back() == L'\\') folder->pop_back();  // a drive's root
    return 0;
}

std::string Hex(LONG code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(code));
    return text;
}

}  // namespace

std::vector<SettingsFile> FindSettingsFiles(const std::string &source, std::string *why_not) {
    why_not->clear();
    std::vector<SettingsFile> files = {{JoinPath(source, kSettingsName), false}};
    const std::wstring folder = PlainLongPath(source);
    if (folder.empty() || !IsProtected(folder)) return files;

    const std::string copy = "the VirtualStore copy of " + files[0].path;
    if (folder.size() < 3 || folder[1] != L':' || folder[2] != L'\\') {
        *why_not = copy + " is not read: the source folder's path has no drive";
        return files;
    }
    std::wstring local;
    const LONG lookup = LocalAppData(&local);
    if (lookup != 0) {
        *why_not = copy + " is not read: the shell gives no local application-data folder (" +
                   Hex(lookup) + ")";
        return files;
    }
    // Below VirtualStore, the folder's path without its drive.
    const std::wstring wide = local + L"\\VirtualStore" + folder.substr(2) +
                              (folder.size() > 3 ? L"\\" : L"") + kWideSettingsName;
    // What the profile service's A functions take.
    char path[MAX_PATH];
    const LONG spelled = qor::AnsiPathFromWide(wide.c_str(), path);
    if (spelled == ERROR_INSUFFICIENT_BUFFER)
        *why_not = copy + " is not read: its path passes " + std::to_string(MAX_PATH - 1) +
                   " bytes";
    else if (spelled != 0)
        *why_not = copy + " is not read: the code page cannot spell its path";
    else
        files.push_back({path, true});
    return files;
}

}  // namespace qorkmu
