// Word 9 and later: the user's own startup folder.
#include "environment/user_folders.h"
#include "frame/bounded_text.h"
#include "install/add_in_install.h"
#include "install/installers.h"
#include "install/registry_string.h"

namespace qor {
namespace {

constexpr int kFolderNameCapacity = 60;  // Word's localized startup-folder name
constexpr int kLabelCapacity = 16;       // "v" and a version number

// The folder below which the startup folder lies, ending in a backslash:
// the user's Word folder, else the options key's PROGRAMDIR. Returns 0 or
// the status that stops the installation.
LONG FindWordFolder(LONG version, char (&folder)[kTextCapacity])
{
    LONG status = 0;

    if (GetWordUserStartupPath(nullptr, folder) == 0) {
        // Drop "\Startup": the name comes from the Office settings.
        char *last = folder + TextLength(folder);
        while (last > folder && *last != '\\')
            last--;
        *last = '\0';
    } else {
        char options_key[kTextCapacity];
        if (FormatBounded(options_key, "Software\\Microsoft\\Office\\%ld.0\\Word\\Options",
                          (long)version))
            return ERROR_FILENAME_EXCED_RANGE;
        status = ReadRegistryPath(HKEY_CURRENT_USER, 0, options_key, "PROGRAMDIR", folder);
    }
    // A PROGRAMDIR that leaves no room for the separator is refused, not cut.
    if (status == 0 && AppendBounded(folder, "\\"))
        status = ERROR_FILENAME_EXCED_RANGE;
    return status;
}

}  // namespace

LONG InstallForOfficeVersion(LONG version, const char *source, const char *name,
                             InstallReport &report)
{
    char label[kLabelCapacity];
    char folder[kTextCapacity];

    FormatBounded(label, "v%ld", (long)version);
    const LONG code = FindWordFolder(version, folder);
    if (code != 0) {
        AppendRegistryEntry(report, label, code);
        return code;
    }
    // A name that is missing, or too long for its buffer, is left out, and
    // so is one that would take the path past 255 characters.
    char general_key[kTextCapacity];
    char folder_name[kFolderNameCapacity];
    folder_name[0] = '\0';
    if (!FormatBounded(general_key, "Software\\Microsoft\\Office\\%ld.0\\Common\\General",
                       (long)version))
        ReadRegistryString(HKEY_CURRENT_USER, 0, general_key, "Startup", folder_name);
    if (TextLength(folder) + TextLength(folder_name) < kTextCapacity)
        AppendBounded(folder, folder_name);

    return InstallAddIn(source, name, folder, label, "WllDest", report);
}

}  // namespace qor
