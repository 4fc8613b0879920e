// The Word installers that the Word integration runs.
#ifndef QOR_INSTALL_INSTALLERS_H
#define QOR_INSTALL_INSTALLERS_H

#include <windows.h>

#include "install/install_report.h"

namespace qor {

// Installs the add-in for one Word 7 or Word 97 options key of hive (in the
// registry's view named by view): reads its STARTUP-PATH, copies the file
// there, appends one entry marked with marker ("1" to "3") to report and
// records the folder as "WllDest" + marker. Returns 0 or the registry's or
// the copy's error code.
LONG InstallForOptionsKey(HKEY hive, REGSAM view, const char *options_key, const char *source,
                          const char *name, InstallReport &report, const char *marker);

// Installs the add-in for Word 9 and later into the user's Word startup
// folder (or below the PROGRAMDIR of the options key when there is no
// application-data folder), with one report entry and the record "WllDest".
// Returns 0 or the registry's or the copy's error code.
LONG InstallForOfficeVersion(LONG version, const char *source, const char *name,
                             InstallReport &report);

}  // namespace qor

#endif
