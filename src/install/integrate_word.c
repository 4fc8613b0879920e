/* The add-in installed into Word's startup folders for Word's version. */
#include "QorKmu01.h"

#include "frame/frame.h"
#include "install/install.h"

struct OptionsTarget {
    HKEY hive;
    const char *word7_key;
    const char *word97_key;
    const char *marker;
};

/* The default user profile, the current user, the settings for new users:
   always all three, in this order. */
static const struct OptionsTarget kOptionsTargets[] = {
    { HKEY_USERS, ".Default\\Software\\Microsoft\\Word\\7.0\\Options",
      ".Default\\Software\\Microsoft\\Office\\8.0\\Word\\Options", "1" },
    { HKEY_CURRENT_USER, "Software\\Microsoft\\Word\\7.0\\Options",
      "Software\\Microsoft\\Office\\8.0\\Word\\Options", "2" },
    { HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Word\\7.0\\New User Settings\\Options",
      "Software\\Microsoft\\Office\\8.0\\New User Settings\\Word\\Options", "3" },
};

enum {
    kEmptyProgramPath = 2,
    kFirstOfficeVersion = 9,
    kUnsupportedFactor = 1000
};

LONG __stdcall QorIntegrateWord(LPCSTR wordPath, LPCSTR sourceFolder, LPCSTR fileName,
                                BSTR *result)
{
    char report[kTextCapacity];
    LONG version, code = 0;
    size_t i;

    SetResultString(result, NULL, 0);
    if (TextLength(wordPath) == 0)
        return kEmptyProgramPath;
    if (sourceFolder == NULL)
        sourceFolder = "";
    if (fileName == NULL)
        fileName = "";

    version = QorGetTrueVersion(wordPath);
    FormatBounded(report, sizeof report, "Ver=%04lX", (unsigned long)version);
    if (version == 7 || version == 8) {
        int any_installed = 0;
        for (i = 0; i < sizeof kOptionsTargets / sizeof kOptionsTargets[0]; i++) {
            const struct OptionsTarget *t = &kOptionsTargets[i];
            code = InstallForOptionsKey(t->hive, version == 7 ? t->word7_key : t->word97_key,
                                        sourceFolder, fileName, report, t->marker);
            any_installed |= code == 0;
        }
        /* Any target that succeeded is success; else the last one's code. */
        if (any_installed)
            code = 0;
    } else if (version >= kFirstOfficeVersion) {
        code = InstallForOfficeVersion(version, sourceFolder, fileName, report);
    } else {
        /* Word 6 and older: the version tells the caller what was met. The
           product is taken without overflow for any number read. */
        code = (LONG)((unsigned long)version * kUnsupportedFactor);
    }
    SetResultText(result, report);
    return code;
}
