#include "support/links.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

namespace qor {

namespace {

bool Exists(const std::string &path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The Unix file system's name of a path of the prefix (ASCII paths only);
// "" on Windows itself.
std::string UnixName(const std::string &path) {
    using UnixNameFn = char *(CDECL *)(LPCWSTR);
    auto unix_name = reinterpret_cast<UnixNameFn>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unix_name == nullptr) return "";
    const std::wstring wide(path.begin(), path.end());
    char *name = unix_name(wide.c_str());
    const std::string text = name != nullptr ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}

// Starts a Unix program (Wine runs it as it is) and waits until done()
// holds: such a process gives no exit status to wait on.
template <typename Done> bool RunUnix(const char *program, std::string command, Done done) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info;
    if (!CreateProcessA(program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    for (int i = 0; i < 500 && !done(); i++) Sleep(10);
    return done();
}

bool UnixSymbolicLink(const std::string &link, const std::string &target) {
    const std::string from = UnixName(target), to = UnixName(link);
    if (from.empty() || to.empty()) return false;
    return RunUnix("Z:\\bin\\ln", "ln -s \"" + from + "\" \"" + to + "\"",
                   [&] { return Exists(link); });
}

// The mount-point reparse data of a junction to target (a full path).
std::vector<BYTE> MountPoint(const std::string &target) {
    const std::wstring substitute = L"\\??\\" + std::wstring(target.begin(), target.end());
    const WORD bytes = WORD(substitute.size() * sizeof(wchar_t));
    // Tag, data length, reserved; then the two names' offsets and lengths,
    // the substitute name and an empty print name, each terminated.
    const WORD data_length = WORD(8 + bytes + 2 + 2);
    std::vector<BYTE> data(8 + data_length, 0);
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    const WORD header[6] = {data_length, 0, 0, bytes, WORD(bytes + 2), 0};
    std::memcpy(data.data(), &tag, 4);
    std::memcpy(data.data() + 4, header, sizeof header);
    std::memcpy(data.data() + 16, substitute.data(), bytes);
    return data;
}

}  // namespace

bool MakeSymbolicLink(const std::string &link, const std::string &target, bool folder) {
    using CreateLinkFn = BOOLEAN(WINAPI *)(LPCSTR, LPCSTR, DWORD);
    auto create = reinterpret_cast<CreateLinkFn>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkA")));
    // 2: SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE, for Windows 10 in
    // developer mode; older ones refuse it, and then need the privilege.
    for (DWORD unprivileged : {DWORD(2), DWORD(0)})
        if (create != nullptr && create(link.c_str(), target.c_str(), (folder ? 1 : 0) | unprivileged) &&
            Exists(link))
            return true;
    return UnixSymbolicLink(link, target);
}

bool MakeJunction(const std::string &link, const std::string &target) {
    if (!CreateDirectoryA(link.c_str(), nullptr)) return false;
    HANDLE folder = CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    bool made = false;
    if (folder != INVALID_HANDLE_VALUE) {
        std::vector<BYTE> data = MountPoint(target);
        DWORD returned = 0;
        made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, data.data(), DWORD(data.size()),
                               nullptr, 0, &returned, nullptr) != 0;
        CloseHandle(folder);
    }
    if (made) return true;
    RemoveDirectoryA(link.c_str());
    return UnixSymbolicLink(link, target);
}

bool RemoveLink(const std::string &link) {
    const std::string unix_name = UnixName(link);
    if (unix_name.empty()) {
        // Windows removes a link, not what it links to.
        DWORD attributes = GetFileAttributesA(link.c_str());
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(link.c_str()) != 0
                                                        : DeleteFileA(link.c_str()) != 0;
    }
    return RunUnix("Z:\\bin\\rm", "rm \"" + unix_name + "\"", [&] { return !Exists(link); });
}

}  // namespace qor
