// The startup folder of Word 9 and later, as the installation finds it.
#ifndef QOR_INSTALL_WORD_STARTUP_FOLDER_H
#define QOR_INSTALL_WORD_STARTUP_FOLDER_H

#include <windows.h>

#include "frame/capacities.h"

namespace qor {

// The folder that the installation for Word version copies into: the
// user's Word folder (the application-data folder + "Microsoft\Word\")
// whenever that fits in 255 characters, else PROGRAMDIR of the version's
// Word options key + "\"; then the name of Common\General's Startup, when
// it is set and the joined folder stays within 255 characters. The folder
// must name a folder (NamesAFolder). Returns 0, or the status that stops
// the installation (a registry read's code, ERROR_BAD_PATHNAME,
// ERROR_FILENAME_EXCED_RANGE, ERROR_NO_UNICODE_TRANSLATION); folder is
// then empty.
LONG FindWordStartupFolder(LONG version, char (&folder)[kTextCapacity]);

}  // namespace qor

#endif
