/* The install report's entries and the destination record in KM40.INI. */
#include "frame/frame.h"
#include "install/install.h"

static const char kSettingsFile[] = "\\KM40.INI";
static const char kSettingsSection[] = "Microsoft Word";

int AppendReportEntry(char *report, const char *format, ...)
{
    char entry[kTextCapacity];
    va_list args;
    int cut;

    va_start(args, format);
    cut = FormatBoundedV(entry, sizeof entry, format, args);
    va_end(args);
    /* An entry is never cut: it stands whole or not at all. */
    if (cut || TextLength(report) + TextLength(entry) > kTextCapacity - 1)
        return 1;
    AppendBounded(report, kTextCapacity, entry, -1);
    return 0;
}

const char *CopyStatusWord(LONG code)
{
    if (code == ERROR_SHARING_VIOLATION)
        return "InUse";
    if (code == ERROR_ACCESS_DENIED)
        return "NoAcc";
    return "";
}

static int ComposeSettingsPath(char path[kTextCapacity], const char *source)
{
    path[0] = '\0';
    return AppendBounded(path, kTextCapacity, source, -1)
        || AppendBounded(path, kTextCapacity, kSettingsFile, -1);
}

int SettingsPathFits(const char *source)
{
    char path[kTextCapacity];

    return !ComposeSettingsPath(path, source);
}

void WriteDestinationRecord(const char *source, const char *key, const char *folder)
{
    char path[kTextCapacity];

    /* The profile service keeps every other key and section of the file. */
    if (!ComposeSettingsPath(path, source))
        WritePrivateProfileStringA(kSettingsSection, key, folder, path);
}
