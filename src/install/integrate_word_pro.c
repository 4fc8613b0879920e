/* The add-in installed into Lotus Word Pro for the current user: the
   script copied into its scripts folder, the application file entered in
   its AutoApplication list. */
#include "QorKmu01.h"

#include <limits.h>

#include "frame/frame.h"
#include "install/install.h"

enum {
    kEmptyProgramPath = 1,
    kOpenWordPro = 2,
    kOpenRelease = 3,
    kOpenInstalledPaths = 4,
    kReadScriptsFolder = 6,
    kCopyScript = 7,
    kReadIconFolder = 8,
    kOpenApplicationList = 9,
    kEnterApplication = 10,
    /* The longest error entry, " Err=10-FFFFFFFF,": the icon folder entry
       leaves room for it. */
    kErrorEntryLength = 17
};

/* folder, "\" unless it ends in one (an empty folder gets none: the file
   then lies in the current folder), then file. Nonzero when it passes the
   buffer. */
static int JoinFolderAndFile(char path[kTextCapacity], const char *folder, const char *file)
{
    int length = TextLength(folder);

    path[0] = '\0';
    return AppendBounded(path, kTextCapacity, folder, -1)
        || (length > 0 && folder[length - 1] != '\\'
            && AppendBounded(path, kTextCapacity, "\\", -1))
        || AppendBounded(path, kTextCapacity, file, -1);
}

/* A REG_SZ value of key as a terminated text in data (kTextCapacity). */
static int ReadText(HKEY key, const char *name, char data[kTextCapacity])
{
    DWORD type = REG_NONE, size = kTextCapacity;

    if (RegQueryValueExA(key, name, NULL, &type, (BYTE *)data, &size) != ERROR_SUCCESS
        || type != REG_SZ)
        return 0;
    return TerminateRegistryText(data, kTextCapacity, size) == 0;
}

/* Copies the script into the scripts folder and reports the icon folder.
   Returns 0 or the step that failed. */
static int CopyScriptAndReportIcons(HKEY installed, const char *source, const char *script,
                                    char *report)
{
    char from[kTextCapacity];
    char data[kTextCapacity];

    if (!ReadText(installed, "LWPSCRIPTSDIR", data))
        return kReadScriptsFolder;
    /* The scripts folder is used as read: the name is joined straight to it. */
    if (JoinFolderAndFile(from, source, script)
        || AppendBounded(data, sizeof data, script, -1)
        || !CopyFileA(from, data, FALSE))
        return kCopyScript;
    if (!ReadText(installed, "LWPICONDIR", data))
        return kReadIconFolder;
    /* Left out whole, rather than cut, when it would crowd out an error. */
    if (TextLength(report) + 9 + TextLength(data) + kErrorEntryLength < kTextCapacity)
        AppendReportEntry(report, " IconDir=%s", data);
    return 0;
}

/* Enters path in the list unless a REG_SZ value holds it already (letter
   case aside), as "Appl" + one above the greatest number of an Appl value.
   Returns 0 or the error code of the enumeration or the write. */
static LONG EnterApplication(HKEY list, const char *path)
{
    char name[kValueNameCapacity];
    char data[kTextCapacity];
    long highest = -1;
    DWORD index;
    LONG code;

    for (index = 0;; index++) {
        DWORD name_size = sizeof name, data_size = sizeof data, type = REG_NONE;

        code = RegEnumValueA(list, index, name, &name_size, NULL, &type, (BYTE *)data,
                             &data_size);
        if (code == ERROR_NO_MORE_ITEMS)
            break;
        if (code != ERROR_SUCCESS)
            return code;
        if (type != REG_SZ)
            continue;
        if (TerminateRegistryText(data, sizeof data, data_size) == 0
            && EqualsIgnoringCase(data, path))
            return 0;
        if (StartsWithIgnoringCase(name, "Appl")) {
            long number = LeadingNumber(name + 4);
            if (number > highest)
                highest = number;
        }
    }
    if (highest == LONG_MAX)
        return ERROR_INVALID_DATA;  /* no number above it to take */
    if (FormatBounded(name, sizeof name, "Appl%ld", highest + 1))
        return ERROR_INVALID_DATA;
    return RegSetValueExA(list, name, 0, REG_SZ, (const BYTE *)path,
                          (DWORD)TextLength(path) + 1);
}

LONG __stdcall QorIntegrateLotusWordPro(LPCSTR programPath, LPCSTR sourceFolder,
                                        LPCSTR applicationName, LPCSTR scriptName,
                                        BSTR *result)
{
    char report[kTextCapacity];
    char path[kTextCapacity];
    HKEY word_pro = NULL, release = NULL, installed = NULL, list = NULL;
    LONG step = 0, status = 0;

    SetResultString(result, NULL, 0);
    if (TextLength(programPath) == 0)
        return kEmptyProgramPath;
    if (sourceFolder == NULL)
        sourceFolder = "";
    if (applicationName == NULL)
        applicationName = "";
    if (scriptName == NULL)
        scriptName = "";
    FormatBounded(report, sizeof report, "Ver=%04lX",
                  (unsigned long)QorGetTrueVersion(programPath));

    status = RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Lotus\\WordPro", &word_pro);
    if (status != ERROR_SUCCESS) {
        step = kOpenWordPro;
        goto done;
    }
    status = RegOpenKeyA(word_pro, "97.0", &release);
    RegCloseKey(word_pro);
    if (status != ERROR_SUCCESS) {
        release = NULL;
        step = kOpenRelease;
        goto done;
    }
    status = RegOpenKeyA(release, "lwpuser.ini\\InstalledPaths", &installed);
    if (status != ERROR_SUCCESS) {
        step = kOpenInstalledPaths;
        goto done;
    }
    step = CopyScriptAndReportIcons(installed, sourceFolder, scriptName, report);
    /* For steps 6 to 8 the status reported is that of this close. */
    status = RegCloseKey(installed);
    if (step != 0)
        goto done;

    status = RegCreateKeyA(release, "lwpuser.ini\\AutoApplication", &list);
    if (status != ERROR_SUCCESS) {
        list = NULL;
        step = kOpenApplicationList;
        goto done;
    }
    if (JoinFolderAndFile(path, sourceFolder, applicationName))
        status = ERROR_FILENAME_EXCED_RANGE;
    else
        status = EnterApplication(list, path);
    if (status != ERROR_SUCCESS)
        step = kEnterApplication;

done:
    if (step != 0)
        AppendReportEntry(report, " Err=%ld-%lX,", (long)step, (unsigned long)status);
    if (list != NULL)
        RegCloseKey(list);
    if (release != NULL)
        RegCloseKey(release);
    SetResultText(result, report);
    return step;
}
