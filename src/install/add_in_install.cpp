#include "install/add_in_install.h"

#include "install/copy_file.h"
#include "install/destination_record.h"

namespace qor {

LONG InstallAddIn(const char *source, const char *name, const char *folder, const char *label,
                  const char *record_key, InstallReport &report)
{
    SettingsPath settings;
    const bool recordable = ComposeSettingsPath(settings, source);
    const LONG code =
        recordable ? CopyFileBetweenFolders(name, source, folder, CopyAttributes::kReplaceable)
                   : LONG(ERROR_FILENAME_EXCED_RANGE);

    AppendInstallEntry(report, label, code);
    if (recordable)
        WriteDestinationRecord(settings, record_key, folder);
    return code;
}

}  // namespace qor
