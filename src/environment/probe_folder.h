// The folder that the location probe goes to.
#ifndef QOR_ENVIRONMENT_PROBE_FOLDER_H
#define QOR_ENVIRONMENT_PROBE_FOLDER_H

#include <windows.h>

#include "frame/ansi_path.h"
#include "frame/bounded_text.h"
#include "frame/capacities.h"

namespace qor {

// The user's temp folder, read in UTF-16 and spelled in the ANSI code page
// or by its short name, when it fits kTempFolderCapacity bytes with its
// terminator; else (too long, no spelling, no temp folder) "c:\". qorkmu
// names the folder by it. Inline, as a step of the location itself: the
// DLL keeps no function of its own for it (nor, on x64, an unwind entry).
inline void FindProbeFolder(char (&folder)[kTempFolderCapacity])
{
    wchar_t wide[MAX_PATH + 1];  // GetTempPathW writes up to MAX_PATH + 1 characters

    const DWORD length = GetTempPathW(MAX_PATH + 1, wide);
    if (length == 0 || length > MAX_PATH || AnsiPathFromWide(wide, folder) != 0)
        CopyBounded(folder, "c:\\", 3);
}

}  // namespace qor

#endif
