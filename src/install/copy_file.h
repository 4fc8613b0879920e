// One file copied from a folder into another under the same name.
#ifndef QOR_INSTALL_COPY_FILE_H
#define QOR_INSTALL_COPY_FILE_H

#include <windows.h>

namespace qor {

// Copies source\name to destination\name, replacing a file of that name.
// The separator is always inserted. Returns 0, the system's error code of
// the failed copy, or ERROR_FILENAME_EXCED_RANGE (nothing copied) when a
// path would pass 255 characters.
LONG CopyFileBetweenFolders(const char *name, const char *source, const char *destination);

}  // namespace qor

#endif
