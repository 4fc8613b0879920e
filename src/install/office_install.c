/* Word 9 and later: the user's own startup folder. */
#include "environment/environment.h"
#include "frame/frame.h"
#include "install/install.h"

enum { kFolderNameCapacity = 60 };  /* Word's localized startup-folder name */

/* The folder below which the startup folder lies, ending in a backslash:
   the user's Word folder, else the options key's PROGRAMDIR. Returns 0 or
   the status that stops the installation. */
static LONG FindWordFolder(LONG version, char folder[kTextCapacity])
{
    char options_key[kTextCapacity];
    LONG status = 0;

    if (GetWordUserStartupPath(NULL, folder) == 0) {
        /* Drop "\Startup": the name comes from the Office settings. */
        char *last = folder + TextLength(folder);
        while (last > folder && *last != '\\')
            last--;
        *last = '\0';
    } else {
        if (FormatBounded(options_key, sizeof options_key,
                          "Software\\Microsoft\\Office\\%ld.0\\Word\\Options", (long)version))
            return ERROR_FILENAME_EXCED_RANGE;
        status = ReadRegistryString(HKEY_CURRENT_USER, options_key, "PROGRAMDIR", folder,
                                    kTextCapacity);
    }
    /* A PROGRAMDIR that leaves no room for the separator is refused, not cut. */
    if (status == 0 && AppendBounded(folder, kTextCapacity, "\\", -1))
        status = ERROR_FILENAME_EXCED_RANGE;
    return status;
}

LONG InstallForOfficeVersion(LONG version, const char *source, const char *name,
                             char *report)
{
    char folder[kTextCapacity];
    char general_key[kTextCapacity];
    char folder_name[kFolderNameCapacity];
    LONG code;

    code = FindWordFolder(version, folder);
    if (code != 0) {
        AppendReportEntry(report, " v%ld:RegRead=%lX,", (long)version, (unsigned long)code);
        return code;
    }
    /* A name that is missing, or too long for its buffer, is left out, and
       so is one that would take the path past 255 characters. */
    folder_name[0] = '\0';
    if (!FormatBounded(general_key, sizeof general_key,
                       "Software\\Microsoft\\Office\\%ld.0\\Common\\General", (long)version))
        ReadRegistryString(HKEY_CURRENT_USER, general_key, "Startup", folder_name,
                           sizeof folder_name);
    if (TextLength(folder) + TextLength(folder_name) < kTextCapacity)
        AppendBounded(folder, kTextCapacity, folder_name, -1);

    code = CopyRecordedFile(name, source, folder);
    if (code == 0)
        AppendReportEntry(report, " v%ld:Install=OK,", (long)version);
    else
        AppendReportEntry(report, " v%ld:Install=%s%lX,", (long)version, CopyStatusWord(code),
                          (unsigned long)code);
    WriteDestinationRecord(source, "WllDest", folder);
    return code;
}
