#include "support/wide_names.h"

namespace qor {

const wchar_t kCyrillicName[] = L"\u0414\u043C\u0438\u0442\u0440\u0438\u0439";
const wchar_t kChineseName[] = L"\u5F20\u4F1F";
const wchar_t kLatinName[] = L"Jos\u00E9";
const wchar_t kBestFitName[] = L"\u0141ukasz";

std::wstring MakeWideFolder(const std::wstring &name) {
    CreateDirectoryW(L"C:\\qor_names", nullptr);
    std::wstring folder = L"C:\\qor_names\\" + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string Ansi(const std::wstring &text) {
    char bytes[MAX_PATH * 2];
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    return n > 0 ? bytes : "";
}

std::string ShortAnsi(const std::wstring &path) {
    wchar_t short_name[MAX_PATH];
    DWORD n = GetShortPathNameW(path.c_str(), short_name, MAX_PATH);
    return n > 0 && n < MAX_PATH ? Ansi(short_name) : "";
}

LONG SetRegistryWide(HKEY root, const std::wstring &key, const wchar_t *name,
                     const std::wstring &text, DWORD type) {
    return RegSetKeyValueW(root, key.c_str(), name, type, text.c_str(),
                           DWORD((text.size() + 1) * sizeof(wchar_t)));
}

LONG UseWideAppData(const std::wstring &folder) {
    return SetRegistryWide(HKEY_CURRENT_USER,
                           L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                           L"User Shell Folders",
                           L"AppData", folder, REG_EXPAND_SZ);
}

}  // namespace qor
