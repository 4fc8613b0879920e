// qorkmu doctor: one read-only report of everything the library looks at.
#include <cstdio>
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "qorkmu.h"

namespace qorkmu {

namespace {

struct Read {
    LONG code;  // of the open, or of the query
    bool key_found;
    std::string text;
};

// A value read for the report only: KEY_READ, so nothing changes. view
// names the registry's view (0 for the program's own).
Read ReadValue(HKEY hive, const std::string &key, const char *name, REGSAM view = 0) {
    HKEY k;
    LONG code = RegOpenKeyExA(hive, key.c_str(), 0, KEY_READ | view, &k);
    if (code != ERROR_SUCCESS) return {code, false, ""};
    char data[1024];
    DWORD type = REG_NONE, size = sizeof data - 1;
    code = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE *>(data), &size);
    RegCloseKey(k);
    if (code != ERROR_SUCCESS) return {code, true, ""};
    data[size] = '\0';
    return {0, true, type == REG_SZ || type == REG_EXPAND_SZ ? data : "(not a text value)"};
}

std::string Describe(const Read &r) {
    if (r.code == 0) return "\"" + r.text + "\"";
    if (!r.key_found) return "no key (" + std::to_string(r.code) + ")";
    return "no value (" + std::to_string(r.code) + ")";
}

// Whether the installers' open with all access rights would be allowed.
std::string FullAccess(HKEY hive, const std::string &key, REGSAM view) {
    HKEY k;
    LONG code = RegOpenKeyExA(hive, key.c_str(), 0, KEY_ALL_ACCESS | view, &k);
    if (code == ERROR_SUCCESS) {
        RegCloseKey(k);
        return "";
    }
    if (code == ERROR_FILE_NOT_FOUND) return "";
    return "; all access refused (" + std::to_string(code) + "): the installer reports RegRead=" +
           std::to_string(code);
}

bool FolderExists(const std::string &path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string TempFolder() {
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    return temp;
}

void ReportProgram(const char *extension, LONG (__stdcall *locate)(BSTR *), const char *name) {
    // The export empties and deletes a file of its probe's name: leave a
    // user's file of that name alone.
    std::string probe = TempFolder() + "tmpqor$$." + extension;
    if (GetFileAttributesA(probe.c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::printf("  %-6s not asked: %s exists and would be replaced\n", extension,
                    probe.c_str());
        return;
    }
    BSTR result = nullptr;
    LONG code = locate(&result);
    std::string path = Bytes(result);
    SysFreeString(result);
    if (code != 0)
        std::printf("  %-6s %s = %ld: no probe file could be made in %s\n", extension, name,
                    static_cast<long>(code), TempFolder().c_str());
    else if (path.empty())
        std::printf("  %-6s no program is associated\n", extension);
    else
        std::printf("  %-6s %s\n         version %ld\n", extension, path.c_str(),
                    static_cast<long>(QorGetTrueVersion(path.c_str())));
}

void ReportOptionsKeys() {
    // The machine-wide keys are where the 32-bit installers of these Word
    // versions wrote them: the registry's 32-bit view, as the DLL reads it
    // (32-bit Windows has that view only).
    struct Target {
        HKEY hive;
        REGSAM view;
        const char *hive_name, *who, *word7, *word97;
    } targets[] = {
        {HKEY_USERS, 0, "HKEY_USERS", "1 default user",
         ".Default\\Software\\Microsoft\\Word\\7.0\\Options",
         ".Default\\Software\\Microsoft\\Office\\8.0\\Word\\Options"},
        {HKEY_CURRENT_USER, 0, "HKEY_CURRENT_USER", "2 current user",
         "Software\\Microsoft\\Word\\7.0\\Options", "Software\\Microsoft\\Office\\8.0\\Word\\Options"},
        {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "HKEY_LOCAL_MACHINE", "3 new users",
         "Software\\Microsoft\\Word\\7.0\\New User Settings\\Options",
         "Software\\Microsoft\\Office\\8.0\\New User Settings\\Word\\Options"},
    };
    std::printf("\nWord 7 and Word 97: STARTUP-PATH of the options keys\n");
    for (const Target &t : targets) {
        std::printf("  %s\n", t.who);
        for (const char *key : {t.word97, t.word7}) {
            Read r = ReadValue(t.hive, key, "STARTUP-PATH", t.view);
            std::printf("    %s\\%s\n      %s%s\n", t.hive_name, key, Describe(r).c_str(),
                        FullAccess(t.hive, key, t.view).c_str());
        }
    }
}

void ReportOffice(const std::string &app_data) {
    std::printf("\nWord 2000 and later: the user's startup folder\n");
    bool any = false;
    for (int version = 9; version <= 16; version++) {
        std::string base = "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0";
        HKEY k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, base.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
            continue;
        RegCloseKey(k);
        any = true;
        Read name = ReadValue(HKEY_CURRENT_USER, base + "\\Common\\General", "Startup");
        Read program_dir = ReadValue(HKEY_CURRENT_USER, base + "\\Word\\Options", "PROGRAMDIR");
        std::printf("  Office %d.0\n    Common\\General Startup: %s\n    Word\\Options PROGRAMDIR: %s\n",
                    version, Describe(name).c_str(), Describe(program_dir).c_str());
        if (!app_data.empty()) {
            std::string folder = app_data + "Microsoft\\Word\\" + name.text;
            std::printf("    startup folder: %s (%s)\n", folder.c_str(),
                        FolderExists(folder) ? "exists" : "missing: the copy would fail with 3");
        }
    }
    if (!any) std::printf("  no Office settings of version 9 or later for this user\n");
}

void ReportWordPro() {
    const std::string release = "Software\\Lotus\\WordPro\\97.0";
    std::printf("\nLotus Word Pro: HKEY_CURRENT_USER\\%s\n", release.c_str());
    const std::string paths = release + "\\lwpuser.ini\\InstalledPaths";
    for (const char *name : {"LWPSCRIPTSDIR", "LWPICONDIR"})
        std::printf("  %-14s %s\n", name, Describe(ReadValue(HKEY_CURRENT_USER, paths, name)).c_str());
    HKEY k;
    std::string list = release + "\\lwpuser.ini\\AutoApplication";
    if (RegOpenKeyExA(HKEY_CURRENT_USER, list.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) {
        std::printf("  AutoApplication: no key\n");
        return;
    }
    std::printf("  AutoApplication:\n");
    DWORD index = 0;
    for (;; index++) {
        char name[256], data[1024];
        DWORD name_size = sizeof name, data_size = sizeof data - 1, type = REG_NONE;
        if (RegEnumValueA(k, index, name, &name_size, nullptr, &type,
                          reinterpret_cast<BYTE *>(data), &data_size) != ERROR_SUCCESS)
            break;
        data[data_size] = '\0';
        std::printf("    %-10s %s\n", name, type == REG_SZ ? data : "(not REG_SZ: passed over)");
    }
    if (index == 0) std::printf("    (empty)\n");
    RegCloseKey(k);
}

}  // namespace

int RunDoctor() {
    std::printf("QorKmu01 doctor: what the library looks at on this machine (nothing is changed)\n");
    std::printf("\nDocuments\n");
    ReportProgram(".doc", QorLocateWord, "QorLocateWord");
    ReportProgram(".lwp", QorLocateLotusWordPro, "QorLocateLotusWordPro");
    ReportOptionsKeys();

    BSTR result = nullptr;
    LONG code = QorGetUserDataPath(&result);
    std::string app_data = Bytes(result);
    SysFreeString(result);
    ReportOffice(code == 0 ? app_data : "");
    ReportWordPro();

    std::printf("\nWindows\n");
    result = nullptr;
    LONG language_code = QorGetWindowsLanguage(&result);
    std::printf("  language:                %s (QorGetWindowsLanguage = %ld)\n",
                Bytes(result).c_str(), static_cast<long>(language_code));
    SysFreeString(result);
    if (code == 0)
        std::printf("  application-data folder: %s\n", app_data.c_str());
    else
        std::printf("  application-data folder: none (QorGetUserDataPath = 0x%lX)\n",
                    static_cast<unsigned long>(code));
    return kSucceeded;
}

}  // namespace qorkmu
