// Word 9 and later: the user's own startup folder.
#include "frame/bounded_text.h"
#include "install/add_in_install.h"
#include "install/installers.h"
#include "install/word_startup_folder.h"

namespace qor {
namespace {

constexpr int kLabelCapacity = 16;  // "v" and a version number

}  // namespace

LONG InstallForOfficeVersion(LONG version, const char *source, const char *name,
                             InstallReport &report)
{
    char label[kLabelCapacity];
    char folder[kTextCapacity];
    StartupFolderSteps steps;

    FormatBounded(label, "v%ld", (long)version);
    const LONG code = FindWordStartupFolder(version, folder, steps);
    if (code != 0) {
        AppendRegistryEntry(report, label, code);
        return code;
    }
    return InstallAddIn(source, name, folder, label, "WllDest", report);
}

}  // namespace qor
