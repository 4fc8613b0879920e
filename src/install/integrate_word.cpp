// The add-in installed into Word's startup folders for Word's version.
#include "QorKmu01.h"

#include <limits.h>

#include "frame/bounded_text.h"
#include "frame/result_string.h"
#include "install/installers.h"
#include "install/word_options_view.h"

namespace qor {
namespace {

constexpr LONG kFirstOfficeVersion = 9;

struct OptionsTarget {
    HKEY hive;
    REGSAM view;
    const char *word7_key;
    const char *word97_key;
    const char *marker;
};

// Word 7 and Word 97: the default user profile, the current user, the
// settings for new users, always all three in this order. Returns 0 when
// any target was installed, else the last one's code.
LONG InstallForOptionsKeys(LONG version, const char *source, const char *name,
                           InstallReport &report)
{
    // Built per call: the hives are no constants that the compiler folds,
    // and nothing would run a constructor of a static table.
    const OptionsTarget targets[] = {
        {HKEY_USERS, 0, ".Default\\Software\\Microsoft\\Word\\7.0\\Options",
         ".Default\\Software\\Microsoft\\Office\\8.0\\Word\\Options", "1"},
        {HKEY_CURRENT_USER, 0, "Software\\Microsoft\\Word\\7.0\\Options",
         "Software\\Microsoft\\Office\\8.0\\Word\\Options", "2"},
        {HKEY_LOCAL_MACHINE, kWord32View,
         "Software\\Microsoft\\Word\\7.0\\New User Settings\\Options",
         "Software\\Microsoft\\Office\\8.0\\New User Settings\\Word\\Options", "3"},
    };
    bool any_installed = false;
    LONG code = 0;

    for (const OptionsTarget &t : targets) {
        code = InstallForOptionsKey(t.hive, t.view, version == 7 ? t.word7_key : t.word97_key,
                                    source, name, report, t.marker);
        any_installed |= code == 0;
    }
    return any_installed ? 0 : code;
}

// An older Word's version times QOR_WORD_UNSUPPORTED_FACTOR, held at the
// range's ends: a wrapped product could read as 0, success.
LONG UnsupportedVersionCode(LONG version)
{
    if (version > LONG_MAX / QOR_WORD_UNSUPPORTED_FACTOR)
        return LONG_MAX;
    if (version < LONG_MIN / QOR_WORD_UNSUPPORTED_FACTOR)
        return LONG_MIN;
    return version * QOR_WORD_UNSUPPORTED_FACTOR;
}

}  // namespace
}  // namespace qor

using namespace qor;

LONG __stdcall QorIntegrateWord(LPCSTR wordPath, LPCSTR sourceFolder, LPCSTR fileName,
                                BSTR *result)
{
    InstallReport report;
    LONG code;

    SetResultString(result, nullptr, 0);
    if (TextLength(wordPath) == 0)
        return QOR_WORD_EMPTY_PROGRAM_PATH;
    if (sourceFolder == nullptr)
        sourceFolder = "";
    if (fileName == nullptr)
        fileName = "";

    const LONG version = QorGetTrueVersion(wordPath);
    FormatBounded(report, "Ver=%04lX", (unsigned long)version);
    if (version == 0) {
        // No version read: nothing done, which 0 must not claim.
        code = QOR_WORD_NO_VERSION;
    } else if (version == 7 || version == 8) {
        code = InstallForOptionsKeys(version, sourceFolder, fileName, report);
    } else if (version >= kFirstOfficeVersion) {
        code = InstallForOfficeVersion(version, sourceFolder, fileName, report);
    } else {
        // Word 6 and older: the version tells the caller what was met.
        code = UnsupportedVersionCode(version);
    }
    SetResultText(result, report);
    return code;
}
