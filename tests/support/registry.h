// Registry fixtures: values and keys set for a test and put back after it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qor {

// Holds a value as it was (or its absence) and restores it on destruction.
// view is 0 (the process's own view of the registry), KEY_WOW64_32KEY or
// KEY_WOW64_64KEY (ignored by 32-bit Windows).
class SavedValue {
  public:
    SavedValue(HKEY root, const std::string &key, const std::string &name, REGSAM view = 0);
    ~SavedValue();
    SavedValue(const SavedValue &) = delete;
    SavedValue &operator=(const SavedValue &) = delete;

    LONG Set(DWORD type, const void *data, DWORD size);
    LONG SetText(const std::string &text);  // REG_SZ with its terminator
    LONG Delete();

  private:
    HKEY root_;
    std::string key_, name_;
    REGSAM view_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};

// A key tree created for a test and deleted on destruction (it must not
// exist before), in the registry's view named by view.
class ScopedKey {
  public:
    ScopedKey(HKEY root, const std::string &key, REGSAM view = 0);
    ~ScopedKey();
    ScopedKey(const ScopedKey &) = delete;
    ScopedKey &operator=(const ScopedKey &) = delete;

    bool existed_before() const { return existed_before_; }

  private:
    HKEY root_;
    std::string key_;
    REGSAM view_;
    bool existed_before_ = false;
};

// Sets a REG_SZ value, or one of type (REG_EXPAND_SZ), the key created when
// missing; name "" is the key's default value.
LONG SetRegistryText(HKEY root, const std::string &key, const std::string &name,
                     const std::string &text, REGSAM view = 0, DWORD type = REG_SZ);
// Sets a value of any type to bytes, exactly (a text's terminator only
// where bytes holds one), the key created when missing.
LONG SetRegistryValue(HKEY root, const std::string &key, const std::string &name, DWORD type,
                      const std::string &bytes, REGSAM view = 0);
// Sets a REG_DWORD, the key created when missing.
LONG SetRegistryDword(HKEY root, const std::string &key, const std::string &name, DWORD value,
                      REGSAM view = 0);

// Sets a DACL on key that denies KEY_SET_VALUE to everyone (so that opens
// asking for all access fail with 5 while reads succeed), or, with deny
// false, one that allows everything. Wine keeps it until its server stops.
LONG DenyKeyWrites(HKEY root, const std::string &key, bool deny, REGSAM view = 0);
// Sets the DACL that sddl states ("D:(D;;0x0004;;;WD)(A;;KA;;;WD)") on key.
LONG SetKeyDacl(HKEY root, const std::string &key, const char *sddl, REGSAM view = 0);

// The process's open handles (registry keys among them).
DWORD HandleCount();

// Makes the system open what it keeps open once first used (the handles of
// the predefined registry keys, the shell's folder settings, the profile
// service), so that a handle count across a call shows only that call's.
void WarmHandleCaches(const std::string &scratch_folder);

}  // namespace qor
