// One file copied from a folder into another under the same name.
#ifndef QOR_INSTALL_COPY_FILE_H
#define QOR_INSTALL_COPY_FILE_H

#include <windows.h>

namespace qor {

// What the copy is left with: the attributes that CopyFile gives it (the
// source's, for QorCopyFile), or for an installer's copy those without
// read-only, hidden and system (MakeCopyReplaceable).
enum class CopyAttributes { kAsCopied, kReplaceable };

// Copies source\name to destination\name, replacing a file of that name.
// The separator is always inserted. Returns 0, the system's error code of
// the failed copy, or ERROR_FILENAME_EXCED_RANGE (nothing copied) when a
// path would pass 255 characters.
LONG CopyFileBetweenFolders(const char *name, const char *source, const char *destination,
                            CopyAttributes attributes);

}  // namespace qor

#endif
