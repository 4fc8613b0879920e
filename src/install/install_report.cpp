#include "install/install_report.h"

#include <stdarg.h>

#include "frame/bounded_text.h"

namespace qor {
namespace {

const char *CopyStatusWord(LONG code)
{
    if (code == ERROR_SHARING_VIOLATION)
        return "InUse";
    if (code == ERROR_ACCESS_DENIED)
        return "NoAcc";
    return "";
}

}  // namespace

bool AppendReportEntry(InstallReport &report, const char *format, ...)
{
    char entry[kTextCapacity];
    va_list args;

    va_start(args, format);
    const bool cut = FormatBoundedV(entry, format, args);
    va_end(args);
    // An entry is never cut: it stands whole or not at all.
    if (cut || TextLength(report) + TextLength(entry) > kTextCapacity - 1)
        return true;
    AppendBounded(report, entry);
    return false;
}

void AppendInstallEntry(InstallReport &report, const char *label, LONG code)
{
    if (code == 0)
        AppendReportEntry(report, " %s:Install=OK,", label);
    else
        AppendReportEntry(report, " %s:Install=%s%lX,", label, CopyStatusWord(code),
                          (unsigned long)code);
}

void AppendRegistryEntry(InstallReport &report, const char *label, LONG code)
{
    AppendReportEntry(report, " %s:RegRead=%lX,", label, (unsigned long)code);
}

}  // namespace qor
