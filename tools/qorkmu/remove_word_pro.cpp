// qorkmu remove-word-pro: takes the add-in out of Lotus Word Pro: the
// application's entry out of the AutoApplication list, the script out of
// the scripts folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/capacities.h"
#include "frame/path_text.h"
#include "frame/registry_text.h"
#include "frame/text_compare.h"
#include "install/registry_string.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

const char kRelease[] = "Software\\Lotus\\WordPro\\97.0";
const char kInstalledPaths[] = "lwpuser.ini\\InstalledPaths";
const char kAutoApplication[] = "lwpuser.ini\\AutoApplication";

// As the installation compares paths: by characters of the ANSI code
// page, the letters A to Z matching a to z, nothing else folded.
bool SamePath(const char *a, const char *b) {
    return qor::EqualsIgnoringCase(a, b, qor::IsAnsiLeadByte);
}

// Owns an open key.
class Key {
  public:
    Key(HKEY parent, const char *path, REGSAM access)
        : status_(RegOpenKeyExA(parent, path, 0, access, &key_)) {}
    ~Key() {
        if (status_ == ERROR_SUCCESS) RegCloseKey(key_);
    }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    LONG status() const { return status_; }
    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
    LONG status_;
};

// The names of the REG_SZ values of list whose text is path.
std::vector<std::string> EntriesOf(HKEY list, const char *path) {
    std::vector<std::string> names;
    for (DWORD i = 0;; i++) {
        char name[16384];
        BYTE data[32768];
        DWORD name_size = sizeof name, data_size = sizeof data - 1, type;
        LONG code = RegEnumValueA(list, i, name, &name_size, nullptr, &type, data, &data_size);
        if (code == ERROR_NO_MORE_ITEMS) break;
        if (code != ERROR_SUCCESS || type != REG_SZ) continue;
        data[data_size] = 0;
        if (SamePath(reinterpret_cast<const char *>(data), path)) names.push_back(name);
    }
    return names;
}

// Takes the entries of path out of the list; false when one stays.
bool RemoveEntries(HKEY release, const char *path) {
    Key list(release, kAutoApplication, KEY_READ | KEY_SET_VALUE);
    if (list.status() == ERROR_FILE_NOT_FOUND) {
        Say("no AutoApplication list: %s is not entered", path);
        return true;
    }
    if (list.status() != ERROR_SUCCESS) {
        Say("could not open the AutoApplication list: %s",
                    SystemMessage(list.status()).c_str());
        return false;
    }
    // Gathered first: deleting while enumerating would skip values.
    std::vector<std::string> names = EntriesOf(list.get(), path);
    if (names.empty()) Say("AutoApplication: %s is not entered", path);
    bool ok = true;
    for (const std::string &name : names) {
        LONG code = RegDeleteValueA(list.get(), name.c_str());
        if (code == ERROR_SUCCESS) {
            Say("AutoApplication: removed %s = %s", name.c_str(), path);
        } else {
            Say("AutoApplication: could not remove %s: %s", name.c_str(),
                        SystemMessage(code).c_str());
            ok = false;
        }
    }
    return ok;
}

// Why the script in the scripts folder must stay, or "" when it may be
// deleted: the folder may be the application's own, where the script's
// source is, or the script the application file itself.
std::string WhyKept(const std::string &path, const char *application, const char *script) {
    if (SameFile(path, application))
        return path + " is the same file as the application file " + application;
    // The installation copies the script from the application's folder.
    int at = qor::LastBackslashAt(application);
    if (at < 0) return "";
    std::string beside = JoinPath(std::string(application, size_t(at)), script);
    if (SameFile(path, beside))
        return path + " is the same file as the script's source " + beside;
    return "";
}

// Deletes the script from the scripts folder, joined as the installation
// joins it; false when it stays.
bool RemoveScript(HKEY release, const char *application, const char *script) {
    Key installed(release, kInstalledPaths, KEY_READ);
    char folder[qor::kTextCapacity];
    LONG code = installed.status();
    if (code == ERROR_SUCCESS) code = ReadScriptsFolder(installed.get(), folder);
    if (code != ERROR_SUCCESS) {
        Say("could not read LWPSCRIPTSDIR: %s (error %ld)", SystemMessage(code).c_str(),
                    static_cast<long>(code));
        return false;
    }
    // The installation joins the name straight to the folder.
    std::string path = std::string(folder) + script;
    std::string kept = WhyKept(path, application, script);
    if (!kept.empty()) {
        Say("warning: scripts folder: %s: not deleted", kept.c_str());
        return false;
    }
    if (DeleteCopy(path)) {
        Say("scripts folder: deleted %s", path.c_str());
        return true;
    }
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        Say("scripts folder: %s was not there", path.c_str());
        return true;
    }
    Say("scripts folder: could not delete %s: %s (error %lu)", path.c_str(),
                SystemMessage(LONG(error)).c_str(), static_cast<unsigned long>(error));
    return false;
}

}  // namespace

LONG ReadScriptsFolder(HKEY installed, char (&folder)[qor::kTextCapacity]) {
    DWORD size = sizeof folder, type = REG_NONE;
    LONG code = RegQueryValueExA(installed, "LWPSCRIPTSDIR", nullptr, &type,
                                 reinterpret_cast<BYTE *>(folder), &size);
    if (code == ERROR_SUCCESS && type != REG_SZ) code = ERROR_DATATYPE_MISMATCH;
    if (code == ERROR_SUCCESS) code = qor::TerminateRegistryText(folder, size);
    if (code == ERROR_SUCCESS) code = qor::SpellRegistryPath(installed, "LWPSCRIPTSDIR", folder);
    // Empty, the script would be looked for in the current folder.
    if (code == ERROR_SUCCESS && !qor::NamesAFolder(folder)) code = ERROR_BAD_PATHNAME;
    return code;
}

int RunRemoveWordPro(const char *application, const char *script) {
    if (!IsPlainFileName("remove-word-pro", script)) return kUsage;
    Key release(HKEY_CURRENT_USER, kRelease, KEY_READ);
    // Without Word Pro's settings nothing was installed: nothing to remove
    // is no failure, as for remove-word without records.
    if (release.status() == ERROR_FILE_NOT_FOUND) {
        Say("no HKEY_CURRENT_USER\\%s key: Word Pro is not set up, nothing to remove", kRelease);
        return kSucceeded;
    }
    if (release.status() != ERROR_SUCCESS) {
        Say("could not open HKEY_CURRENT_USER\\%s: %s", kRelease,
                    SystemMessage(release.status()).c_str());
        return kFailed;
    }
    bool entries = RemoveEntries(release.get(), application);
    bool removed_script = RemoveScript(release.get(), application, script);
    return entries && removed_script ? kSucceeded : kFailed;
}

}  // namespace qorkmu
