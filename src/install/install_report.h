// The install report: the text the integration exports hand back, built
// from left to right of whole entries.
#ifndef QOR_INSTALL_INSTALL_REPORT_H
#define QOR_INSTALL_INSTALL_REPORT_H

#include <windows.h>

#include "frame/capacities.h"

namespace qor {

using InstallReport = char[kTextCapacity];

// Appends a formatted entry at the report's end when it fits whole;
// returns true (report unchanged) when it would not.
bool AppendReportEntry(InstallReport &report, const char *format, ...);

// The entry of one installation, " " + label ("1", "v9") + ":Install=OK,"
// or ":Install=" + "InUse" for a copy error 32, "NoAcc" for 5 + the code in
// hexadecimal + ",".
void AppendInstallEntry(InstallReport &report, const char *label, LONG code);

// The entry of an installation whose registry read failed:
// " " + label + ":RegRead=" + the code in hexadecimal + ",".
void AppendRegistryEntry(InstallReport &report, const char *label, LONG code);

}  // namespace qor

#endif
