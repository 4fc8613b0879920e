// The startup folder of Word 9 and later: the user's Word folder, or
// PROGRAMDIR, and the name the Office settings give.
#include "install/word_startup_folder.h"

#include "environment/user_folders.h"
#include "frame/ansi_path.h"
#include "frame/bounded_text.h"
#include "frame/path_text.h"
#include "install/registry_string.h"

namespace qor {
namespace {

// The folder below which the startup folder lies, ending in a backslash:
// the user's Word folder whenever it fits with its backslash (word_folder
// true), else the options key's PROGRAMDIR. Returns 0 or the status that
// stops the installation.
LONG FindWordFolder(LONG version, char (&folder)[kTextCapacity], bool &word_folder)
{
    word_folder = GetWordUserFolderPath(nullptr, folder) == 0 && !AppendBounded(folder, "\\");
    if (word_folder)
        return 0;
    char options_key[kTextCapacity];
    if (FormatBounded(options_key, "Software\\Microsoft\\Office\\%ld.0\\Word\\Options",
                      (long)version))
        return ERROR_FILENAME_EXCED_RANGE;
    LONG status = ReadRegistryPath(HKEY_CURRENT_USER, 0, options_key, "PROGRAMDIR", folder);
    // A PROGRAMDIR that leaves no room for the separator is refused, not cut.
    if (status == 0 && AppendBounded(folder, "\\"))
        status = ERROR_FILENAME_EXCED_RANGE;
    return status;
}

// folder (ANSI) + name (UTF-16) in the ANSI code page, by the short name of
// the joined folder: the name is one the code page cannot spell. Returns 0,
// ERROR_NO_UNICODE_TRANSLATION (no short name), or ERROR_INSUFFICIENT_BUFFER.
LONG SpellJoinedFolder(char (&folder)[kTextCapacity], const wchar_t *name)
{
    // The ANSI folder has at most 255 characters; the name as many as its
    // ANSI text's bytes.
    wchar_t joined[2 * kTextCapacity];
    const int used = MultiByteToWideChar(CP_ACP, 0, folder, -1, joined, kTextCapacity);
    if (used == 0)
        return ERROR_NO_UNICODE_TRANSLATION;
    int at = used - 1;
    for (const wchar_t *c = name; *c != L'\0' && at < 2 * kTextCapacity - 1; c++)
        joined[at++] = *c;
    joined[at] = L'\0';
    char spelled[kTextCapacity];
    const LONG code = AnsiPathFromWide(joined, spelled);
    if (code == 0) {
        folder[0] = '\0';
        AppendBounded(folder, spelled);
    }
    return code;
}

// Appends the folder name that the Office settings give (value Startup of
// Common\General) to folder, which ends in its backslash; use says what
// became of it. A name that is missing, empty or holding a control
// character counts as not set; one past its buffer, or one that would take
// the path past 255 characters, is left out rather than cut. A name that
// the ANSI code page cannot spell is read in UTF-16, and the joined folder
// goes by its short name. Returns 0, or ERROR_NO_UNICODE_TRANSLATION when
// that folder has no short name.
LONG AppendStartupName(LONG version, char (&folder)[kTextCapacity], StartupName &use)
{
    char general_key[kTextCapacity];
    char name[kStartupNameCapacity];

    use = StartupName::kNotSet;
    if (FormatBounded(general_key, "Software\\Microsoft\\Office\\%ld.0\\Common\\General",
                      (long)version))
        return 0;
    const LONG read = ReadRegistryString(HKEY_CURRENT_USER, 0, general_key, "Startup", name);
    if (read != 0 || !IsEntryName(name)) {
        if (read == ERROR_MORE_DATA)
            use = StartupName::kTooLong;
        return 0;
    }
    use = StartupName::kPathTooLong;
    if (TextLength(folder) + TextLength(name) >= kTextCapacity)
        return 0;
    use = StartupName::kJoined;
    wchar_t wide[kTextCapacity + 1];
    if (ReadRegistryWide(HKEY_CURRENT_USER, 0, general_key, "Startup", wide) != 0
        || SpelledInAnsi(wide)) {
        AppendBounded(folder, name);
        return 0;
    }
    const LONG code = SpellJoinedFolder(folder, wide);
    if (code != ERROR_INSUFFICIENT_BUFFER)
        return code;
    use = StartupName::kPathTooLong;
    return 0;
}

}  // namespace

LONG FindWordStartupFolder(LONG version, char (&folder)[kTextCapacity],
                           StartupFolderSteps &steps)
{
    steps.name = StartupName::kNotSet;
    LONG code = FindWordFolder(version, folder, steps.word_folder);
    if (code == 0)
        code = AppendStartupName(version, folder, steps.name);
    // The Startup name may end in a blank or hold a quotation mark: the
    // joined folder must name a folder as the read ones do.
    if (code == 0 && !NamesAFolder(folder))
        code = ERROR_BAD_PATHNAME;
    if (code != 0)
        folder[0] = '\0';
    return code;
}

}  // namespace qor
