// One installation of the add-in into a startup folder: the copy, its
// report entry and its destination record.
#ifndef QOR_INSTALL_ADD_IN_INSTALL_H
#define QOR_INSTALL_ADD_IN_INSTALL_H

#include <windows.h>

#include "install/install_report.h"

namespace qor {

// Copies source\name into folder (the copy left replaceable, see
// MakeCopyReplaceable), appends the installation's entry with label to
// report and records folder as record_key in source\KM40.INI (also when
// the copy failed). An installation whose record could not be
// written, KM40.INI's path passing 255 characters, is refused with
// ERROR_FILENAME_EXCED_RANGE: nothing copied, nothing recorded.
// Returns 0 or the copy's error code.
LONG InstallAddIn(const char *source, const char *name, const char *folder, const char *label,
                  const char *record_key, InstallReport &report);

}  // namespace qor

#endif
