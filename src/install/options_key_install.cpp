// Word 7 and Word 97: the startup folder named by one options key.
#include "frame/bounded_text.h"
#include "install/add_in_install.h"
#include "install/installers.h"
#include "install/registry_string.h"

namespace qor {
namespace {

constexpr int kRecordKeyCapacity = 16;  // "WllDest" and a marker

}  // namespace

LONG InstallForOptionsKey(HKEY hive, REGSAM view, const char *options_key, const char *source,
                          const char *name, InstallReport &report, const char *marker)
{
    char folder[kTextCapacity];
    char record_key[kRecordKeyCapacity];

    const LONG code = ReadRegistryPath(hive, view, options_key, "STARTUP-PATH", folder);
    if (code != ERROR_SUCCESS) {
        AppendRegistryEntry(report, marker, code);
        return code;
    }
    FormatBounded(record_key, "WllDest%s", marker);  // markers are one digit
    // The folder is used exactly as read: no trimming, no separator test.
    return InstallAddIn(source, name, folder, marker, record_key, report);
}

}  // namespace qor
