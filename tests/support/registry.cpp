#include "support/registry.h"

#include <sddl.h>
#include <shlobj.h>

namespace qor {

SavedValue::SavedValue(HKEY root, const std::string &key, const std::string &name,
                       REGSAM view)
    : root_(root), key_(key), name_(name), view_(view) {
    HKEY k;
    if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_READ | view_, &k) != ERROR_SUCCESS) return;
    DWORD size = 0;
    if (RegQueryValueExA(k, name_.c_str(), nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
        data_.resize(size);
        existed_ = RegQueryValueExA(k, name_.c_str(), nullptr, &type_, data_.data(), &size) ==
                   ERROR_SUCCESS;
        data_.resize(size);
    }
    RegCloseKey(k);
}

SavedValue::~SavedValue() {
    if (existed_)
        Set(type_, data_.data(), DWORD(data_.size()));
    else
        Delete();
}

LONG SavedValue::Set(DWORD type, const void *data, DWORD size) {
    HKEY k;
    LONG rc = RegCreateKeyExA(root_, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view_, nullptr,
                              &k, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExA(k, name_.c_str(), 0, type, static_cast<const BYTE *>(data), size);
    RegCloseKey(k);
    return rc;
}

LONG SavedValue::SetText(const std::string &text) {
    return Set(REG_SZ, text.c_str(), DWORD(text.size() + 1));
}

LONG SavedValue::Delete() {
    HKEY k;
    LONG rc = RegOpenKeyExA(root_, key_.c_str(), 0, KEY_SET_VALUE | view_, &k);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegDeleteValueA(k, name_.c_str());
    RegCloseKey(k);
    return rc;
}

ScopedKey::ScopedKey(HKEY root, const std::string &key, REGSAM view)
    : root_(root), key_(key), view_(view) {
    HKEY k;
    existed_before_ =
        RegOpenKeyExA(root_, key_.c_str(), 0, KEY_READ | view_, &k) == ERROR_SUCCESS;
    if (existed_before_) RegCloseKey(k);
}

ScopedKey::~ScopedKey() {
    if (existed_before_) return;
    HKEY k;
    if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_ALL_ACCESS | view_, &k) != ERROR_SUCCESS)
        return;
    RegDeleteTreeA(k, nullptr);
    RegCloseKey(k);
    RegDeleteKeyExA(root_, key_.c_str(), view_, 0);
}

LONG SetRegistryText(HKEY root, const std::string &key, const std::string &name,
                     const std::string &text, REGSAM view, DWORD type) {
    return SetRegistryValue(root, key, name, type, std::string(text.c_str(), text.size() + 1),
                            view);
}

LONG SetRegistryValue(HKEY root, const std::string &key, const std::string &name, DWORD type,
                      const std::string &bytes, REGSAM view) {
    HKEY k;
    LONG rc = RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr,
                              &k, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExA(k, name.c_str(), 0, type, reinterpret_cast<const BYTE *>(bytes.data()),
                        DWORD(bytes.size()));
    RegCloseKey(k);
    return rc;
}

LONG SetRegistryDword(HKEY root, const std::string &key, const std::string &name, DWORD value,
                      REGSAM view) {
    return SetRegistryValue(root, key, name, REG_DWORD,
                            std::string(reinterpret_cast<const char *>(&value), sizeof value),
                            view);
}

LONG DenyKeyWrites(HKEY root, const std::string &key, bool deny, REGSAM view) {
    return SetKeyDacl(root, key, deny ? "D:(D;;0x0002;;;WD)(A;;KA;;;WD)" : "D:(A;;KA;;;WD)", view);
}

LONG SetKeyDacl(HKEY root, const std::string &key, const char *sddl, REGSAM view) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return LONG(GetLastError());
    HKEY k;
    LONG rc = RegOpenKeyExA(root, key.c_str(), 0, WRITE_DAC | view, &k);
    if (rc == ERROR_SUCCESS) {
        rc = RegSetKeySecurity(k, DACL_SECURITY_INFORMATION, descriptor);
        RegCloseKey(k);
    }
    LocalFree(descriptor);
    return rc;
}

DWORD HandleCount() {
    // GetProcessHandleCount is a stub under Wine (always 0), and asking for
    // the system's handle table stalls its server under load. Handles are
    // handed out lowest slot first, so a scan of the low slots sees every
    // one a test process holds, registry keys among them.
    const ULONG_PTR kHighestSlot = 0x1000;
    DWORD count = 0, flags;
    for (ULONG_PTR h = 4; h < kHighestSlot; h += 4)
        count += GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags) != 0;
    return count;
}

void WarmHandleCaches(const std::string &scratch_folder) {
    for (HKEY root : {HKEY_USERS, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT}) {
        HKEY k;
        if (RegOpenKeyExA(root, "Software", 0, KEY_READ, &k) == ERROR_SUCCESS) RegCloseKey(k);
        if (RegOpenKeyExA(root, ".Default", 0, KEY_READ, &k) == ERROR_SUCCESS) RegCloseKey(k);
    }
    LPITEMIDLIST items = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &items) == S_OK) {
        char path[MAX_PATH];
        SHGetPathFromIDListA(items, path);
    }
    if (items != nullptr) CoTaskMemFree(items);
    std::string ini = scratch_folder + "\\warm.ini";
    WritePrivateProfileStringA("warm", "key", "value", ini.c_str());
    char value[16];
    GetPrivateProfileStringA("warm", "key", "", value, sizeof value, ini.c_str());
    DeleteFileA(ini.c_str());
    // The first named kernel object of a process opens the session's
    // object directory, which the system keeps open from then on.
    HANDLE named = CreateMutexA(nullptr, FALSE, "Local\\QorKmu01Test.Warm");
    if (named != nullptr) CloseHandle(named);
}

}  // namespace qor
