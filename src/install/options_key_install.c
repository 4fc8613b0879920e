/* Word 7 and Word 97: the startup folder named by one options key. */
#include "frame/frame.h"
#include "install/install.h"

LONG InstallForOptionsKey(HKEY hive, const char *options_key, const char *source,
                          const char *name, char *report, const char *marker)
{
    char folder[kTextCapacity];
    char record_key[16];
    LONG code;

    code = ReadRegistryString(hive, options_key, "STARTUP-PATH", folder, sizeof folder);
    if (code != ERROR_SUCCESS) {
        AppendReportEntry(report, " %s:RegRead=%lX,", marker, (unsigned long)code);
        return code;
    }
    /* The folder is used exactly as read: no trimming, no separator test. */
    code = CopyRecordedFile(name, source, folder);
    if (code == 0)
        AppendReportEntry(report, " %s:Install=OK,", marker);
    else
        AppendReportEntry(report, " %s:Install=%s%lX,", marker, CopyStatusWord(code),
                          (unsigned long)code);
    if (!FormatBounded(record_key, sizeof record_key, "WllDest%s", marker))
        WriteDestinationRecord(source, record_key, folder);
    return code;
}
