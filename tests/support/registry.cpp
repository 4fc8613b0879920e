#include "support/registry.h"

namespace qor {

SavedValue::SavedValue(HKEY root, const std::string &key, const std::string &name)
    : root_(root), key_(key), name_(name) {
    HKEY k;
    if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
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
    LONG rc = RegCreateKeyExA(root_, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                              nullptr);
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
    LONG rc = RegOpenKeyExA(root_, key_.c_str(), 0, KEY_SET_VALUE, &k);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegDeleteValueA(k, name_.c_str());
    RegCloseKey(k);
    return rc;
}

ScopedKey::ScopedKey(HKEY root, const std::string &key) : root_(root), key_(key) {
    HKEY k;
    existed_before_ = RegOpenKeyExA(root_, key_.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS;
    if (existed_before_) RegCloseKey(k);
}

ScopedKey::~ScopedKey() {
    if (existed_before_) return;
    RegDeleteTreeA(root_, key_.c_str());
    RegDeleteKeyA(root_, key_.c_str());
}

LONG SetRegistryText(HKEY root, const std::string &key, const std::string &name,
                     const std::string &text) {
    HKEY k;
    LONG rc = RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                              nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueExA(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                        DWORD(text.size() + 1));
    RegCloseKey(k);
    return rc;
}

}  // namespace qor
