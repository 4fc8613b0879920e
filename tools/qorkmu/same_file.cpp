// Whether two paths name one file, however each is spelled: what a removal
// must know before it deletes a file that may be the only copy.
#include <cstdio>
#include <string>
#include <vector>

#include "qorkmu.h"

namespace qorkmu {

namespace {

// A path that call writes as GetFullPathNameW does: it returns the length
// written, or the capacity needed with the terminator, or 0 on failure.
template <typename Call> std::wstring Asked(Call call) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int i = 0; i < 3; i++) {
        DWORD n = call(buffer.data(), DWORD(buffer.size()));
        if (n == 0) return L"";
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(n);
    }
    return L"";
}

std::wstring Upper(std::wstring text) {
    if (!text.empty()) CharUpperBuffW(&text[0], DWORD(text.size()));
    return text;
}

// The volume and the number of the file path opens (links followed);
// false when it cannot be opened.
bool Identity(const std::wstring &path, BY_HANDLE_FILE_INFORMATION *info) {
    // No access right asked for but the attributes, every sharing mode
    // granted: a file another program holds open is still looked at.
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileInformationByHandle(file, info) != 0;
    CloseHandle(file);
    return ok;
}

}  // namespace

std::wstring WideFromAnsi(const std::string &text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 1) return L"";
    std::wstring wide(size_t(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length) != length) return L"";
    wide.resize(size_t(length - 1));
    return wide;
}

std::wstring FullLongPath(const std::wstring &path) {
    if (path.empty()) return L"";
    std::wstring full = Asked([&](wchar_t *b, DWORD n) {
        return GetFullPathNameW(path.c_str(), n, b, nullptr);
    });
    if (full.empty()) return L"";
    std::wstring long_form = Asked([&](wchar_t *b, DWORD n) {
        return GetLongPathNameW(full.c_str(), b, n);
    });
    return long_form.empty() ? full : long_form;
}

bool IsAtOrBelow(const std::wstring &path, std::wstring folder) {
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    if (folder.empty() || path.size() < folder.size()) return false;
    if (Upper(path.substr(0, folder.size())) != Upper(folder)) return false;
    return path.size() == folder.size() || path[folder.size()] == L'\\' ||
           folder.back() == L'\\';
}

bool SameFile(const std::string &a, const std::string &b) {
    return SameFile(WideFromAnsi(a), WideFromAnsi(b));
}

bool SameFile(const std::wstring &a, const std::wstring &b) {
    if (a.empty() || b.empty()) return false;
    std::wstring full_a = Upper(FullLongPath(a));
    std::wstring full_b = Upper(FullLongPath(b));
    if (!full_a.empty() && full_a == full_b) return true;
    // Short names, hard and symbolic links, junctions: the same file all
    // the same.
    BY_HANDLE_FILE_INFORMATION info_a, info_b;
    return Identity(a, &info_a) && Identity(b, &info_b) &&
           info_a.dwVolumeSerialNumber == info_b.dwVolumeSerialNumber &&
           info_a.nFileIndexHigh == info_b.nFileIndexHigh &&
           info_a.nFileIndexLow == info_b.nFileIndexLow;
}

}  // namespace qorkmu
